#!/usr/bin/env bash
# The Windows tray on an X display: runs the tray probe under Wine (the
# arguments: scripts/wine-run, the Wine prefix, the probe) with trayer as
# the notification area, right-clicks and then double-clicks its icon.
# Wine's server outlives each program and keeps the display it started on:
# the test uses the display it is given (DISPLAY), or one of xvfb-run's when
# there is none. Skips (77) when xvfb-run or trayer is missing.
set -u
wine_run=$1 prefix=$2 probe=$3
command -v trayer >/dev/null || { echo "trayer is missing: skipped"; exit 77; }
if [ -z "${DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
out=$(mktemp)
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
trayer_pid=$!
probe_pid=
trap 'kill $trayer_pid $probe_pid 2>/dev/null; rm -f "$out"' EXIT
panel=
for _ in $(seq 100); do
  panel=$(xdotool search --onlyvisible --classname panel 2>/dev/null | head -1)
  [ -n "$panel" ] && break
  sleep .1
done
[ -n "$panel" ] || { echo "trayer did not start"; exit 1; }
# Made and started as for every test; the probe's lines are read as they
# come, which the pipe of scripts/wine-run would hold back.
"$wine_run" "$prefix" cmd /c exit
WINEPREFIX=$prefix WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all wine "$probe" >"$out" 2>&1 &
probe_pid=$!
for _ in $(seq 300); do
  grep -q ready "$out" && break
  kill -0 $probe_pid 2>/dev/null || break
  sleep .1
done
grep -q ready "$out" || { cat "$out"; echo "the probe has no icon"; exit 1; }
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
probe_pid=
cat "$out"
exit $status
