#!/usr/bin/env bash
# The thread checks: builds the tests of the code that decodes pictures on worker threads (and
# of the thumbnails and the chooser's preview, where those test folders exist) with
# ThreadSanitizer in build/tsan, and runs them headless. Extra arguments go to every test program
# (e.g. --gtest_filter=PictureCache*). A reported race fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
targets=()
for folder in series thumbnails chooser; do
  [ -d "tests/$folder" ] && targets+=("tests_$folder")
done
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=Debug -DDIVEVAZUD_TSAN=ON -DDIVEVAZUD_TESTS=ON \
      "${launcher[@]}" >/dev/null
# The demo atlas generator is built too: some of these tests read the demo atlas.
cmake --build build/tsan -j "$jobs" --target "${targets[@]}" make_demo_atlas
export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp ${TSAN_OPTIONS:-}"
status=0
for t in "${targets[@]}"; do
  echo "== $t under ThreadSanitizer"
  "build/tsan/tests/$t" "$@" || status=1
done
exit $status
