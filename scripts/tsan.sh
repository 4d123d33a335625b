#!/usr/bin/env bash
# The thread checks: builds the tests of the code that decodes pictures on worker threads, of the
# decode budget they share, of the thumbnails, of the chooser's preview and of what a move reads,
# counts and digests side by side with ThreadSanitizer in build/tsan, and runs them headless.
# Extra arguments go to every test program. A reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# Program and the tests of it that run here; the main window's program runs only its thumbnails
# and its pictures decoded while they are made, the canvas program only the decode budget's
# threads.
targets=(tests_series tests_mainwindow tests_chooser tests_canvas tests_startup)
declare -A filters=([tests_mainwindow]='Thumbnail*:SeriesThumbnails*:HostilePicturesTest.*'
                    [tests_canvas]='DecodeBudget.*'
                    [tests_startup]='RemovalRace.*:OddDelivery.*:SettleAtTheAct.*:ItemContent.*:ItemTreeDigest.*:*ItemTreeWalk.*:*ItemTreeShared.*:DeliveryAhead.*:*DeliveryAheadWritten.*:*TreeWatch*')
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DDIVEVAZUD_TSAN=ON -DDIVEVAZUD_TESTS=ON \
      "${launcher[@]}" >/dev/null
# The demo atlas generator is built too: some of these tests read the demo atlas.
cmake --build build/tsan -j "$jobs" --target "${targets[@]}" make_demo_atlas
export QT_QPA_PLATFORM=offscreen
# Debian's Qt is not built with the checker: what Qt's own code does (its image threads, its
# allocations) cannot be judged, so only races seen from the system's own code are reported.
# The tests start the demo atlas generator with posix_spawn, from a threaded process: the checker
# must let that child run.
export TSAN_OPTIONS="halt_on_error=1 ignore_noninstrumented_modules=1 die_after_fork=0 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
status=0
for t in "${targets[@]}"; do
  echo "== $t under ThreadSanitizer"
  filter=()
  [ -n "${filters[$t]:-}" ] && filter=("--gtest_filter=${filters[$t]}")
  "build/tsan/tests/$t" "${filter[@]}" "$@" || status=1
done
exit $status
