#!/usr/bin/env bash
# Runs the window frames test program on X with a window manager: for each screen below, a new
# Xvfb of that size with openbox on it, the program at that scale; then one X screen split into
# two monitors, the right one of twice the density, for the moves between them, the windows
# opened on the main window's monitor and those start-up shows before it, once with the left one
# as the primary monitor and once with the right one. Exits 77
# (skipped) where no X server or window manager can start. Every wait is bounded, and the X
# server and the window manager it started are ended however the run ends.
set -uo pipefail
program=$1
screens=("1280x720 1" "1920x1080 1.5" "1920x1080 2" "3840x1200 Left" "3840x1200 Right")

skip() {
  echo "SKIPPED: $*: the window frames are checked only on X with a window manager"
  exit 77
}
for tool in Xvfb openbox xprop xwininfo xev xrandr xdotool stdbuf timeout; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d)
xvfb=""
wm=""
stop() {
  # A window manager that a test held back and could not let go again is let go first.
  [ -n "$wm" ] && kill -CONT "$wm" 2>/dev/null && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  wm=""
  xvfb=""
}
trap 'stop; rm -rf "$work"' EXIT
trap 'exit 1' INT TERM

# Waits up to sixty seconds, generous on a loaded machine, for the command to succeed.
await() {
  local end=$((SECONDS + 60))
  while [ $SECONDS -lt $end ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Starts an X server of the size with openbox on it; false, with what they said, when either
# did not come up.
start_x() {
  : >"$work/display"
  # The server picks a free display and writes its number once it listens. It never resets
  # when its last client leaves: a reset, slow on a loaded machine, refuses the window manager
  # that connects just after the check below has left.
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  await grep -q '^[0-9][0-9]*$' "$work/display" || { cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  # A server of another run that ends as this one starts may take the display's socket with it.
  await xprop -root || { cat "$work/xvfb.log"; return 1; }
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  await bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id" &&
                 xprop -root _NET_WORKAREA | grep -q =' || { cat "$work/openbox.log"; return 1; }
}

failed=0
for screen in "${screens[@]}"; do
  read -r size scale <<<"$screen"
  started=false
  for _ in 1 2 3; do
    if start_x "$size"; then
      started=true
      break
    fi
    stop
  done
  $started || skip "no X server with openbox started"
  if [ "$scale" = Left ] || [ "$scale" = Right ]; then
    echo "== screens Left 1920x1200 at scale 1 and Right 1920x1200 at scale 2, $scale primary"
    # The monitor set first is the one the application takes as its primary screen.
    left="xrandr --setmonitor Left 1920/500x1200/300+0+0 screen"
    right="xrandr --setmonitor Right 1920/250x1200/150+1920+0 none"
    if [ "$scale" = Left ]; then first=$left last=$right; else first=$right last=$left; fi
    { $first && $last; } >/dev/null || skip "the X server splits no screen into monitors"
    # The test holds the window manager back for a while to answer late, as on a busy machine.
    WINDOW_MANAGER_PID=$wm QT_QPA_PLATFORM=xcb QT_SCREEN_SCALE_FACTORS="Left=1;Right=2" \
      timeout -k 10 300 "$program" \
        --gtest_filter='*AScreenOfAnotherDensity:*MainWindowsMonitor:StartUpWindows.*' || failed=1
  else
    echo "== screen $size at scale $scale"
    QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale timeout -k 10 300 "$program" \
      --gtest_filter='-*AScreenOfAnotherDensity:*MainWindowsMonitor' || failed=1
  fi
  stop
done
exit $failed
