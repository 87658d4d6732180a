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
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
pelkin=$1
need xvfb-run trayer xdotool python3 import
under_xvfb_run PELKIN_E2E_DISPLAY 1 "$@"

interval=3
name='ニュース'
make_work pelkin-e2e
report_failure() {
  show_log "program's log" "$work/pelkin.log"
  save_screen pelkin-e2e
}

mkdir -p "$work/home" "$work/config" "$work/cwd" "$work/site"
start_trayer

# The page, on 127.0.0.1 only; the port is the one the server reports.
printf 'first\nversion\n' >"$work/site/page.html"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/http.log" 2>&1 &
started $!
wait_for 100 grep -q 'port [0-9]' "$work/http.log" || fail "the HTTP server did not start"
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -1)
url="http://127.0.0.1:$port/page.html"

# The interval, stored before the program reads it.
store_interval "$work/config" "$interval"

(cd "$work/cwd" && HOME="$work/home" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb ZANDOWA_TRAY_LOG=1 \
  exec "$pelkin" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
started $pelkin_pid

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
expect_end "$pelkin_pid" "the program did not end on Escape"
step "Escape ended the program"

# One record: header word, URL and name in 1024-byte fields, updated flag 1.
list_file "$url" "$name" 1 >"$work/expected.dat"
cmp "$work/expected.dat" "$work/cwd/pelkin.dat" || fail "the list file"
step "the list file holds the entry byte for byte"
echo "PASS"
