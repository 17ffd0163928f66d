#!/usr/bin/env bash
# Sets up a fresh machine (Debian packages), then builds and runs every test twice: in the normal
# build and in a build with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="$(nproc)"
scripts/setup.sh build
(cd build && ctest --output-on-failure -j"$jobs")
scripts/setup.sh build-asan -DBACCARAT_SANITIZE=ON -DBACCARAT_BENCH=OFF
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")
