#!/usr/bin/env bash
# Fuzzes the file readers with libFuzzer under AddressSanitizer and UBSan (clang, build/fuzz):
# first every kept failing input of tests/fuzz/regressions/<harness>/ is replayed, then each
# harness runs a fixed number of inputs from seeds the system's own writers make.
# FUZZ_RUNS sets the number (20000); extra arguments go to libFuzzer. A failure fails the run and
# leaves its input in build/fuzz/artifacts/<harness>/: keep it in the regressions folder.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
runs=${FUZZ_RUNS:-20000}
harnesses=(dotdata memory help)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DDIVEVAZUD_FUZZ=ON \
      -DDIVEVAZUD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
# Qt keeps caches for the whole run: leaks are not what this looks for. A small quarantine keeps
# freed memory warm (the default one makes every input fault in fresh pages, 2-10 times slower).
export ASAN_OPTIONS=detect_leaks=0:quarantine_size_mb=16
export UBSAN_OPTIONS=print_stacktrace=1
out=build/fuzz/run
rm -rf "$out"
# Kept inputs too large to keep as files are made at each run, into $out/regressions/<harness>/.
build/fuzz/fuzz/fuzz_seeds "$out/seeds" "$out/regressions"
# Replays the kept inputs of one harness, then fuzzes it; says what it did, and fails on a failure.
fuzz_one() {
  local h=$1 status=0
  local bin=build/fuzz/fuzz/fuzz_$h regressions=tests/fuzz/regressions/$h
  local kept=() dict=() f
  for f in "$regressions"/* "$out/regressions/$h"/*; do [ -f "$f" ] && kept+=("$f"); done
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== fuzz_$h: replaying ${#kept[@]} kept inputs"
    "$bin" -timeout=10 -rss_limit_mb=4096 "${kept[@]}" >"$out/$h-regressions.log" 2>&1 ||
      { status=1; tail -n 40 "$out/$h-regressions.log"; echo "FAILED: a kept input of fuzz_$h"; }
  fi
  mkdir -p "$out/corpus/$h" "build/fuzz/artifacts/$h"
  cp "$out/seeds/$h"/* "$out/corpus/$h/"
  [ -f "fuzz/$h.dict" ] && dict=(-dict="fuzz/$h.dict")
  local start end n
  start=$(date +%s.%N)
  if "$bin" -runs="$runs" -timeout=10 -rss_limit_mb=4096 -max_total_time=300 -print_final_stats=1 \
      "${dict[@]}" -artifact_prefix="build/fuzz/artifacts/$h/" "${extra[@]}" "$out/corpus/$h" \
      >"$out/$h.log" 2>&1; then
    end=$(date +%s.%N)
    # The rate is over the whole run, start-up included (libFuzzer's own counts whole seconds).
    n=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$h.log" | tail -n 1)
    awk -v n="${n:-0}" -v s="$start" -v e="$end" -v h="$h" \
      'BEGIN { printf "== fuzz_%s: %d inputs in %.1f s, %.0f inputs per second\n", h, n, e - s, n / (e - s) }'
  else
    status=1
    tail -n 60 "$out/$h.log"
    echo "FAILED: fuzz_$h; the input is in build/fuzz/artifacts/$h/ (keep it in $regressions/)"
  fi
  return $status
}

# The harnesses run side by side, one process each; their reports follow in order.
extra=("$@")
pids=()
for h in "${harnesses[@]}"; do
  fuzz_one "$h" >"$out/$h.summary" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!harnesses[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$out/${harnesses[$i]}.summary"
done
exit $status
