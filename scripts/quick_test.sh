#!/usr/bin/env bash
# A developer's quick check: the normal build and its tests only (no sanitizer builds, no
# fuzzing), with the same scratch folders and JACK server as the full test command.
# Extra arguments go to ctest, e.g.  bash scripts/quick_test.sh -R PatternEditor
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
source scripts/test_env.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHQ_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs" --timeout 300 "$@")
