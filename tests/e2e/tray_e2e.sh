#!/usr/bin/env bash
# The real tray on an X display: runs the tray probe (its path is the first
# argument) under Xvfb with trayer as the notification area. Skips (77)
# without xvfb-run, trayer or xdotool.
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
probe=$1
need xvfb-run trayer xdotool
under_xvfb_run TRAY_E2E_DISPLAY 1 "$@"
start_trayer
QT_QPA_PLATFORM=xcb timeout 40 "$probe"
