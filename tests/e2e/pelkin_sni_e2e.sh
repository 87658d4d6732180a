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
pelkin=$(readlink -f "$1")
shots=$2
display=${PELKIN_SNI_DISPLAY:-61}
for tool in Xvfb xfce4-panel dbus-daemon gdbus xdotool xdpyinfo python3 import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
done

name='ニュース'
url='http://127.0.0.1:9/news.html'  # never fetched: the interval is an hour
work=$(mktemp -d "${TMPDIR:-/tmp}/pelkin-sni-XXXXXX")
pids=()
cleanup() {
  # The program first, then the panel, then the bus (the panel's settings
  # daemon ends with its bus), then the display.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program's log:"
  cat "$work/pelkin.log" 2>/dev/null
  echo "--- panel's log:"
  tail -20 "$work/panel.log" 2>/dev/null
  import -window root "$work/fail.png" 2>/dev/null && cp "$work/fail.png" "${TMPDIR:-/tmp}/pelkin-sni-fail.png" &&
    echo "screenshot: ${TMPDIR:-/tmp}/pelkin-sni-fail.png"
  exit 1
}
step() { echo "ok: $*"; }
# Polls a command for up to $1 tenths of a second.
wait_for() {
  local n=$1
  shift
  for _ in $(seq "$n"); do
    "$@" >/dev/null 2>&1 && return 0
    sleep .1
  done
  return 1
}

[ -e "/tmp/.X$display-lock" ] && fail "display :$display is taken"
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
wait_for 100 xdpyinfo || fail "Xvfb did not start"

# Nothing of the user's: settings, caches and the runtime folder are the test's.
mkdir -p "$work/home" "$work/config/zandowa" "$work/cache" "$work/data" "$work/runtime" "$work/cwd"
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
  XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
unset SESSION_MANAGER
dbus-daemon --session --nofork --print-address=1 --address="unix:path=$work/bus" >"$work/bus.addr" 2>"$work/bus.log" &
pids+=($!)
wait_for 100 test -S "$work/bus" || fail "the session bus did not start"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

xfce4-panel --disable-wm-check >"$work/panel.log" 2>&1 &
pids+=($!)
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
python3 - "$work/cwd/pelkin.dat" "$url" "$name" <<'EOF'
import sys
def field(text):
    b = text.encode("cp932")
    return b + b"\0" * (1024 - len(b))
open(sys.argv[1], "wb").write(b"\x5c\xc9\x41\x00" + field(sys.argv[2]) + field(sys.argv[3]) + b"\0\0\0\0")
EOF
touch -d '2000-01-01' "$work/cwd/pelkin.dat"  # so that its saving shows
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"sec"=dword:%08x\n' \
  3600 >"$work/config/zandowa/registry.reg"

(cd "$work/cwd" && QT_QPA_PLATFORM=xcb exec "$pelkin" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
pids+=($pelkin_pid)

visible() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
hidden() { ! visible "$1" >/dev/null; }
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
for _ in $(seq 100); do kill -0 "$pelkin_pid" 2>/dev/null || break; sleep .1; done
kill -0 "$pelkin_pid" 2>/dev/null && fail "終了 did not end the program"
wait "$pelkin_pid" || fail "the program's exit code: $?"
step "終了 from the icon's menu ended the program"

[ "$(stat -c %Y "$work/cwd/pelkin.dat")" -gt 946771200 ] || fail "the list file was not written at the end"
python3 - "$work/cwd/pelkin.dat" "$url" "$name" <<'EOF' || fail "the list file"
import sys
path, url, name = sys.argv[1], sys.argv[2], sys.argv[3]
def field(text):
    b = text.encode("cp932")
    return b + b"\0" * (1024 - len(b))
expected = b"\x5c\xc9\x41\x00" + field(url) + field(name) + b"\0\0\0\0"
actual = open(path, "rb").read()
if actual != expected:
    print("expected", len(expected), "bytes, got", len(actual))
    sys.exit(1)
EOF
step "the list file was saved, byte for byte"
echo "PASS"
