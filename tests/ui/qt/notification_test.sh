#!/usr/bin/env bash
# The tray's notifications on a real notification server: runs the test
# program (NotificationTest.cpp) on a display of xvfb-run's with trayer as
# the notification area (XEmbed), or with --sni xfce4-panel (a
# StatusNotifierItem host), on a session bus of its own that starts no
# notification server by itself (so that none runs until the program starts
# dunst), with dunst's settings in ZANDOWA_DUNSTRC: notifications stay until
# closed, and dunst's menu of actions is a picker that chooses the one
# labelled 変更点.
#
# Usage: notification_test.sh [--sni] PROGRAM [gtest arguments]
# Skips (77) without xvfb-run, dbus-daemon, dbus-monitor, dunst, dunstctl,
# xdotool and trayer (or xfce4-panel and gdbus).
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../../e2e/lib.sh"
sni=
if [ "${1:-}" = --sni ]; then
  sni=--sni
  shift
fi
program=$(readlink -f "$1")
shift
need xvfb-run dbus-daemon dbus-monitor dunst dunstctl xdotool
if [ -n "$sni" ]; then need xfce4-panel gdbus; else need trayer; fi
under_xvfb_run NOTIFICATION_TEST_DISPLAY 1 $sni "$program" "$@"

make_work notification-test
report_failure() {
  show_log "bus" "$work/bus.log" 20
  show_log "panel" "$work/panel.log" 20
}
# The one service the bus may start: the panel's settings store.
mkdir -p "$work/services"
if [ -n "$sni" ]; then
  cp /usr/share/dbus-1/services/org.xfce.Xfconf.service "$work/services/" 2>/dev/null
fi
write_dunstrc

# Nothing of the user's: settings and the runtime folder are the test's.
mkdir -p "$work/home" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
start_session_bus
if [ -n "$sni" ]; then
  xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
  started $!
  host_registered() {
    gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
      --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher IsStatusNotifierHostRegistered |
      grep -q true
  }
  wait_for 300 host_registered || fail "xfce4-panel registered no StatusNotifierItem host"
else
  start_trayer
fi

ZANDOWA_DUNSTRC="$work/dunstrc" QT_QPA_PLATFORM=xcb "$program" "$@"
