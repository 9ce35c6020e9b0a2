#!/usr/bin/env bash
# Installs what is missing, builds one preset (debug unless named) and runs its tests.
# arm64 and armhf are cross builds whose tests run under qemu-user.
#
#   scripts/test.sh [PRESET] [--cores N]
#
# The build and the tests use N cores at once: by default as many as this
# process may run on (nproc honours taskset and the container's limit), or
# BRASSLO_CORES when set.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=debug
cores="${BRASSLO_CORES:-$(nproc)}"
while [ $# -gt 0 ]; do
    case "$1" in
        --cores) cores="${2:?--cores needs a number}"; shift 2 ;;
        --cores=*) cores="${1#--cores=}"; shift ;;
        -*) echo "test.sh: unknown option $1" >&2; exit 2 ;;
        *) preset="$1"; shift ;;
    esac
done
case "$cores" in
    '' | *[!0-9]* | 0) echo "test.sh: the core count must be a whole number from 1 up, not '$cores'" >&2; exit 2 ;;
esac
scripts/install-deps.sh "$preset"
began=$SECONDS
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$cores"
built=$SECONDS
ctest --preset "$preset" -j "$cores"
echo "test.sh: $preset built in $((built - began)) s and tested in $((SECONDS - built)) s on $cores cores"
