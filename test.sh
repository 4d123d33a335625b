#!/usr/bin/env bash
# Builds every test with AddressSanitizer and UndefinedBehaviorSanitizer and runs them headless,
# then runs the thread checks and fuzzes the file readers. Any step that fails ends the run with
# a failure. Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DDIVEVAZUD_SANITIZE=ON -DDIVEVAZUD_TESTS=ON
cmake --build build/asan -j "$jobs"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
export UBSAN_OPTIONS=print_stacktrace=1
ctest --test-dir build/asan --output-on-failure -j "$jobs" "$@"
# The tests of the code on worker threads under ThreadSanitizer (build/tsan).
scripts/tsan.sh
# The file readers under libFuzzer (clang, build/fuzz): the kept failing inputs, then a fixed
# number of new inputs per reader.
scripts/fuzz.sh
