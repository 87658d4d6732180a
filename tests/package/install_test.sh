#!/usr/bin/env bash
# The Debian package as a user meets it: installed with apt-get on this
# machine, its files where the desktop looks for them, the program started
# as the desktop's menu entry starts it, under Xvfb with a tray host (trayer),
# its window seen and closed with Escape, which saves the list in the data
# folder; then the package is removed again.
#
# Argument: the package file. Needs root (or sudo) for apt-get; leaves an
# installed pelkin alone and says so instead of replacing it. The program
# runs on a display of xvfb-run's choosing, or on a fresh Xvfb on the
# display PELKIN_TEST_DISPLAY (":N") names.
set -u
# shellcheck source=tests/e2e/lib.sh
. "$(dirname "$0")/../e2e/lib.sh"
under_xvfb_run PELKIN_TEST_DISPLAY xvfb-run "$@"
deb=$(realpath "$1")
make_work pelkin-package
installed=
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

clean_up_more() {
  if [ -n "$installed" ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q -o DPkg::Lock::Timeout=600 pelkin >/dev/null ||
      echo "FAIL: could not remove the package"
  fi
}
report_failure() { show_log "program's log" "$work/pelkin.log"; }

if dpkg-query -W -f='${Status}' pelkin 2>/dev/null | grep -q "install ok installed"; then
  echo "pelkin is installed on this machine already; the package test leaves it alone: skipped"
  exit 0
fi

# Dependencies come from the machine's sources; recommended packages are not
# pulled in for a test.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=600 \
  "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get could not install $deb"; }
installed=1
step "installed $(dpkg-query -W -f='${Package} ${Version}' pelkin)"

for f in /usr/bin/pelkin /usr/bin/pelkin-launcher /usr/share/applications/pelkin.desktop \
  /usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/pelkin.png \
  /usr/share/metainfo/org.zandowa.pelkin.metainfo.xml /usr/share/doc/pelkin/copyright; do
  [ -s "$f" ] || fail "$f is missing"
done
step "the program, launcher, desktop entry, icons and metadata are in place"
# Slim systems tell dpkg to leave manual pages out.
if [ -e /usr/share/man/man1/pelkin.1.gz ]; then
  for page in pelkin pelkin-launcher; do
    man "$page" 2>/dev/null | grep -q "watch web pages" || fail "man $page does not show pelkin(1)"
  done
  step "man pelkin and man pelkin-launcher show the manual page"
else
  dpkg-deb -c "$deb" | grep -q "/usr/share/man/man1/pelkin.1.gz" || fail "the package has no manual page"
  step "dpkg leaves manual pages out on this machine; the package holds pelkin(1)"
fi

# The command of the menu entry, as the desktop runs it.
exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/pelkin.desktop)
[ -n "$exec_line" ] || fail "the desktop entry has no Exec line"

if [ "$PELKIN_TEST_DISPLAY" != xvfb-run ]; then
  start_xvfb "$PELKIN_TEST_DISPLAY"
fi
wait_for 100 xdpyinfo || fail "no X display on $DISPLAY"
start_trayer

mkdir -p "$work/home"
(cd "$work/home" && exec env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" XAUTHORITY="${XAUTHORITY:-}" HOME="$work/home" \
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" \
  sh -c "exec $exec_line" >"$work/pelkin.log" 2>&1) &
pelkin_pid=$!
started $pelkin_pid
wait_for 150 visible '^Zandowa$' || fail "the installed program shows no window"
main=$(visible '^Zandowa$')
step "the installed program shows its window ($exec_line)"
[ "$(readlink "/proc/$pelkin_pid/cwd")" = "$work/home/data/zandowa" ] || fail "it does not run in its data folder"

xdotool windowfocus --sync "$main" key Escape
expect_end "$pelkin_pid" "the program did not end on Escape"
[ -e "$work/home/data/zandowa/pelkin.dat" ] || fail "no list file in the data folder"
step "Escape ended it, and its list file is in its data folder"

DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -q -o DPkg::Lock::Timeout=600 pelkin >/dev/null ||
  fail "apt-get could not remove the package"
installed=
[ -e /usr/bin/pelkin ] && fail "/usr/bin/pelkin is still there after removal"
step "removed again"
echo "PASS"
