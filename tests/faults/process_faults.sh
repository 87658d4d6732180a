#!/usr/bin/env bash
# The program as a process, on an X display (Xvfb) with trayer as the
# notification area: SIGTERM while the window is hidden in the tray saves the
# list; two copies in one folder never leave a damaged list file, and the copy
# that exits last decides it. The program's path is the first argument.
# Skips (77) when xvfb-run, trayer or xdotool is missing.
set -u
program=$(realpath "$1")
if [ -z "${FAULTS_DISPLAY:-}" ]; then
  for tool in xvfb-run trayer xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
  done
  # A display number of its own, away from other tests that start Xvfb at
  # the same moment from the usual first number.
  FAULTS_DISPLAY=1 exec xvfb-run -a -n $((200 + $$ % 500)) -s "-screen 0 1280x800x24" "$0" "$@"
fi

. "$(dirname "$(realpath "$0")")/../e2e/lib.sh"
# Every check is made, and the failures counted at the end.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

top=$(mktemp -d "${TMPDIR:-/tmp}/zandowa-process-XXXXXX")
cleanup() {
  local running
  running=$(jobs -p)
  if [ -n "$running" ]; then
    kill -KILL $running 2>/dev/null
    wait $running 2>/dev/null
  fi
  rm -rf "$top"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$top/config
export QT_QPA_PLATFORM=xcb

# One record of the list file: header word, URL and name fields of 1024
# bytes each, the updated flag.
record() {
  printf '\x5c\xc9\x41\x00'
  printf '%s' "$1"; head -c $((1024 - ${#1})) /dev/zero
  printf '%s' "$2"; head -c $((1024 - ${#2})) /dev/zero
  printf '\x00\x00\x00\x00'
}

window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Zandowa$' 2>/dev/null | head -1; }
has_window() { [ -n "$(window_of "$1")" ]; }
has_no_window() { [ -z "$(window_of "$1")" ]; }

started=
start_copy() {  # folder; sets $started once the window is up (the list is loaded then)
  (cd "$1" && exec "$program" >>"$top/program.log" 2>&1) &
  started=$!
  wait_for 200 has_window "$started" || fail "copy $started in $1 showed no window"
}

# Waits for a copy to end, killing it after 20 s; its exit code must be 0.
has_ended() { [ ! -e "/proc/$1" ] || grep -q '^State:[[:space:]]*Z' "/proc/$1/status" 2>/dev/null; }
reap_copy() {
  wait_for 200 has_ended "$1" || { fail "copy $1 did not end"; kill -KILL "$1"; }
  wait "$1"
  local code=$?
  [ "$code" -eq 0 ] || fail "copy $1 ended with $code"
}

stop_copy() {
  kill -TERM "$1"
  reap_copy "$1"
}

start_trayer

# --- SIGTERM while the window is hidden in the tray saves the list.
dir=$top/tray; mkdir -p "$dir"
record "http://127.0.0.1:1/" "one" >"$dir/list"
cp "$dir/list" "$dir/pelkin.dat"
start_copy "$dir"; pid=$started
win=$(window_of "$pid")
# The focus starts on the Start button; Space presses it and the window goes
# into the tray (it hides only once its icon is there).
xdotool windowfocus --sync "$win"
sleep .5
xdotool key space
wait_for 200 has_no_window "$pid" || fail "Start did not hide the window into the tray"
rm "$dir/pelkin.dat"  # so that only the exit can bring it back
stop_copy "$pid"
cmp -s "$dir/list" "$dir/pelkin.dat" || fail "SIGTERM in the tray did not save the list"

# --- Two copies in one folder: each saves its own list at its exit.
dir=$top/two; mkdir -p "$dir"
record "http://127.0.0.1:1/" "first" >"$dir/first"
{ record "http://127.0.0.1:1/" "second"; record "http://127.0.0.1:2/" "third"; } >"$dir/second"
cp "$dir/first" "$dir/pelkin.dat"
start_copy "$dir"; a=$started
cp "$dir/second" "$dir/pelkin.dat"
start_copy "$dir"; b=$started
stop_copy "$a"
cmp -s "$dir/first" "$dir/pelkin.dat" || fail "the first copy's exit did not leave its list"
stop_copy "$b"
cmp -s "$dir/second" "$dir/pelkin.dat" || fail "the copy that exited last did not decide the list"

# Both ending at the same moment: the list file is one copy's list, whole.
for round in 1 2 3 4 5; do
  cp "$dir/first" "$dir/pelkin.dat"
  start_copy "$dir"; a=$started
  cp "$dir/second" "$dir/pelkin.dat"
  start_copy "$dir"; b=$started
  kill -TERM "$a" "$b"
  reap_copy "$a"
  reap_copy "$b"
  if ! cmp -s "$dir/first" "$dir/pelkin.dat" && ! cmp -s "$dir/second" "$dir/pelkin.dat"; then
    fail "round $round: the list file is neither copy's list ($(stat -c %s "$dir/pelkin.dat") bytes)"
  fi
  leftovers=$(ls "$dir" | grep -v -x -e first -e second -e pelkin.dat)
  [ -z "$leftovers" ] || fail "round $round left: $leftovers"
done

if [ "$failures" -ne 0 ]; then
  echo "--- program output"; cat "$top/program.log"
  exit 1
fi
echo "process faults: all passed"
