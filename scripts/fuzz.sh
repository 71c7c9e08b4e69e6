#!/usr/bin/env bash
# Fuzzes the pure pieces of both programs, built natively with clang's
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer (tests/fuzz/):
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Builds every target that tests/fuzz/CMakeLists.txt lists (or the ones named)
# and runs each for SECONDS (default 30), starting from its seed inputs in
# tests/fuzz/corpus/<target>/. The inputs it finds on the way are kept in the
# build folder ($TAVRO_FUZZ_BUILD_DIR, default build/fuzz), never in the seeds.
# A crash, a sanitizer report or a failed check is saved as
# <build>/findings/<target>/crash-... and the script exits 1 after all targets ran.
# Replay a finding with: <build>/fuzz_<target> <build>/findings/<target>/crash-...
set -euo pipefail
# The fuzzers' logs are read below: every tool here runs in the C locale.
export LC_ALL=C
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
shift || true
case "$seconds" in ''|*[!0-9]*) echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2 ;; esac

build=$(realpath -m "${TAVRO_FUZZ_BUILD_DIR:-$repo/build/fuzz}")
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$repo/tests/fuzz" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" >/dev/null

if [ $# -gt 0 ]; then targets=("$@"); else mapfile -t targets < "$build/fuzz-targets.txt"; fi

# Every report ends the run with a stack; leaks count as findings as well.
export ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

passed=0; failed=0
for target in "${targets[@]}"; do
  [ -n "$target" ] || continue
  exe=$build/fuzz_$target
  seeds=$repo/tests/fuzz/corpus/$target
  work=$build/corpus/$target
  findings=$build/findings/$target
  log=$build/logs/$target.log
  [ -x "$exe" ] || { echo "fuzz: no target $target" >&2; failed=$((failed + 1)); continue; }
  mkdir -p "$work" "$findings" "$(dirname "$log")"
  seed_dirs=()
  [ -d "$seeds" ] && seed_dirs+=("$seeds")
  # The first folder takes the new inputs; the seeds are only read.
  if "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=1100 \
       -artifact_prefix="$findings/" -print_final_stats=1 \
       "$work" "${seed_dirs[@]}" > "$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz: $target ok (${runs:-?} inputs in ${seconds}s)"
    passed=$((passed + 1))
  else
    echo "fuzz: $target FAILED, log $log:" >&2
    grep -E -B8 -A30 '^==[0-9]+==ERROR|runtime error|check failed' "$log" | head -n 60 >&2 || tail -n 40 "$log" >&2
    ls "$findings" >&2
    failed=$((failed + 1))
  fi
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
