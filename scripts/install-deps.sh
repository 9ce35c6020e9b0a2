#!/usr/bin/env bash
# Installs with apt whatever this machine lacks for building, testing and playing.
# Used by the README's commands and by CI; a machine that already has everything
# pays only one dpkg query.
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpugixml-dev
    openjdk-17-jdk-headless
    lame librsvg2-bin fonts-dejavu-core python3 python3-pil python3-numpy
    xvfb xauth
    # The phones' renderer, OpenGL ES 2, in a window under Xvfb (Mesa).
    libgles2 libegl1 libegl-mesa0 libgl1-mesa-dri
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO apt-get update -q
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
