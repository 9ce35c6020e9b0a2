#!/usr/bin/env bash
# Installs what is missing, builds one preset (debug unless named) and runs its tests.
# arm64 and armhf are cross builds whose tests run under qemu-user.
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-debug}"
scripts/install-deps.sh "$preset"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
