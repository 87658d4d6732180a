#!/usr/bin/env bash
# The real program on an X display with a tray host, driven by keyboard and
# mouse: register a page of a local server through the entry dialog, start
# monitoring, change the page, wait for the timed pass (the interval is put
# at a few seconds in the settings store before the program starts), see the
# tray's tip and picture turn to "updated", open the window from the tray,
# leave with Escape and find the list file byte for byte.
#
# Argument: the program's path. Skips (77) without xvfb-run, trayer,
# xdotool, python3 or ImageMagick's import.
set -u
pelkin=$1
if [ -z "${PELKIN_E2E_DISPLAY:-}" ]; then
  for tool in xvfb-run trayer xdotool python3 import; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
  done
  PELKIN_E2E_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
fi

interval=3
name='ニュース'
work=$(mktemp -d "${TMPDIR:-/tmp}/pelkin-e2e-XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- program's log:"
  cat "$work/pelkin.log" 2>/dev/null
  import -window root "$work/fail.png" 2>/dev/null && cp "$work/fail.png" "${TMPDIR:-/tmp}/pelkin-e2e-fail.png" &&
    echo "screenshot: ${TMPDIR:-/tmp}/pelkin-e2e-fail.png"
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

mkdir -p "$work/home" "$work/config/zandowa" "$work/cwd" "$work/site"

# The notification area.
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
pids+=($!)
wait_for 100 xdotool search --onlyvisible --classname panel || fail "trayer did not come up"

# The page, on 127.0.0.1 only; the port is the one the server reports.
printf 'first\nversion\n' >"$work/site/page.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/http.log" 2>&1 &
pids+=($!)
wait_for 100 grep -q 'port [0-9]' "$work/http.log" || fail "the HTTP server did not start"
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -1)
url="http://127.0.0.1:$port/page.html"

# The interval, stored before the program reads it.
printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"sec"=dword:%08x\n' \
  "$interval" >"$work/config/zandowa/registry.reg"

(cd "$work/cwd" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb ZANDOWA_TRAY_LOG=1 \
  exec "$pelkin" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
pids+=($pelkin_pid)

# The id of a shown window with that name (a regular expression).
visible() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
hidden() { ! visible "$1" >/dev/null; }
# A click in the list's empty part puts the focus there; Tab then goes round
# to the buttons, 開始 first and 新規登録 next.
press_from_list() {
  xdotool windowfocus --sync "$main" mousemove --window "$main" 40 250 click 1
  sleep .3
  xdotool key "$@"
}
wait_for 100 visible '^Zandowa$' || fail "the main window did not show"
main=$(visible '^Zandowa$')
step "the main window is up"

press_from_list Tab Tab space
wait_for 50 visible '^URL指定$' || fail "the entry dialog did not open"
entry=$(visible '^URL指定$')
xdotool windowfocus --sync "$entry"
# The first key after xdotool remaps a key for a character outside the
# keyboard's layout can get lost: one such key goes first and is erased.
xdotool type --delay 30 'ー'
xdotool key --delay 30 ctrl+a BackSpace
xdotool type --delay 30 "$name"
xdotool key Tab ctrl+a BackSpace
xdotool type --delay 10 "$url"
xdotool key Return
wait_for 50 test -s "$work/cwd/$name.htc" || fail "no baseline after the entry dialog"
hidden '^URL指定$' || fail "the entry dialog is still open"
cmp -s <(printf 'first\r\nversion\r\n') "$work/cwd/$name.htc" || fail "the baseline: $(od -c "$work/cwd/$name.htc")"
step "registered $name through the entry dialog; its baseline is on disk"

press_from_list Tab space
wait_for 50 grep -q '^tray tip: zandowa(更新情報無し)$' "$work/pelkin.log" || fail "no icon with the no-news tip"
wait_for 50 hidden '^Zandowa$' || fail "the main window did not hide"
started=$(date +%s.%N)
step "monitoring: the window hid into the tray"

# The tray icon: while the main window is hidden, the program's only shown
# window (its name is empty or the program's, never a caption).
tray_icon() {
  local w
  for w in $(xdotool search --onlyvisible --classname pelkin 2>/dev/null); do
    case "$(xdotool getwindowname "$w" 2>/dev/null)" in
    '' | pelkin) echo "$w"; return 0 ;;
    esac
  done
  return 1
}
wait_for 50 tray_icon || fail "no tray icon window"
icon=$(tray_icon)
# Counts the pixels of one colour in the icon's part of the screen.
count_colour() {
  local geo x y w h
  geo=$(xdotool getwindowgeometry --shell "$icon")
  x=$(echo "$geo" | sed -n 's/^X=//p'); y=$(echo "$geo" | sed -n 's/^Y=//p')
  w=$(echo "$geo" | sed -n 's/^WIDTH=//p'); h=$(echo "$geo" | sed -n 's/^HEIGHT=//p')
  import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null | grep -c " #$1 "
}
shows_colour() { [ "$(count_colour "$1")" -gt 50 ]; }
wait_for 50 shows_colour 00FFFF || fail "the tray does not show the cyan picture"

printf 'second\nversion\n' >"$work/site/page.html"
wait_for $((interval * 10 + 100)) grep -q '^tray tip: zandowa(更新情報有り)$' "$work/pelkin.log" ||
  fail "no timed pass reported the change"
took=$(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $started }")
wait_for 50 shows_colour 00FF00 || fail "the tray does not show the green picture"
cmp -s <(printf 'second\r\nversion\r\n') "$work/cwd/$name.htc" || fail "the new baseline: $(od -c "$work/cwd/$name.htc")"
step "the timed pass ${took}s after Start turned the tip to zandowa(更新情報有り) and the icon green"

# A double click on the icon (clicks closer than 0.4 s merge) shows the window.
sleep .6
xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 80 1
wait_for 50 visible '^Zandowa$' || fail "the double click did not show the window"
step "the window is back from the tray"

main=$(visible '^Zandowa$')
xdotool windowfocus --sync "$main" key Escape
for _ in $(seq 100); do kill -0 "$pelkin_pid" 2>/dev/null || break; sleep .1; done
kill -0 "$pelkin_pid" 2>/dev/null && fail "the program did not end on Escape"
wait "$pelkin_pid" || fail "the program's exit code: $?"
step "Escape ended the program"

# One record: header word, URL and name in 1024-byte fields, updated flag 1.
python3 - "$work/cwd/pelkin.dat" "$url" "$name" <<'EOF' || fail "the list file"
import sys
path, url, name = sys.argv[1], sys.argv[2], sys.argv[3]
def field(text):
    b = text.encode("cp932")
    return b + b"\0" * (1024 - len(b))
expected = b"\x5c\xc9\x41\x00" + field(url) + field(name) + b"\x01\x00\x00\x00"
actual = open(path, "rb").read()
if actual != expected:
    print("expected", len(expected), "bytes, got", len(actual))
    for i, (a, e) in enumerate(zip(actual, expected)):
        if a != e:
            print("first difference at", i, a, e)
            break
    sys.exit(1)
EOF
step "the list file holds the entry byte for byte"
echo "PASS"
