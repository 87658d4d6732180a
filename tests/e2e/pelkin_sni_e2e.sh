#!/usr/bin/env bash
# The real program with a notification area that speaks StatusNotifierItem:
# xfce4-panel on its own D-Bus session bus, on a display of its own (Xvfb).
# The panel draws the icon and shows the icon's menu itself; the program's
# menu must be what it shows, and its activation must bring the window back.
# Driven by mouse and keyboard: Start, right-click the icon and choose 開く;
# Start again and left-click the icon; open コンフィグ from the icon and
# cancel it; choose 終了 from the icon and find the list file saved.
# Saves a picture of the panel showing the program's menu.
#
# Arguments: the program's path, the folder for the picture. The display is
# :61 unless PELKIN_SNI_DISPLAY names another number. Skips (77) without
# Xvfb, xfce4-panel, dbus-daemon, gdbus, xdotool, python3 or ImageMagick.
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
pelkin=$(readlink -f "$1")
shots=$2
need Xvfb xfce4-panel dbus-daemon gdbus xdotool xdpyinfo python3 import

name='ニュース'
url='http://127.0.0.1:9/news.html'  # never fetched: the interval is an hour
# The processes go in the reverse order of their start: the program first,
# then the panel, then the bus (the panel's settings daemon ends with its
# bus), then the display.
make_work pelkin-sni
report_failure() {
  show_log "program's log" "$work/pelkin.log"
  show_log "panel's log" "$work/panel.log" 20
  save_screen pelkin-sni
}

start_xvfb "${PELKIN_SNI_DISPLAY:-61}"

# Nothing of the user's: settings, caches and the runtime folder are the test's.
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/data" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
unset SESSION_MANAGER
dbus-daemon --session --nofork --print-address=1 --address="unix:path=$work/bus" >"$work/bus.addr" 2>"$work/bus.log" &
started $!
wait_for 100 test -S "$work/bus" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
started $!
watcher() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher "$1"
}
wait_for 300 eval 'watcher IsStatusNotifierHostRegistered | grep -q true' ||
  fail "xfce4-panel registered no StatusNotifierItem host"
panel=$(xdotool search --onlyvisible --classname xfce4-panel | while read -r w; do
  [ "$(xdotool getwindowgeometry "$w" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\) .*/\2/p')" = 0 ] && echo "$w"
done | head -1)
[ -n "$panel" ] || fail "no panel at the top of the screen"
panel_h=$(xdotool getwindowgeometry --shell "$panel" | sed -n 's/^HEIGHT=//p')
step "xfce4-panel is up with a StatusNotifierItem host"

# One entry and an interval of an hour, before the program reads them.
list_file "$url" "$name" 0 >"$work/cwd/pelkin.dat"
cp "$work/cwd/pelkin.dat" "$work/expected.dat"
touch -d '2000-01-01' "$work/cwd/pelkin.dat"  # so that its saving shows
store_interval "$work/config" 3600

(cd "$work/cwd" && QT_QPA_PLATFORM=xcb exec "$pelkin" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
started $pelkin_pid

wait_for 100 visible '^Zandowa$' || fail "the main window did not show"
main=$(visible '^Zandowa$')
step "the main window is up"

# A click in the list's empty part puts the focus there; Tab goes to 開始.
start() {
  xdotool windowfocus --sync "$main" mousemove --window "$main" 40 250 click 1
  sleep .3
  xdotool key Tab space
  wait_for 50 hidden '^Zandowa$' || fail "開始 did not hide the window"
}

# The program's item with the watcher, and its exported menu.
item() { watcher RegisteredStatusNotifierItems | grep -o "'[^']*/StatusNotifierItem'" | tr -d "'" | head -1; }
menu_path() {
  local it
  it=$(item) || return 1
  [ -n "$it" ] || return 1
  gdbus call --session --dest "${it%%/*}" --object-path "/${it#*/}" \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem Menu | grep -o "'[^']*'" | tr -d "'"
}
no_item() { [ -z "$(item)" ]; }

# The icon as the panel draws it: the cyan of picture 135 in the panel.
icon_at() {
  import -window root -crop "1280x${panel_h}+0+0" -depth 8 txt:- 2>/dev/null | grep " #00FFFF " |
    awk -F'[,:]' '{ x += $1; y += $2; n++ } END { if (n < 50) exit 1; printf "%d %d\n", x / n, y / n }'
}
no_icon() { ! icon_at >/dev/null; }

# The panel's popup menu: a window that shows up after the right click.
popup_windows() { xdotool search --onlyvisible --class 'wrapper|xfce4-panel' 2>/dev/null | sort; }
new_popup() {
  local w
  for w in $(comm -13 <(echo "$before") <(popup_windows)); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    if [ "$WIDTH" -gt 40 ] && [ "$HEIGHT" -gt 40 ] && [ "$X" -ge 0 ]; then
      echo "$X $Y $WIDTH $HEIGHT"
      return 0
    fi
  done
  return 1
}
# Right-clicks the icon and waits for the menu; sets menu_x, menu_y, menu_w, menu_h.
open_menu() {
  local at
  wait_for 100 icon_at || fail "the panel shows no icon of the program"
  at=$(icon_at)
  before=$(popup_windows)
  sleep .6  # clicks closer together merge
  xdotool mousemove ${at% *} ${at#* } click 3
  wait_for 50 new_popup || fail "no menu after a right click on the icon"
  read -r menu_x menu_y menu_w menu_h <<<"$(new_popup)"
  sleep .5  # drawn
}
# Chooses the item at a fraction of the menu's height: the three items of
# menu 129 (a separator after the first) stand at about 1/5, 1/2 and 4/5.
choose() {
  xdotool mousemove $((menu_x + menu_w / 2)) $((menu_y + menu_h * $1 / $2)) click 1
}

start
wait_for 100 eval '[ "$(menu_path)" = /MenuBar ]' || fail "the item exports no menu: $(menu_path)"
step "開始: the window hid, the icon is a StatusNotifierItem with a menu"
# The pictures the item offers the host to choose from: one of each size the
# tray's icons are drawn at (Qt sends none above 64).
it=$(item)
pixmaps=$(gdbus call --session --dest "${it%%/*}" --object-path "/${it#*/}" \
  --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierItem IconPixmap |
  grep -oE '\(([0-9]+), \1, \[' | grep -oE '^\([0-9]+' | tr -d '(' | sort -n | tr '\n' ' ')
[ "$pixmaps" = "16 20 22 24 32 40 48 64 " ] || fail "the item's IconPixmap has the sizes '$pixmaps'"
step "the item's IconPixmap offers the pictures of 16, 20, 22, 24, 32, 40, 48 and 64 pixels"

open_menu
mkdir -p "$shots"
x0=$((menu_x - 40 < 0 ? 0 : menu_x - 40))
import -window root -crop "$((1280 - x0))x$((menu_y + menu_h + 20))+$x0+0" "$shots/sni-menu.png" ||
  fail "no screenshot"
step "a right click on the icon shows a menu; picture: $shots/sni-menu.png"
choose 1 5
wait_for 50 visible '^Zandowa$' || fail "開く did not show the window"
wait_for 50 no_item || fail "開く left the icon in the tray"
wait_for 50 no_icon || fail "the panel still shows the icon after 開く"
step "開く from the icon's menu: the window is back, the icon gone"

start
wait_for 100 icon_at || fail "the icon did not come back"
sleep .6
at=$(icon_at)
xdotool mousemove ${at% *} ${at#* } click 1
wait_for 50 visible '^Zandowa$' || fail "a left click on the icon did not show the window"
sleep .5
icon_at >/dev/null || fail "the left click took the icon away"
step "a left click on the icon shows the window; the icon stays"

open_menu
choose 1 2
wait_for 50 visible '^コンフィグ$' || fail "コンフィグ did not open the config dialog"
wait_for 50 no_icon || fail "the icon stays while the config dialog is open"
xdotool windowfocus --sync "$(visible '^コンフィグ$')" key Escape
wait_for 50 hidden '^コンフィグ$' || fail "Escape did not close the config dialog"
wait_for 100 icon_at || fail "the icon did not come back after the config dialog"
step "コンフィグ from the icon's menu opened the dialog; the icon came back after it"

open_menu
choose 4 5
expect_end "$pelkin_pid" "終了 did not end the program"
step "終了 from the icon's menu ended the program"

[ "$(stat -c %Y "$work/cwd/pelkin.dat")" -gt 946771200 ] || fail "the list file was not written at the end"
cmp "$work/expected.dat" "$work/cwd/pelkin.dat" || fail "the list file"
step "the list file was saved, byte for byte"
echo "PASS"
