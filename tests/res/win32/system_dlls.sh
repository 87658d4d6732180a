#!/usr/bin/env bash
# system_dlls.sh OBJDUMP PROGRAM...: fails when a Windows program imports a
# DLL that is not part of the system (Windows has Normaliz.dll, the IDNA
# conversion, since Vista), such as the compiler's run time
# (libstdc++, libgcc, libwinpthread), which would have to lie beside it.
set -euo pipefail
objdump=${1:?usage: system_dlls.sh OBJDUMP PROGRAM...}
shift
[ $# -gt 0 ] || { echo "no program given" >&2; exit 2; }
system='^(kernel32|user32|gdi32|shell32|comctl32|comdlg32|advapi32|wininet|ws2_32|version|ole32|oleaut32|shlwapi|normaliz|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
status=0
for program in "$@"; do
  dlls=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
  if [ -z "$dlls" ]; then
    echo "$program: no imports found" >&2
    status=1
  fi
  while read -r dll; do
    [ -n "$dll" ] || continue
    if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -Eq "$system"; then
      echo "$program imports $dll, which is not a system DLL" >&2
      status=1
    fi
  done <<<"$dlls"
  echo "$program: $(echo $dlls)"
done
exit $status
