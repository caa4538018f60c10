#!/usr/bin/env bash
# Checks that every C++ source is in the tree's code format (.clang-format); lists the
# files that are not and exits 1. With --fix, reformats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
    'src/*.cpp' 'src/*.hpp' 'src/*.h' 'tests/*.cpp' 'tests/*.hpp' 'tests/*.h' \
    'tools/*.cpp' 'tools/*.hpp' 'bench/*.cpp' 'bench/*.hpp' | sort -u)
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${existing[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
  exit 0
fi
# Files go to clang-format in batches, several batches at once; each finding names its file.
mapfile -t bad < <(printf '%s\0' "${existing[@]}" | xargs -0 -P "$(nproc)" -n 40 \
    clang-format --dry-run --Werror 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: \(warning\|error\): .*/\1/p' | sort -u)
if ((${#bad[@]})); then
  echo "These files are not in the code format (run: bash scripts/check_format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "Code format: ${#existing[@]} files checked."
