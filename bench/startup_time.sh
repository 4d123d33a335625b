#!/usr/bin/env bash
# Time from process start to the main window shown, on the atlas in the support folder:
# starts the viewer RUNS times under a private X server and prints each time and the median.
# Usage: bench/startup_time.sh BUILD_DIR [RUNS]   (the support folder must hold an atlas)
set -euo pipefail
bin="${1:?build folder}/divevazud"
runs="${2:-9}"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 0.5
times=()
for ((i = 0; i < runs; i++)); do
  start=$(date +%s%N)
  DISPLAY="$display" QT_QPA_PLATFORM=xcb "$bin" >/dev/null 2>&1 &
  pid=$!
  until DISPLAY="$display" xwininfo -name DivEvazud 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || { echo "the viewer ended before its window showed" >&2; exit 1; }
  done
  end=$(date +%s%N)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  times+=($(((end - start) / 1000000)))
  echo "run $((i + 1)): ${times[-1]} ms"
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "median: ${sorted[$((runs / 2))]} ms over $runs runs"
