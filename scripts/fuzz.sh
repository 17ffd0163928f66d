#!/usr/bin/env bash
# Runs every fuzz target of tests/fuzz (or the ones named) for SECONDS each, all at once, starting
# from the seeds in tests/fuzz/<target>/; fails when any target finds a crash, a leak, undefined
# behaviour, a hang (-timeout) or a memory blow-up (-rss_limit_mb, -malloc_limit_mb). The seeds
# named repro-* are inputs that broke a reader once; they run first, every time.
#
# Usage: scripts/fuzz.sh [seconds] [target...]      (default 25 s; targets: ini settings junket
#                                                    script run_page strip_png)
# Environment: FUZZ_BUILD (default build-fuzz, configured here when missing), FUZZ_KEEP_GOING=1 to
# go on after a finding (by hand: libFuzzer's fork mode collects every finding in the artifacts
# folder instead of stopping at the first).
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-25}"; shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(ini settings junket script run_page strip_png)
build="${FUZZ_BUILD:-build-fuzz}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  scripts/setup.sh "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DBACCARAT_FUZZ=ON -DBACCARAT_BENCH=OFF
else
  cmake --build "$build" -j"$(nproc)" >/dev/null
fi
out="$build/fuzz"
mkdir -p "$out"
# Files of the targets go to memory: the storage layer flushes every write to disk.
tmp="$(mktemp -d "${TMPDIR_FUZZ:-/dev/shm}/baccarat-fuzz.XXXXXX" 2>/dev/null || mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

max_len() {
  case "$1" in
    junket) echo 64 ;; script) echo 2048 ;; ini|settings) echo 4096 ;; run_page) echo 16384 ;; *) echo 65536 ;;
  esac
}

declare -A pid
for t in "${targets[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$t" ] || { echo "no fuzz target $t"; exit 2; }
  mkdir -p "$out/corpus/$t" "$out/artifacts/$t"
  flags=(-max_total_time="$secs" -timeout=5 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len="$(max_len "$t")"
         -print_final_stats=1 -artifact_prefix="$out/artifacts/$t/")
  if [ "${FUZZ_KEEP_GOING:-0}" = 1 ]; then
    flags+=(-fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1)
  fi
  (
    export TMPDIR="$tmp" SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
    export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    exec "$build/tests/fuzz/fuzz_$t" "${flags[@]}" "$out/corpus/$t" "tests/fuzz/$t"
  ) > "$out/$t.log" 2>&1 &
  pid[$t]=$!
done

fail=0
for t in "${targets[@]}"; do
  rc=0
  wait "${pid[$t]}" || rc=$?
  execs=$( (grep -ho 'stat::number_of_executed_units: [0-9]*' "$out/$t.log" || true) | awk '{s += $2} END {print s + 0}')
  # Fork mode reports its runs on its progress lines ("#N: cov: ...").
  [ "$execs" -gt 0 ] || execs=$(sed -n 's/^#\([0-9]*\): cov.*/\1/p' "$out/$t.log" | tail -1)
  execs="${execs:-0}"
  found=$(ls "$out/artifacts/$t" 2>/dev/null | wc -l)
  if [ "$rc" -ne 0 ] || { [ "${FUZZ_KEEP_GOING:-0}" = 1 ] && [ "$found" -gt 0 ]; }; then
    fail=1
    echo "fuzz $t: FAILED after $execs runs (exit $rc; log $out/$t.log, inputs in $out/artifacts/$t)"
    grep -m3 -E 'fuzz check failed|ERROR: |runtime error|SUMMARY' "$out/$t.log" | sed 's/^/    /'
  else
    echo "fuzz $t: $execs runs in ${secs} s, nothing found"
  fi
done
exit $fail
