#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), then builds and runs every test: the suite in the
# normal build, in a g++ build with AddressSanitizer and UndefinedBehaviorSanitizer, and in a clang
# build with clang's integer checks as well; then the short forms of the reliability tests (the fuzz
# targets, the kill test, the monkey; tests/reliability/README.md has their long forms).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
san_env=(ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1)
scripts/setup.sh build
start=$SECONDS
(cd build && ctest --output-on-failure -j"$jobs")
echo "suite on the software renderer: $((SECONDS - start)) s"
# The tests that look at pixels again, on Mesa's OpenGL renderer under an Xvfb display of our own,
# against the same references.
start=$SECONDS
xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" \
    env BACCARAT_RENDERER=opengl bash -c "cd build && ctest --output-on-failure -j$jobs -L renderer"
echo "renderer tests on OpenGL: $((SECONDS - start)) s"
scripts/setup.sh build-asan -DBACCARAT_SANITIZE=ON -DBACCARAT_BENCH=OFF
(cd build-asan && env "${san_env[@]}" ctest --output-on-failure -j"$jobs")
scripts/setup.sh build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DBACCARAT_FUZZ=ON -DBACCARAT_BENCH=OFF
(cd build-fuzz && env "${san_env[@]}" ctest --output-on-failure -j"$jobs")

# Every reliability test runs even when one before it fails; the script fails if any did.
status=0
scripts/fuzz.sh 25 || status=1
tests/reliability/kill_test.sh build/app/baccarat build/tests/check_store 16 4 || status=1
tests/reliability/money_kill.sh build/app/baccarat build/tests/check_store 6 "$RANDOM" 2 || status=1
env "${san_env[@]}" tests/reliability/monkey.sh build-asan/app/baccarat build-asan/tests/check_store \
    12 3000 1 "$jobs" build-asan/monkey-failures || status=1
exit $status
