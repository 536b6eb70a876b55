#!/usr/bin/env bash
# Sets everything up and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset default
cmake --build --preset default --target tidynest
exec ./build/tidynest "$@"
