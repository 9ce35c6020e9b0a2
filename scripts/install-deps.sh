#!/usr/bin/env bash
# Installs with apt whatever this machine lacks for building, testing and playing.
# Used by the README's commands and by CI; a machine that already has everything
# pays only one dpkg query.
#
#   scripts/install-deps.sh [PRESET]
#
# PRESET arm64 or armhf also brings that ARM build's cross compiler, the
# emulator its tests run under and the ARM libraries it links (Debian's
# multiarch -dev packages, beside this machine's own).
set -euo pipefail

packages=(
    cmake ninja-build g++ ccache pkg-config
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpugixml-dev
    # The package as a .zip (libzip; zlib's -dev package comes with it).
    libzip-dev
    openjdk-17-jdk-headless
    lame librsvg2-bin fonts-dejavu-core python3 python3-pil python3-numpy
    xvfb xauth
    # The phones' renderer, OpenGL ES 2, in a window under Xvfb (Mesa).
    libgles2 libegl1 libegl-mesa0 libgl1-mesa-dri
)

arch=""
case "${1:-}" in
    arm64) arch=arm64 cross=g++-aarch64-linux-gnu ;;
    armhf) arch=armhf cross=g++-arm-linux-gnueabihf ;;
esac
if [ -n "$arch" ]; then
    # The mixer's -dev package for a second architecture cannot be resolved
    # unless JACK 2's -dev package is named (it then replaces JACK 1's, which
    # the machine's own mixer package may have brought, for both).
    packages+=("$cross" qemu-user-static)
    for p in libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev libpugixml-dev \
        libzip-dev libgtest-dev libgmock-dev libbenchmark-dev libjack-jackd2-dev \
        openjdk-17-jdk-headless; do
        packages+=("$p:$arch")
    done
fi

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
# Other apt users on the machine (a second build, unattended upgrades) may
# hold the lock for a while; wait for them rather than fail.
apt=(apt-get -o DPkg::Lock::Timeout=900)
if [ -n "$arch" ] && ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $SUDO dpkg --add-architecture "$arch"
fi
$SUDO "${apt[@]}" update -q
$SUDO env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
