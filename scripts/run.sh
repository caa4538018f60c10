#!/usr/bin/env bash
# Builds HalvorQuintet and starts it. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHQ_BUILD_BENCH=OFF >/dev/null
cmake --build build --target halvorquintet
exec ./build/src/gui/halvorquintet "$@"
