#!/usr/bin/env bash
# The window layer's tray on an X display, trayer being the notification
# area, through the backend's probe: the icon added for a window of the
# layer, its clicks coming back through the window's message map with the
# icon id and the mouse message. Each probe prints its steps and exits 0 when
# all passed.
#
# Usage: tray_e2e.sh PROBE
#        tray_e2e.sh --wine WINE_RUN PREFIX PROBE.EXE
# The first form runs the Qt backend's probe (qt/tray_probe.cpp) under
# xvfb-run; it moves and clicks the pointer itself, as each check needs. The
# second runs the Win32 backend's probe (win32/tray_probe.cpp) under Wine in
# the prefix PREFIX, which scripts/wine-run (WINE_RUN) makes ready as for
# every test; once the probe says ready, this script right-clicks and then
# double-clicks its icon. Wine's server outlives each program and keeps the
# display it started on: that form uses the display it is given (DISPLAY),
# or one of xvfb-run's when there is none.
#
# Skips (77) without xvfb-run, trayer or xdotool, and under Wine without wine.
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
wine_run=
if [ "${1:-}" = --wine ]; then
  wine_run=$2 prefix=$3
  shift 3
  need wine
fi
probe=$1
need xvfb-run trayer xdotool
if [ -z "$wine_run" ] || [ -z "${DISPLAY:-}" ]; then
  under_xvfb_run TRAY_E2E_DISPLAY 1 ${wine_run:+--wine "$wine_run" "$prefix"} "$@"
fi
start_trayer

if [ -z "$wine_run" ]; then
  QT_QPA_PLATFORM=xcb timeout 40 "$probe" || exit
  # The icon at the size its host gives it (Qt asks for a window 22 of its
  # pixels wide; the panel's height bounds it): at a scale factor of 2 the
  # picture drawn for the screen's pixels must show, not a smaller one
  # enlarged, in this panel and in a higher one.
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 timeout 40 "$probe" --picture || exit
  kill "$trayer_pid"
  wait "$trayer_pid" 2>/dev/null
  TRAYER_HEIGHT=48 start_trayer
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 timeout 40 "$probe" --picture
  exit
fi

make_work tray-e2e
out=$work/probe.log
report_failure() { show_log "probe" "$out"; }
# The prefix made and started as for every test; the probe's lines are read
# as they come, which the pipe of scripts/wine-run would hold back.
"$wine_run" "$prefix" cmd /c exit
WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all wine "$probe" >"$out" 2>&1 &
probe_pid=$!
started $probe_pid
probe_ready() { grep -q ready "$out" || ! kill -0 $probe_pid; }
wait_for 300 probe_ready
grep -q ready "$out" || fail "the probe has no icon"
# The icon is the only one in the panel, which is as wide as its icons:
# its middle is the panel's.
sleep 1
eval "$(xdotool getwindowgeometry --shell "$panel")"
x=$((X + WIDTH / 2)) y=$((Y + HEIGHT / 2))
xdotool mousemove $x $y click 3
sleep .6
xdotool mousemove $x $y click --repeat 2 --delay 100 1
wait $probe_pid
status=$?
cat "$out"
exit $status
