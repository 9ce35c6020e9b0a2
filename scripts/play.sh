#!/usr/bin/env bash
# Installs what is missing, builds the release preset and plays in a window.
# Extra arguments go to the desktop host (for example --size 1920x1080).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/desktop/brasslo "$@"
