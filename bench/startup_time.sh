#!/usr/bin/env bash
# Time from process start to the main window shown, beside its floor: a bare Qt main window of
# the same size (bench_bare_window) started the same way. Both run RUNS times, taking turns,
# under a private X server (platform xcb), the viewer on the demo atlas in a temporary support
# folder (its pictures four times over, about 290 MB), after one unmeasured start of each; prints
# each time, both medians and their ratio. In the same turns, a copy of the viewer beside a copy
# of the atlas in use (a delivery read-only media leave) is timed in three layouts of the same
# pictures, each with a support folder of its own whose atlas in use holds the delivery: spread
# over the series as the atlas in use holds them, all in one series folder, and in one series
# folder's subfolders; for each, its median and the time it adds to the viewer's, beside the
# bound of that time, a fifth of the viewer's median or 100 ms, whichever is more. With
# PICTURES, the atlas in use holds that many pictures instead, its series folders linked over
# (hard links: the walks see as many entries, the disk holds one copy), and so does each
# delivery. The pictures of one series are links to those of the atlas in use.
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
# A window that has not shown after WAIT seconds (30 unless set) fails the run.
time_to_window() {
  local title="$1" start end pid limit="${WAIT:-30}"
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  echo "$pid" >"$work/started"
  until xwininfo -name "$title" 2>/dev/null | grep -q IsViewable; do
    kill -0 "$pid" 2>/dev/null || { echo "$title ended before its window showed" >&2; return 1; }
    if (($(date +%s%N) - start > limit * 1000000000)); then
      echo "no window titled \"$title\" after $limit s" >&2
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
# The same pictures in one series folder: the demo atlas's series as they are, and the pictures
# of their copies linked into the first series, all in it (one) or in a subfolder a copy
# (nested).
one_series() {
  local folder="$1/org.divevazud.DivEvazud" series nested="$2"
  mkdir -p "$folder/Rar_Azodav"
  cp -a "$XDG_DATA_HOME/org.divevazud.DivEvazud/ZorData.sqlite" "$folder/"
  for series in "$images"/*/; do
    [[ "$series" == *_copy[0-9]*/ ]] || cp -al "${series%/}" "$folder/Rar_Azodav/"
  done
  series=$(find "$folder/Rar_Azodav" -mindepth 1 -maxdepth 1 -type d | sort | head -n 1)
  find "$images" -mindepth 2 -maxdepth 2 -type f -path '*_copy[0-9]*/*' -print0 |
    NESTED="$nested" SERIES="$series" perl -0ne '
      chomp;
      my ($copy, $name) = m{([^/]+)/([^/]+)$};
      my $to = $ENV{NESTED} ? "$ENV{SERIES}/$copy" : $ENV{SERIES};
      mkdir $to unless -d $to;
      link($_, "$to/${copy}_$name") or die "$to/${copy}_$name: $!\n";'
}
one_series "$work/one" ""
one_series "$work/nested" 1
for layout in one nested; do
  echo "in one series$([[ $layout == nested ]] && echo ', in subfolders'):" \
    "$(find "$work/$layout/org.divevazud.DivEvazud/Rar_Azodav" -type f | wc -l) pictures"
done
# A copy of the viewer in a folder of its own beside a copy of an atlas in use, as read-only
# media leave a delivery the atlas in use holds: its first start reads it, later ones know it.
deliver() {
  local held="$1" atlas="$2"
  mkdir -p "$held"
  cp "$viewer" "$held/"
  cp -a "$atlas/ZorData.sqlite" "$held/"
  if [[ -n "$pictures" || "$atlas" != "$XDG_DATA_HOME"/* ]]; then
    cp -al "$atlas/Rar_Azodav" "$held/"
  else
    cp -a "$atlas/Rar_Azodav" "$held/"
  fi
}
deliver "$work/held" "$XDG_DATA_HOME/org.divevazud.DivEvazud"
deliver "$work/held-one" "$work/one/org.divevazud.DivEvazud"
deliver "$work/held-nested" "$work/nested/org.divevazud.DivEvazud"
# Every program starts through env, each viewer with its support folder.
spread=(env "XDG_DATA_HOME=$XDG_DATA_HOME" "$work/held/divevazud")
one=(env "XDG_DATA_HOME=$work/one" "$work/held-one/divevazud")
nested=(env "XDG_DATA_HOME=$work/nested" "$work/held-nested/divevazud")
plain=(env "XDG_DATA_HOME=$XDG_DATA_HOME" "$viewer")

# The unmeasured starts fill the caches; the viewer's gives the bare window its size.
SIZE_TO="$work/size" time_to_window "Velmar Viewer" "${plain[@]}" >/dev/null
read -r width height <"$work/size"
floor=(env "XDG_DATA_HOME=$XDG_DATA_HOME" "$bare" "$width" "$height")
time_to_window "Bare Window" "${floor[@]}" >/dev/null
# A viewer's first start beside a delivery reads it whole.
for layout in spread one nested; do
  declare -n start="$layout"
  first=$(WAIT=600 time_to_window "Velmar Viewer" "${start[@]}")
  echo "first start beside the delivery, $layout: $(ms "$first") ms"
done
echo "main window ${width} x ${height} on $DISPLAY, $runs runs each"
viewer_times=()
bare_times=()
spread_times=()
one_times=()
nested_times=()
for ((i = 1; i <= runs; i++)); do
  viewer_times+=("$(time_to_window "Velmar Viewer" "${plain[@]}")")
  bare_times+=("$(time_to_window "Bare Window" "${floor[@]}")")
  spread_times+=("$(time_to_window "Velmar Viewer" "${spread[@]}")")
  one_times+=("$(time_to_window "Velmar Viewer" "${one[@]}")")
  nested_times+=("$(time_to_window "Velmar Viewer" "${nested[@]}")")
  echo "run $i: viewer $(ms "${viewer_times[-1]}") ms, bare window $(ms "${bare_times[-1]}") ms;" \
    "beside a held delivery, pictures spread $(ms "${spread_times[-1]}") ms," \
    "in one series $(ms "${one_times[-1]}") ms, in its subfolders $(ms "${nested_times[-1]}") ms"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
viewer_median=$(median "${viewer_times[@]}")
bare_median=$(median "${bare_times[@]}")
echo "median: viewer $(ms "$viewer_median") ms, bare window $(ms "$bare_median") ms," \
  "ratio $(ratio "$viewer_median" "$bare_median")"
# What a held delivery may add: a fifth of the viewer's start, and never less than 100 ms.
bound=$((viewer_median / 5 > 1000 ? viewer_median / 5 : 1000))
for layout in spread one nested; do
  declare -n times="${layout}_times"
  case $layout in
    spread) what="pictures spread over the series" ;;
    one) what="pictures in one series" ;;
    nested) what="pictures in subfolders of one series" ;;
  esac
  held_median=$(median "${times[@]}")
  added=$((held_median - viewer_median))
  verdict=within
  ((added <= bound)) || verdict=over
  echo "median: viewer beside a held delivery, $what, $(ms "$held_median") ms," \
    "adds $(ms "$added") ms, bound $(ms "$bound") ms: $verdict"
done
