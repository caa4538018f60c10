#!/usr/bin/env bash
# Builds HalvorQuintet and starts it. Extra arguments go to the program, relative to the
# folder the command was started in.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target halvorquintet
exec "$root/build/src/gui/halvorquintet" "$@"
