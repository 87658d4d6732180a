#!/usr/bin/env bash
# The real tray on an X display: runs the tray probe (its path is the first
# argument) under Xvfb with trayer as the notification area. Skips (77) when
# xvfb-run is missing.
set -u
probe=$1
if [ -z "${TRAY_E2E_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: skipped"; exit 77; }
  TRAY_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
trayer_pid=$!
trap 'kill "$trayer_pid" 2>/dev/null' EXIT
for _ in $(seq 100); do
  xdotool search --onlyvisible --classname panel >/dev/null 2>&1 && break
  sleep .1
done
QT_QPA_PLATFORM=xcb timeout 40 "$probe"
