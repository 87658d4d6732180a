#!/usr/bin/env bash
# Runs a test program (after the emulator that runs it, for the Windows
# build) with file systems of its own, named in its environment:
#   ZANDOWA_SMALL_DISK  a tmpfs of 1 MiB that the test may fill
#   ZANDOWA_RW_FOLDER   a folder on the ordinary file system...
#   ZANDOWA_RO_FOLDER   ...and the same folder bind-mounted read-only,
#                       which stops root as well
# Mounting needs root (or the right to mount): where it is refused,
# ZANDOWA_MOUNTS_REFUSED says why and the tests that need the mounts skip.
# Listing the tests mounts nothing.
#   usage: with-mounts.sh <seconds> <program> [arguments]
# The program gets the seconds given and no more, so that this script, not
# CTest's time-out (which kills it), unmounts. What a killed run left behind
# goes at the next run.
set -uo pipefail
limit=${1:?usage: with-mounts.sh <seconds> <program> [arguments]}
shift
for arg; do
  [ "$arg" = --gtest_list_tests ] && exec "$@"
done

root=${TMPDIR:-/tmp}
for stale in "$root"/zandowa-mounts-*; do
  [ -d "$stale" ] || continue
  kill -0 "${stale##*-}" 2>/dev/null && continue
  umount -l "$stale/ro" "$stale/disk" 2>/dev/null
  rm -rf "$stale"
done

base=$root/zandowa-mounts-$$
unmount() {
  # Lazily where something still holds a file there: the mount leaves the
  # table now, its file system when the last holder lets go.
  for mount in "$base/ro" "$base/disk"; do
    mountpoint -q "$mount" && { umount "$mount" 2>/dev/null || umount -l "$mount"; }
  done
  rm -rf "$base"
}
trap unmount EXIT
trap 'exit 143' TERM INT HUP
mkdir -p "$base/disk" "$base/rw" "$base/ro"
if refusal=$(mount -t tmpfs -o size=1m,mode=0755 zandowa-test "$base/disk" 2>&1) &&
  refusal=$(mount --bind "$base/rw" "$base/ro" 2>&1) &&
  refusal=$(mount -o remount,bind,ro "$base/ro" 2>&1); then
  export ZANDOWA_SMALL_DISK=$base/disk ZANDOWA_RW_FOLDER=$base/rw ZANDOWA_RO_FOLDER=$base/ro
else
  export ZANDOWA_MOUNTS_REFUSED="mounting was refused: ${refusal:-no reason given}"
fi
timeout -k 5 "$limit" "$@"
