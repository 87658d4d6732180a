#!/usr/bin/env bash
# What a screen reader finds in the real program: the program on an X
# display with a tray host and the accessibility bus on a session bus of the
# test's own, walked by atspi_walk.py (the main window, its list as a table
# before and after a pass, the focus and the selection, the entry dialog and
# the config dialog). Two entries of a local server, the first one's page
# changed since its baseline.
#
# Usage: pelkin_atspi_e2e.sh PELKIN
# Skips (77) without xvfb-run, trayer, xdotool, dbus-daemon, the
# accessibility bus (at-spi2-core) or its Python client (python3-pyatspi).
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
pelkin=$(realpath "$1")
launcher=/usr/libexec/at-spi-bus-launcher
need xvfb-run trayer xdotool dbus-daemon
[ -x "$launcher" ] || { echo "at-spi2-core is missing: skipped"; exit 77; }
# The system's Python, where the Debian package puts the client.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "python3-pyatspi is missing: skipped"; exit 77; }
under_xvfb_run PELKIN_ATSPI_DISPLAY 1 "$@"

# Within the up-down control's range (its default, 0 to 100), and long enough
# that no timed pass comes while the walk runs.
interval=90
make_work pelkin-atspi
report_failure() {
  show_log "program's log" "$work/pelkin.log" 40
  show_log "accessibility bus" "$work/atspi.log" 20
  save_screen pelkin-atspi
}
mkdir -p "$work/site" "$work/home" "$work/config" "$work/cwd"
start_trayer
start_session_bus
# The accessibility bus, found by the program and the walker through the
# session bus; it starts its registry itself.
"$launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
started $!
wait_for 100 gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress ||
  fail "the accessibility bus did not start"

python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/http.log" 2>&1 &
started $!
wait_for 100 grep -q 'port [0-9]' "$work/http.log" || fail "the HTTP server did not start"
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -1)

changed='ニュース' same='天気'
url_changed="http://127.0.0.1:$port/news.html" url_same="http://127.0.0.1:$port/weather.html"
printf 'second\nversion\n' >"$work/site/news.html"
printf 'sunny\n' >"$work/site/weather.html"
{ list_file "$url_changed" "$changed" 0; list_file "$url_same" "$same" 0; } >"$work/cwd/pelkin.dat"
printf 'first\r\nversion\r\n' >"$work/cwd/$changed.htc"
printf 'sunny\r\n' >"$work/cwd/$same.htc"
store_interval "$work/config" "$interval"

(cd "$work/cwd" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb \
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$pelkin" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
started $pelkin_pid
wait_for 100 visible '^Zandowa$' || fail "the main window did not show"
step "the program is up on the accessibility bus"

/usr/bin/python3 -u "$(dirname "$0")/atspi_walk.py" "$changed" "$same" "$url_changed" "$url_same" "$interval" ||
  fail "the walk"
expect_end "$pelkin_pid" "the program did not end from its tray menu"
step "the program ended from its tray menu"
echo "PASS"
