#!/usr/bin/env bash
# Time from process start to the main window shown, beside its floor: a bare Qt main window of
# the same size (bench_bare_window) started the same way. Both run RUNS times, taking turns,
# under a private X server (platform xcb), the viewer on the demo atlas in a temporary support
# folder (its pictures four times over, about 290 MB), after one unmeasured start of each; prints
# each time, both medians and their ratio. A third start, of a copy of the viewer beside a copy of
# the atlas in use (a delivery read-only media leave), is timed in the same turns, beside the
# viewer's. With PICTURES, the atlas in use holds that many pictures instead, its series folders
# linked over (hard links: the walks see as many entries, the disk holds one copy), and so does
# the delivery beside the copy of the viewer.
# Usage: bench/startup_time.sh BUILD_DIR [RUNS [PICTURES]]
#   BUILD_DIR is configured with -DDIVEVAZUD_BENCH=ON, e.g. build/release, and holds the
#   targets divevazud, make_demo_atlas and bench_bare_window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build="${1:?build folder}"
runs="${2:-9}"
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "RUNS is a positive number" >&2; exit 2; }
pictures="${3:-}"
[[ -z "$pictures" || "$pictures" =~ ^[1-9][0-9]*$ ]] ||
  { echo "PICTURES is a positive number" >&2; exit 2; }
viewer="$build/divevazud"
bare="$build/bench/bench_bare_window"
maker="$build/tools/make_demo_atlas"
for program in "$viewer" "$bare" "$maker"; do
  [[ -x "$program" ]] || {
    echo "$program is missing: cmake --build $build --target divevazud make_demo_atlas" \
      "bench_bare_window" >&2
    exit 1
  }
done
# A delivery beside the viewer would be moved into the temporary support folder and lost with it.
if [[ -e "$build/ZorData.sqlite" || -e "$build/Rar_Azodav" ]]; then
  echo "$build holds an atlas beside the viewer; start the viewer once so it takes it in" >&2
  exit 1
fi

work=$(mktemp -d)
xvfb=""
trap 'kill $xvfb $(cat "$work/started" 2>/dev/null) 2>/dev/null; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data"
"$maker" "$XDG_DATA_HOME/org.divevazud.DivEvazud" >"$work/maker.log" 2>&1 ||
  { cat "$work/maker.log" >&2; exit 1; }

# Xvfb picks a free display and writes its number once it accepts clients; -noreset keeps it
# up between the programs (it would reset each time its last client left).
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for ((i = 0; i < 100; i++)); do
  [[ -s "$work/display" ]] && break
  sleep 0.05
done
[[ -s "$work/display" ]] || { echo "Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY
export QT_QPA_PLATFORM=xcb

# Starts a program, waits until the window of that title is viewable and prints the time taken
# in tenths of a millisecond; with SIZE_TO set, writes the window's "WIDTH HEIGHT" there too.
# A window that has not shown after 30 s fails the run.
time_to_window() {
  local title="$1" start end pid
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  echo "$pid" >"$work/started"
  until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || { echo "$title ended before its window showed" >&2; return 1; }
    if (($(date +%s%N) - start > 30000000000)); then
      echo "no window titled \"$title\" after 30 s" >&2
      return 1
    fi
  done
  end=$(date +%s%N)
  if [[ -n "${SIZE_TO:-}" ]]; then
    xwininfo -name "$title" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }' \
      >"$SIZE_TO"
  fi
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  rm -f "$work/started"
  echo $(((end - start) / 100000))
}
ms() { awk -v t="$1" 'BEGIN { printf "%.1f", t / 10 }'; }
median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

images="$XDG_DATA_HOME/org.divevazud.DivEvazud/Rar_Azodav"
copy=(cp -r)
if [[ -n "$pictures" ]]; then
  # The demo atlas's series linked over until the atlas holds PICTURES pictures.
  demo_pictures=$(find "$images" -type f | wc -l)
  last=$(((pictures + demo_pictures - 1) / demo_pictures))
  copy=(cp -al)
else
  # About 290 MB of pictures: the demo atlas's series four times over.
  last=4
fi
for ((n = 2; n <= last; n++)); do
  for series in "$images"/*/; do
    [[ "$series" == *_copy[0-9]*/ ]] || "${copy[@]}" "${series%/}" "${series%/}_copy$n"
  done
done
echo "the atlas in use holds $(find "$images" -type f | wc -l) pictures"
# A copy of the viewer in a folder of its own beside a copy of the atlas in use, as read-only
# media leave a delivery the atlas in use holds: its first start reads it, later ones know it.
held="$work/held"
mkdir -p "$held"
cp "$viewer" "$held/"
cp -a "$XDG_DATA_HOME/org.divevazud.DivEvazud/ZorData.sqlite" "$held/"
if [[ -n "$pictures" ]]; then cp -al "$images" "$held/"; else cp -a "$images" "$held/"; fi

# The unmeasured starts fill the caches; the viewer's gives the bare window its size.
SIZE_TO="$work/size" time_to_window "Velmar Viewer" "$viewer" >/dev/null
read -r width height <"$work/size"
time_to_window "Bare Window" "$bare" "$width" "$height" >/dev/null
time_to_window "Velmar Viewer" "$held/divevazud" >/dev/null
echo "main window ${width} x ${height} on $DISPLAY, $runs runs each"
viewer_times=()
bare_times=()
held_times=()
for ((i = 1; i <= runs; i++)); do
  viewer_times+=("$(time_to_window "Velmar Viewer" "$viewer")")
  bare_times+=("$(time_to_window "Bare Window" "$bare" "$width" "$height")")
  held_times+=("$(time_to_window "Velmar Viewer" "$held/divevazud")")
  echo "run $i: viewer $(ms "${viewer_times[-1]}") ms, bare window $(ms "${bare_times[-1]}") ms," \
    "viewer beside a held delivery $(ms "${held_times[-1]}") ms"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
viewer_median=$(median "${viewer_times[@]}")
bare_median=$(median "${bare_times[@]}")
held_median=$(median "${held_times[@]}")
echo "median: viewer $(ms "$viewer_median") ms, bare window $(ms "$bare_median") ms," \
  "ratio $(ratio "$viewer_median" "$bare_median")"
echo "median: viewer beside a held delivery $(ms "$held_median") ms," \
  "ratio to the viewer $(ratio "$held_median" "$viewer_median")"
