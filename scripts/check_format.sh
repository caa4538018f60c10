#!/usr/bin/env bash
# Checks that every C++ source is in the tree's code format (.clang-format); lists the
# files that are not and exits 1. With --fix, reformats them instead. With
# --names <build dir>, checks the naming rule (.clang-tidy: the names' styles, and each
# declaration naming its parameters as the definition does) over the sources of src/, tools/,
# bench/ and tests/ and the headers they include instead, with the compile commands of that
# build (built already, since the GUI sources include its generated headers); it lists every
# finding and exits 1 if there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--names" ]; then
  build=$(realpath "${2:?usage: check_format.sh --names <build dir>}")
  [ -f "$build/compile_commands.json" ] || { echo "No compile_commands.json in $build."; exit 1; }
  root=$(pwd -P)
  folders='src|tools|bench|tests'
  tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
  runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
  log=$(mktemp)
  trap 'rm -f "$log"' EXIT
  # The rule of .clang-tidy, except that a member's trailing underscore is reported too: it
  # passes below only where the class has the accessor or setter it makes room for.
  underscore='[a-z][A-Za-z0-9]*_|'
  config=$(sed "s/\[a-z\]\[A-Za-z0-9\]\*_|//" .clang-tidy)
  if [ "$(diff <(echo "$config") .clang-tidy | grep -c '^>')" != 2 ]; then
    echo "The naming check expects '$underscore' in .clang-tidy's private and protected member patterns."
    exit 1
  fi
  # Only the rule's two checks, one source per core (or HQ_NAME_JOBS), findings in our own headers
  # only; the compiler's own warnings stay warnings (a build may make them errors). A
  # library sees src/ through the links of $build/include/<library>/, and clang-tidy names
  # a header by the path it found it at: the filter takes those too, and each finding is
  # mapped to the file's real path below.
  "$runner" -clang-tidy-binary "$tidy" -p "$build" -j "${HQ_NAME_JOBS:-$(nproc)}" -quiet -config="$config" \
      -extra-arg=-Wno-error -header-filter="^($root/($folders)|$build/include/[^/]+)/" "^$root/($folders)/" >"$log" 2>&1 || true
  # A finding in a header shows once for every source that includes it. A declaration
  # whose parameters the definition names otherwise takes the names from the note after it.
  mapfile -t raw < <(sed 's/\x1b\[[0-9;]*m//g' "$log" | awk '
      function flush() { if (held != "") print held; held = "" }
      /^\/[^: ]*:[0-9]+:[0-9]+: warning: .*\[readability-identifier-naming\]$/ { flush(); print; next }
      /^\/[^: ]*:[0-9]+:[0-9]+: warning: .*\[readability-inconsistent-declaration-parameter-name\]$/ {
          flush(); held = $0; next }
      held != "" && / note: differing parameters are named here: / {
          sub(/.* note: differing parameters are named here: /, ""); held = held ": " $0; flush(); next }
      / warning: / { flush() }
      END { flush() }' |
      sed -n 's|^\(/[^: ]*\):\([0-9]*:[0-9]*: warning: .*\)$|\1\t\2|p' | sort -u)
  found=()
  declare -A real=()
  for line in "${raw[@]}"; do
    path=${line%%$'\t'*}
    [ -n "${real[$path]+set}" ] || real[$path]=$(realpath -m "$path")
    file=${real[$path]#"$root/"}
    [[ "${real[$path]}" == "$root/"* && "$file" =~ ^($folders)/ ]] || continue
    finding="$file:${line#*$'\t'}"
    # A private or protected member `name_` passes where its file (the class's header, or
    # the source of a class of its own) or the matching header or source declares or calls a
    # method `name` or `setName` outside a comment.
    if [[ "$finding" =~ "invalid case style for "(private|protected)" member '"([a-z][A-Za-z0-9]*)"_'" ]]; then
      name=${BASH_REMATCH[2]}
      pair=("$file")
      for other in "${file%.*}.hpp" "${file%.*}.cpp"; do
        [ "$other" != "$file" ] && [ -f "$other" ] && pair+=("$other")
      done
      # Comments do not count: "the extension (lower case)" names no method.
      # (grep -q may stop reading early: the sed must not be part of a pipeline's status.)
      grep -qE "(^|[^A-Za-z0-9_.>:])($name|set${name^})\s*\(" <(sed 's://.*$::' "${pair[@]}") && continue
      finding="$finding (no method $name() or set${name^}() beside it)"
    fi
    found+=("$finding")
  done
  mapfile -t found < <(printf '%s\n' "${found[@]}" | sed '/^$/d' | sort -u)
  # camelBack also accepts a leading k; constants take no prefix either.
  mapfile -t prefixed < <(git grep -nE '\b(constexpr|const)\b[^;()]*\bk[A-Z][A-Za-z0-9]*\s*(=|\{|\[)' \
      -- 'src/*.cpp' 'src/*.hpp' 'tools/*.cpp' 'tools/*.hpp' 'bench/*.cpp' 'bench/*.hpp' \
         'tests/*.cpp' 'tests/*.hpp' || true)
  for line in "${prefixed[@]}"; do found+=("$line: constant with a k prefix"); done
  if grep -qE '(^|[^a-z])error:' <(sed 's/\x1b\[[0-9;]*m//g' "$log"); then
    sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '(^|[^a-z])error:' | sort -u | head -20
    echo "The naming check could not read every source (see the errors above)."
    exit 1
  fi
  if ((${#found[@]})); then
    echo "Names that break the naming rule (README.md, \"Working on the code\"):"
    printf '  %s\n' "${found[@]}"
    exit 1
  fi
  echo "Naming rule: $(grep -cE "\"file\": \"$root/($folders)/" "$build/compile_commands.json") sources checked."
  exit 0
fi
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
# QtTest's QCOMPARE, QVERIFY and their QTRY_ forms report to QtTest's own runner and then
# return quietly: in a GoogleTest body a failing check of theirs passes. The tests wait with
# QTest::qWaitFor and check with GoogleTest's macros.
mapfile -t qtestChecks < <(git grep -nE '\b(QTRY_[A-Z_]+|QCOMPARE|QVERIFY[A-Z0-9_]*)\s*\(' -- 'tests/*.cpp' 'tests/*.hpp' || true)
if ((${#qtestChecks[@]})); then
  echo "QtTest's checks pass silently in a GoogleTest (wait with QTest::qWaitFor, check with EXPECT_/ASSERT_):"
  printf '  %s\n' "${qtestChecks[@]}"
  exit 1
fi
echo "Code format: ${#existing[@]} files checked."
