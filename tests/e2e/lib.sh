# shellcheck shell=bash
# The start-up of the tests that run on an X display, sourced by them (and by
# scripts/run and scripts/bench for the tray host): the display (xvfb-run's
# or a fresh Xvfb), the tray host trayer, a folder of the test's own, the
# processes the test started, stopped at its end, and the steps' words. A sourcing script may define report_failure, to show its logs
# when a step fails, and clean_up_more, to undo what it did besides starting
# processes; both run before the test's folder goes.

# The test's folder and the processes started in it, the last one first to go.
work=
pids=()

step() { echo "ok: $*"; }

fail() {
  echo "FAIL: $*"
  if declare -F report_failure >/dev/null; then report_failure; fi
  exit 1
}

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

# Skips the test (77) when a tool it needs is missing.
need() {
  local tool
  for tool; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: skipped"; exit 77; }
  done
}

# Runs the sourcing script again under xvfb-run, on a display of its
# choosing, with the variable $1 set to $2 so that the second run goes on;
# returns at once when that variable is set already. Further arguments are
# the script's own.
under_xvfb_run() {
  local var=$1 value=$2
  shift 2
  [ -n "${!var:-}" ] && return 0
  need xvfb-run
  exec env "$var=$value" xvfb-run -a -s "-screen 0 1280x800x24" "$0" "$@"
}

started() { pids+=("$@"); }

stop_started() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null && wait "${pids[i]}" 2>/dev/null
  done
  pids=()
}

# The test's folder, named after $1.
make_work() { work=$(realpath "$(mktemp -d "${TMPDIR:-/tmp}/$1-XXXXXX")"); }

end_test() {
  stop_started
  if declare -F clean_up_more >/dev/null; then clean_up_more; fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap end_test EXIT

# A fresh Xvfb on display $1 (N or :N) for the rest of the test.
start_xvfb() {
  local n=${1#:}
  [ -e "/tmp/.X$n-lock" ] && fail "display :$n is taken"
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  started $!
  export DISPLAY=":$n"
  wait_for 100 xdpyinfo || fail "Xvfb did not start on :$n"
}

# The notification area of the XEmbed kind, at the top right, as wide as its
# icons; $panel is its window once it shows.
panel=
# The panel is TRAYER_HEIGHT pixels high (32 unless set); trayer_pid is its
# process.
start_trayer() {
  local attempt log
  log=$(mktemp "${TMPDIR:-/tmp}/trayer-XXXXXX")
  # Once in a long run trayer showed no panel at all: a second one is given
  # the same time before the test gives up, and what trayer said is shown.
  for attempt in 1 2; do
    trayer --edge top --align right --widthtype request --height "${TRAYER_HEIGHT:-32}" >>"$log" 2>&1 &
    trayer_pid=$!
    started $trayer_pid
    # A busy machine (Wine starting beside it) may take seconds.
    if wait_for 300 xdotool search --onlyvisible --classname panel; then
      panel=$(xdotool search --onlyvisible --classname panel | head -1)
      rm -f "$log"
      return 0
    fi
    echo "trayer showed no panel (attempt $attempt)"
    kill "$trayer_pid" 2>/dev/null && wait "$trayer_pid" 2>/dev/null
  done
  sed 's/^/trayer: /' "$log"
  rm -f "$log"
  fail "trayer did not come up"
}

# A session bus of the test's own at $work/bus, exported as the session's,
# that may start only the services copied into $work/services (none unless
# the test puts some there first): a notification server runs only when the
# test starts one. Anyone may listen in (dbus-monitor).
start_session_bus() {
  mkdir -p "$work/services"
  cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$work/bus</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$work/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$work/bus.conf" --nofork >/dev/null 2>"$work/bus.log" &
  started $!
  wait_for 100 test -S "$work/bus" || fail "the session bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
}

# Settings of dunst's in $work/dunstrc: notifications stay until closed,
# and its menu of actions is a picker that chooses the one labelled 変更点.
write_dunstrc() {
  cat >"$work/pick.sh" <<'PICK'
#!/bin/sh
grep -m1 '変更点'
PICK
  chmod +x "$work/pick.sh"
  cat >"$work/dunstrc" <<RC
[global]
    stack_duplicates = false
    markup = full
    dmenu = $work/pick.sh
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
RC
}

# A picture of the whole screen next to the test's folder, to see a failure.
save_screen() {
  local shot="${TMPDIR:-/tmp}/$1-fail.png"
  import -window root "$shot" 2>/dev/null && echo "screenshot: $shot"
}

# A log's last lines ($3, or all of it), under a title, when there is one.
show_log() {
  [ -s "$2" ] || return 0
  echo "--- $1:"
  if [ -n "${3:-}" ]; then tail -n "$3" "$2"; else cat "$2"; fi
}

# The id of a shown window with that name (a regular expression).
visible() {
  local w
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$w" ] && echo "$w"
}
hidden() { ! visible "$1" >/dev/null; }

# Waits up to 10 s for the process $1 to end, fails with $2 when it does
# not and when it ended with another exit code than 0.
expect_end() {
  local _
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || break; sleep .1; done
  kill -0 "$1" 2>/dev/null && fail "$2"
  wait "$1" || fail "the program's exit code: $?"
}

# The settings store of the Linux program in the folder $1, holding the check
# interval $2 in seconds.
store_interval() {
  mkdir -p "$1/zandowa"
  printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CLASSES_ROOT\\Zandowa]\n\n[HKEY_CLASSES_ROOT\\Zandowa\\config]\n"sec"=dword:%08x\n' \
    "$2" >"$1/zandowa/registry.reg"
}

# The list file's bytes for its entries, three arguments each: the URL, the
# name and the updated flag. A record is the header word, the URL and the
# name in code page 932 in fields of 1024 bytes, and the flag.
list_file() {
  python3 - "$@" <<'EOF'
import sys
def field(text):
    b = text.encode("cp932")
    return b + b"\0" * (1024 - len(b))
args = sys.argv[1:]
for i in range(0, len(args), 3):
    url, name, flag = args[i], args[i + 1], int(args[i + 2])
    sys.stdout.buffer.write(b"\x5c\xc9\x41\x00" + field(url) + field(name) + flag.to_bytes(4, "little"))
EOF
}
