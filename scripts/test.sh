#!/usr/bin/env bash
# Builds and runs every test: once as a normal build, once with AddressSanitizer and
# UndefinedBehaviorSanitizer, the tests that run threads once more with ThreadSanitizer, and the
# file readers under libFuzzer for a bounded time. A headless JACK server carries the
# audio and MIDI tests. Every build fails on any compiler warning in our sources
# (HQ_WERROR), the fuzzing build made by clang too.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bash scripts/setup.sh

echo "== Code format"
bash scripts/check_format.sh

source scripts/test_env.sh

counts=()
run_suite() { # <build dir> <ctest args...>
  local dir=$1; shift
  local status=0
  (cd "$dir" && ctest --output-on-failure -j "$jobs" --timeout 300 "$@") | tee "$scratch/ctest.log" || status=$?
  # ctest counts a skipped test among the passed ones; it lists them as "(Skipped)".
  local total failed skipped
  total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$scratch/ctest.log" | tail -1)
  failed=$(sed -n 's/.*, \([0-9]*\) tests failed out of.*/\1/p' "$scratch/ctest.log" | tail -1)
  skipped=$(grep -cE '\((Skipped|Disabled)\)$' "$scratch/ctest.log" || true)
  total=${total:-0} failed=${failed:-0}
  counts+=("$dir: $((total - failed - skipped)) passed, $failed failed, $skipped skipped")
  echo "${counts[-1]}"
  return "$status"
}

echo "== Normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHQ_WERROR=ON >/dev/null
cmake --build build -j "$jobs"

echo "== Naming check"
HQ_NAME_JOBS=$jobs bash scripts/check_format.sh --names build

run_suite build

echo "== AddressSanitizer and UndefinedBehaviorSanitizer build"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHQ_SANITIZE=ON -DHQ_BUILD_BENCH=OFF -DHQ_WERROR=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-asan

echo "== ThreadSanitizer build of the tests that run threads"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHQ_TSAN=ON -DHQ_BUILD_BENCH=OFF -DHQ_BUILD_GUI=OFF \
    -DHQ_WERROR=ON >/dev/null
cmake --build build-tsan -j "$jobs" --target hq_thread_tests
TSAN_OPTIONS=halt_on_error=1 run_suite build-tsan -L threads

if ls tests/fuzz/*.cpp >/dev/null 2>&1; then
  echo "== libFuzzer runs"
  # Optimised (-O2) with the fuzzer and sanitizer instrumentation: an unoptimised build
  # explores a hundred times fewer inputs in the same time.
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHQ_FUZZ=ON -DHQ_WERROR=ON \
        -DHQ_BUILD_BENCH=OFF -DHQ_BUILD_GUI=OFF >/dev/null
  for source in tests/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    cmake --build build-fuzz -j "$jobs" --target "fuzz_$name"
    corpus="$scratch/corpus-$name"; mkdir -p "$corpus"
    [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$corpus/"
    seconds="${HQ_FUZZ_SECONDS:-60}"
    "build-fuzz/tests/fuzz_$name" -max_total_time="$seconds" -max_len=65536 \
        -rss_limit_mb=2048 -print_final_stats=1 "$corpus" 2>"$scratch/fuzz-$name.log" \
      || { tail -50 "$scratch/fuzz-$name.log"; exit 1; }
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$scratch/fuzz-$name.log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' "$scratch/fuzz-$name.log" | tail -1)
    echo "fuzz_$name: ${runs:-?} runs in ${seconds} s, ${rate:-?} exec/s"
  done
fi
echo "All test builds passed."
echo "Test counts, by build:"
printf '  %s\n' "${counts[@]}"
