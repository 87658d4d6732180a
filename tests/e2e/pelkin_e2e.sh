#!/usr/bin/env bash
# The real program on an X display with a tray host, driven by keyboard and
# mouse: register a page of a local server through the entry dialog, start
# monitoring, change the page, wait for the timed pass (the interval is put
# at a few seconds in the settings store before the program starts), see the
# tray's tip and picture turn to "updated", open the window from the tray,
# leave with Escape and find the list file byte for byte. On the way the
# change is notified (the Linux program on a notification server of the
# test's own, dunst on a session bus of its own, whose click shows the
# window; Wine's balloon), and the row's menu (Shift+F10, 変更点) opens the
# difference window, which shows a removed and an added line. Before the
# window comes back for good, the icon's コンフィグ puts the interval at one
# second and turns both comparison rules on (本文だけを比べる, 数字の違いを無視する),
# which the store then holds; a second page, whose every fetch brings a new
# session token and new numbers, is registered and stays unchanged through
# the timed passes until its text is edited on the server.
#
# Usage: pelkin_e2e.sh PELKIN
#        pelkin_e2e.sh --wine PREFIX PELKIN.EXE [PELKIN]
# The first form drives the Linux program. The second drives the Windows
# program under Wine, in a copy of the Wine prefix PREFIX (a fresh one when
# there is none there), its interval in Wine's registry; when the Linux
# program follows, the same steps run with it against the same page, and
# the two list files must hold the same bytes. With PELKIN_E2E_SHOTS set to
# a folder, the first program's run also right-clicks the icon before the
# double click and leaves tray.png (the tray with the green icon),
# tray-menu.png (the icon's menu), notification.png (the screen with the
# notification), row-menu.png (the screen with the row's menu), diff.png
# (the difference window) and config.png (the config dialog with both
# comparison rules checked, before its OK) there.
#
# Skips (77) without xvfb-run, trayer, xdotool, python3 or ImageMagick's
# import, and under Wine without wine or wineserver.
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/lib.sh"
wine_prefix=
if [ "${1:-}" = --wine ]; then
  wine_prefix=$2
  shift 2
  need wine wineserver
fi
pelkin=$(realpath "$1")
host_pelkin=${2:+$(realpath -m "$2")}
[ -z "$host_pelkin" ] || [ -x "$host_pelkin" ] || fail "no Linux program at $host_pelkin"
need xvfb-run trayer xdotool python3 import
# The Linux program's notifications go to a server of the test's own.
[ -n "$wine_prefix" ] && [ -z "$host_pelkin" ] || need dbus-daemon dunst dunstctl
under_xvfb_run PELKIN_E2E_DISPLAY 1 ${wine_prefix:+--wine "$wine_prefix"} "$@"
# The display's scale in % (PELKIN_E2E_SCALE; under Wine, as the prefix's
# LogPixels sets it): a click into the list's empty part, and the picture of
# the icon's menu, are as much larger.
scale=${PELKIN_E2E_SCALE:-100}

interval=3
name='ニュース'
make_work pelkin-e2e
run=$work  # the folder of the program being driven
report_failure() {
  show_log "program's log" "$run/pelkin.log"
  save_screen pelkin-e2e
}
mkdir -p "$work/site"
start_trayer
if command -v dunst >/dev/null; then
  start_session_bus
  write_dunstrc
  dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
  started $!
  wait_for 100 dunstctl is-paused || fail "the notification server did not start"
fi

# The pages, on 127.0.0.1 only; the port is the one the server reports. Both
# programs of a comparison register these same URLs. page.html is a file of
# $work/site; counter.html is made at each fetch, as the pages of counters
# and sessions are: a new session token in an attribute and in an inline
# script, the next visitor number and the time it was served in its text,
# around the text of $work/site/counter.txt, which is all a reader would
# call the page's news.
cat >"$work/site.py" <<'EOF'
import http.server, secrets, sys, time
from functools import partial

site = sys.argv[1]
page = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>カウンター</title>
<script>var session = "{token}";</script></head>
<body data-session="{token}">
<p>{text}</p>
<p>あなたは {count} 人目の訪問者です。</p>
<p>{t.tm_year}年{t.tm_mon}月{t.tm_mday}日 {t.tm_hour}時{t.tm_min}分{t.tm_sec}秒 配信</p>
</body></html>
"""

class Site(http.server.SimpleHTTPRequestHandler):
    visitors = 1000

    def do_GET(self):
        if self.path != "/counter.html":
            return super().do_GET()
        Site.visitors += 1
        with open(site + "/counter.txt", encoding="utf-8") as f:
            text = f.read().strip()
        body = page.format(token=secrets.token_hex(8), text=text, count=Site.visitors, t=time.localtime()).encode()
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), partial(Site, directory=site))
print(f"Serving HTTP on 127.0.0.1 port {server.server_address[1]}", flush=True)
server.serve_forever()
EOF
python3 -u "$work/site.py" "$work/site" >"$work/http.log" 2>&1 &
started $!
wait_for 100 grep -q 'port [0-9]' "$work/http.log" || fail "the HTTP server did not start"
port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/http.log" | head -1)
url="http://127.0.0.1:$port/page.html"
counter_url="http://127.0.0.1:$port/counter.html"
# How many times the server has sent counter.html.
counter_fetches() { grep -c '"GET /counter.html ' "$work/http.log"; }

# What differs between the systems: how the program starts with its
# interval stored, and the X class of its windows and of the tray's icon
# windows.
if [ -n "$wine_prefix" ]; then
  export WINEPREFIX="$work/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
  clean_up_more() { wineserver -k 2>/dev/null; }
  if [ -f "$wine_prefix/system.reg" ]; then
    # Taken while no test program of the build is making it.
    flock "$wine_prefix.lock" cp -a "$wine_prefix" "$WINEPREFIX" || fail "could not copy the Wine prefix"
  else
    "$(dirname "$0")/../../scripts/wine-prefix" "$WINEPREFIX" || fail "could not make a Wine prefix"
  fi
  wine_launch() {
    wine reg add 'HKCU\Software\Classes\Zandowa\config' /v sec /t REG_DWORD /d "$interval" /f >/dev/null 2>&1 ||
      fail "could not store the interval in Wine's registry"
    (cd "$run/cwd" && LC_ALL=C.UTF-8 ZANDOWA_TRAY_LOG=1 exec wine "$1" >"$run/pelkin.log" 2>&1) &
  }
fi
linux_launch() {
  store_interval "$run/config" "$interval"
  (cd "$run/cwd" && HOME="$run/home" XDG_CONFIG_HOME="$run/config" QT_QPA_PLATFORM=xcb ZANDOWA_TRAY_LOG=1 \
    exec "$1" >"$run/pelkin.log" 2>&1) &
}

# A line the program wrote to its log (Windows ends lines with CR LF).
logged() { tr -d '\r' <"$run/pelkin.log" | grep -qxF "$1"; }

# Runs the steps with the program $2 of the system $1 (linux or wine) in
# the folder $work/$1, leaving its list file there; $3 names the folder for
# the pictures, if any.
drive() {
  local system=$1 program=$2 shots=${3:-}
  local class icon_class main entry icon started took pelkin_pid
  run="$work/$system"
  mkdir -p "$run/home" "$run/config" "$run/cwd"
  case $system in
  linux) class=pelkin icon_class=pelkin ;;
  wine) class='pelkin\.exe' icon_class='explorer\.exe' ;;
  esac
  printf 'first\nversion\n' >"$work/site/page.html"
  printf '本日のお知らせはありません。\n' >"$work/site/counter.txt"
  "${system}_launch" "$program"
  pelkin_pid=$!
  started $pelkin_pid

  # A click in the list's empty part puts the focus there; Tab then goes
  # round to the buttons, 開始 first and 新規登録 next.
  press_from_list() {
    xdotool windowfocus --sync "$main" mousemove --window "$main" $((40 * scale / 100)) $((250 * scale / 100)) click 1
    sleep .3
    xdotool key "$@"
  }
  wait_for 100 visible '^Zandowa$' || fail "$system: the main window did not show"
  main=$(visible '^Zandowa$')
  step "$system: the main window is up"

  # 新規登録 with the name $1 and the URL $2, up to the page's baseline on disk.
  register() {
    press_from_list Tab Tab space
    wait_for 50 visible '^URL指定$' || fail "$system: the entry dialog did not open"
    entry=$(visible '^URL指定$')
    xdotool windowfocus --sync "$entry"
    if LC_ALL=C grep -q '[^ -~]' <<<"$1"; then
      # For a character outside the keyboard's layout xdotool remaps a key; a
      # key sent before the program has read the new map gives no character or
      # another one (Wine, and Qt on a busy machine, take a while): such keys go
      # slowly, and one goes first and is erased. Home, Shift+End selects a
      # field's text with either system's edit box.
      xdotool type --delay 400 'ー'
      xdotool key --delay 30 Home shift+End BackSpace
      xdotool type --delay 400 "$1"
    else
      xdotool type --delay 10 "$1"
    fi
    xdotool key Tab Home shift+End BackSpace
    xdotool type --delay 10 "$2"
    xdotool key Return
    wait_for 50 test -s "$run/cwd/$1.htc" || fail "$system: no baseline of $1 after the entry dialog"
    hidden '^URL指定$' || fail "$system: the entry dialog is still open"
  }

  register "$name" "$url"
  cmp -s <(printf 'first\r\nversion\r\n') "$run/cwd/$name.htc" ||
    fail "$system: the baseline: $(od -c "$run/cwd/$name.htc")"
  step "$system: registered $name through the entry dialog; its baseline is on disk"

  press_from_list Tab space
  wait_for 50 logged 'tray tip: zandowa(更新情報無し)' || fail "$system: no icon with the no-news tip"
  wait_for 50 hidden '^Zandowa$' || fail "$system: the main window did not hide"
  started=$(date +%s.%N)
  step "$system: monitoring: the window hid into the tray"

  # The tray icon: while the main window is hidden, the only shown window of
  # its class whose name is empty or the program's, never a caption, and of
  # an icon's size: Wine's balloon is a window of that class without a name.
  tray_icon() {
    local w geo
    for w in $(xdotool search --onlyvisible --classname "$icon_class" 2>/dev/null); do
      case "$(xdotool getwindowname "$w" 2>/dev/null)" in
      '' | pelkin)
        geo=$(xdotool getwindowgeometry --shell "$w" 2>/dev/null) || continue
        [ "$(echo "$geo" | sed -n 's/^WIDTH=//p')" -le 48 ] && [ "$(echo "$geo" | sed -n 's/^HEIGHT=//p')" -le 48 ] &&
          echo "$w" && return 0
        ;;
      esac
    done
    return 1
  }
  wait_for 50 tray_icon || fail "$system: no tray icon window"
  icon=$(tray_icon)
  # Counts the pixels of the colour $2 in the window $1's part of the screen.
  count_colour() {
    local geo x y w h
    geo=$(xdotool getwindowgeometry --shell "$1")
    x=$(echo "$geo" | sed -n 's/^X=//p'); y=$(echo "$geo" | sed -n 's/^Y=//p')
    w=$(echo "$geo" | sed -n 's/^WIDTH=//p'); h=$(echo "$geo" | sed -n 's/^HEIGHT=//p')
    import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null | grep -c " #$2 "
  }
  shows_colour() { [ "$(count_colour "$icon" "$1")" -gt 50 ]; }
  # Wine draws the picture a while after the icon's window shows, on a busy machine seconds.
  wait_for 300 shows_colour 00FFFF || fail "$system: the tray does not show the cyan picture"

  printf 'second\nversion\n' >"$work/site/page.html"
  wait_for $((interval * 10 + 100)) logged 'tray tip: zandowa(更新情報有り)' ||
    fail "$system: no timed pass reported the change"
  took=$(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $started }")
  wait_for 300 shows_colour 00FF00 || fail "$system: the tray does not show the green picture"
  cmp -s <(printf 'second\r\nversion\r\n') "$run/cwd/$name.htc" ||
    fail "$system: the new baseline: $(od -c "$run/cwd/$name.htc")"
  step "$system: the timed pass ${took}s after Start turned the tip to zandowa(更新情報有り) and the icon green"

  wait_for 50 logged 'tray notification: zandowa(更新情報有り)' || fail "$system: the change was not notified"
  logged "tray notification text: $name" || fail "$system: the notification does not name the entry"
  if [ "$system" = linux ]; then
    shows_notification() { [ "$(dunstctl count displayed)" -ge 1 ]; }
    wait_for 50 shows_notification || fail "linux: the notification server shows no notification"
  fi
  step "$system: the change was notified, naming $name"
  if [ -n "$shots" ]; then
    mkdir -p "$shots"
    sleep 2  # drawn: Wine's balloon comes after a moment
    import -window root -crop 560x220+720+0 "$shots/notification.png" || fail "$system: no picture of the notification"
  fi

  # A new shown window of the program's own: a popup menu.
  popups() { xdotool search --onlyvisible --classname "$class" 2>/dev/null | sort; }
  new_popup() { comm -13 <(echo "$before") <(popups) | grep -q .; }
  local before
  # The first row's menu from the keyboard, its 変更点: the difference window
  # shows a removed line on red and an added one on green; Escape closes it.
  diff_from_row_menu() {
    local diff
    main=$(visible '^Zandowa$')
    xdotool windowfocus --sync "$main" mousemove --window "$main" $((40 * scale / 100)) $((250 * scale / 100)) click 1
    sleep .3
    before=$(popups)
    # The click in the empty part took the selection away, as the system's
    # list does; Home alone leaves it so where the row already has the
    # focus, and Space selects the row, as a keyboard user does.
    xdotool key Home space
    sleep .3
    xdotool key shift+F10
    wait_for 50 new_popup || fail "$system: Shift+F10 on the row opened no menu"
    if [ -n "$shots" ]; then
      sleep .5
      import -window root "$shots/row-menu.png" || fail "$system: no picture of the row's menu"
    fi
    xdotool key d
    wait_for 50 visible "^変更点 - $name\$" || fail "$system: the row menu's 変更点 opened no difference window"
    diff=$(visible "^変更点 - $name\$")
    sleep .5  # drawn
    [ "$(count_colour "$diff" FFD7D7)" -gt 50 ] || fail "$system: the difference window shows no removed line"
    [ "$(count_colour "$diff" D2F5D2)" -gt 50 ] || fail "$system: the difference window shows no added line"
    if [ -n "$shots" ]; then import -window "$diff" "$shots/diff.png" || fail "$system: no picture of the difference"; fi
    xdotool windowfocus --sync "$diff" key Escape
    wait_for 50 hidden '^変更点 - ' || fail "$system: Escape did not close the difference window"
    step "$system: the row's menu opened the difference window, which shows the line that went and the one that came"
  }

  # Wine's balloon does not report its click; dunst's does.
  if [ "$system" = linux ]; then
    dunstctl action 0
    wait_for 50 visible '^Zandowa$' || fail "linux: the notification's click did not show the window"
    step "linux: the notification's click showed the window"
    diff_from_row_menu
    # 開始 hides the window into the tray again.
    press_from_list Tab space
    wait_for 50 hidden '^Zandowa$' || fail "linux: 開始 did not hide the window again"
  fi

  if [ -n "$shots" ]; then
    # The tray's strip at the top right, the icon in it.
    import -window root -crop 160x34+1120+0 "$shots/tray.png" || fail "$system: no picture of the tray"
    before=$(popups)
    sleep .6
    xdotool mousemove --window "$icon" 8 8 click 3
    wait_for 50 new_popup || fail "$system: no menu after a right click on the icon"
    sleep .5  # drawn
    local menu_w=$((360 * scale / 100)) menu_h=$((140 * scale / 100))
    import -window root -crop "${menu_w}x${menu_h}+$((1280 - menu_w))+0" "$shots/tray-menu.png" ||
      fail "$system: no picture of the menu"
    xdotool key Escape
    wait_for 50 eval '! new_popup' || fail "$system: Escape did not close the icon's menu"
    step "$system: pictures of the tray and of the icon's menu in $shots"
  fi

  # The icon's window, looked up again: the icon leaves the tray while a
  # dialog of its menu is open and comes back as a new window, which takes
  # clicks once its green picture shows (Wine draws it a while later).
  find_icon() {
    wait_for 50 tray_icon || fail "$system: no tray icon window"
    icon=$(tray_icon)
    wait_for 300 shows_colour 00FF00 || fail "$system: the tray does not show the green picture"
  }
  # A double click on the icon (clicks closer than 0.4 s merge) shows the window.
  show_from_tray() {
    find_icon
    sleep .6
    xdotool mousemove --window "$icon" 8 8 click --repeat 2 --delay 80 1
    wait_for 50 visible '^Zandowa$' || fail "$system: the double click did not show the window"
    step "$system: the window is back from the tray"
  }

  # The icon's コンフィグ, by keyboard as a user goes: the interval (the edit
  # has the focus) down to the shortest the program takes, Tab to each check
  # box in turn and Space, Return for OK.
  local config
  find_icon
  before=$(popups)
  sleep .6
  xdotool mousemove --window "$icon" 8 8 click 3
  wait_for 50 new_popup || fail "$system: no menu after a right click on the icon"
  xdotool key c
  wait_for 50 visible '^コンフィグ$' || fail "$system: the icon menu's コンフィグ opened no dialog"
  config=$(visible '^コンフィグ$')
  xdotool windowfocus --sync "$config"
  sleep .3
  xdotool key --delay 30 Home shift+End BackSpace 1 Tab space Tab space
  if [ -n "$shots" ]; then
    sleep .5  # drawn
    import -window "$config" "$shots/config.png" || fail "$system: no picture of the config dialog"
  fi
  xdotool key Return
  wait_for 50 hidden '^コンフィグ$' || fail "$system: Return did not close the config dialog"
  # What the store holds under the program's key: the Linux program's .reg
  # file, Wine's registry (HKEY_CLASSES_ROOT's user part).
  holds() {
    case $system in
    linux) tr -d '\r' <"$run/config/zandowa/registry.reg" | grep -qxF "\"$1\"=dword:$(printf %08x "$2")" ;;
    wine)
      wine reg query 'HKCU\Software\Classes\Zandowa\config' /v "$1" 2>/dev/null | tr -d '\r' |
        grep -Eq "^ +$1 +REG_DWORD +0x$(printf %x "$2")\$"
      ;;
    esac
  }
  all_held() { holds sec 1 && holds text 1 && holds digits 1; }
  wait_for 50 all_held || fail "$system: the store after OK does not hold sec=1 text=1 digits=1"
  step "$system: the config dialog's OK stored the interval 1 and both comparison rules on: sec=1 text=1 digits=1"

  show_from_tray
  if [ "$system" = wine ]; then diff_from_row_menu; fi

  # counter.html differs at every fetch, in its token and its numbers only:
  # through the timed passes its baseline stays the first fetch, no .old
  # comes and nothing is notified, which is what 未更新 in its row means,
  # while the last fetch is on disk beside it, different in bytes. Then its
  # text changes on the server: the next pass finds the change, names it
  # alone in a notification, and keeps the first fetch as the previous version.
  register counter "$counter_url"
  cp "$run/cwd/counter.htc" "$run/counter.first"
  press_from_list Tab space
  wait_for 50 hidden '^Zandowa$' || fail "$system: 開始 did not hide the window again"
  notifications() { tr -d '\r' <"$run/pelkin.log" | grep -c '^tray notification: '; }
  local notified fetched
  notified=$(notifications)
  fetched=$(counter_fetches)
  # The fourth fetch begins once the third pass has compared.
  passes_ran() { [ "$(counter_fetches)" -ge $((fetched + 4)) ]; }
  wait_for 150 passes_ran || fail "$system: no three timed passes fetched counter.html"
  cmp -s "$run/counter.first" "$run/cwd/counter.htc" || fail "$system: a pass took the noise for a change"
  [ ! -e "$run/cwd/counter.old" ] || fail "$system: a pass kept a previous version of counter"
  ! cmp -s "$run/counter.first" "$run/cwd/counter.dat" || fail "$system: counter.html came twice the same"
  [ "$(notifications)" = "$notified" ] || fail "$system: a pass notified a change: $(tail -3 "$run/pelkin.log")"
  step "$system: counter stayed 未更新 through $(($(counter_fetches) - fetched - 1)) timed passes of new tokens and numbers"

  printf '明日は臨時休業します。\n' >"$work/site/counter.txt"
  wait_for 50 logged 'tray notification text: counter' || fail "$system: no pass notified the edit of counter's text"
  wait_for 50 test -e "$run/cwd/counter.old" || fail "$system: no previous version of counter"
  cmp -s "$run/counter.first" "$run/cwd/counter.old" || fail "$system: the previous version is not the first fetch"
  grep -q '明日は臨時休業します。' "$run/cwd/counter.htc" || fail "$system: the baseline is not the edited page"
  step "$system: the edit of counter's text turned it 更新有り at the next pass, notified alone"
  show_from_tray

  main=$(visible '^Zandowa$')
  xdotool windowfocus --sync "$main" key Escape
  expect_end "$pelkin_pid" "$system: the program did not end on Escape"
  step "$system: Escape ended the program"

  # A record an entry: header word, URL and name in 1024-byte fields, updated flag 1.
  list_file "$url" "$name" 1 "$counter_url" counter 1 >"$work/expected.dat"
  cmp "$work/expected.dat" "$run/cwd/pelkin.dat" || fail "$system: the list file"
  step "$system: the list file holds the entries byte for byte"
}

if [ -z "$wine_prefix" ]; then
  drive linux "$pelkin" "${PELKIN_E2E_SHOTS:-}"
else
  drive wine "$pelkin" "${PELKIN_E2E_SHOTS:-}"
  if [ -n "$host_pelkin" ]; then
    drive linux "$host_pelkin"
    cmp "$work/wine/cwd/pelkin.dat" "$work/linux/cwd/pelkin.dat" || fail "the two systems' list files differ"
    step "the Linux program's list file is the Windows program's, byte for byte"
  else
    echo "no Linux program given: the comparison of the two list files is skipped"
  fi
fi
echo "PASS"
