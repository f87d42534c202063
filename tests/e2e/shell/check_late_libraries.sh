#!/usr/bin/env bash
# Checks that KESTROVA.EXE imports none of the system libraries that only
# some screens need: the file dialogs (comdlg32, which brings the common
# controls and the print spooler), accessibility (oleacc, oleaut32), the
# common controls and the print spooler themselves. The program loads them
# by their full path at their first use; an import would load them (and
# what they import) at every start.
#   check_late_libraries.sh KESTROVA.EXE [OBJDUMP]
set -euo pipefail
exe=${1:?path of KESTROVA.EXE}
objdump=${2:-x86_64-w64-mingw32-objdump}
[ -s "$exe" ] || { echo "check_late_libraries: no file $exe" >&2; exit 1; }
imports=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || { echo "check_late_libraries: no import table read from $exe" >&2; exit 1; }
found=0
for late in comdlg32.dll oleacc.dll oleaut32.dll comctl32.dll winspool.drv compstui.dll; do
  if grep -qx "$late" <<<"$imports"; then
    echo "check_late_libraries: $exe imports $late, which start-up does not need" >&2
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "check_late_libraries: imports $(tr '\n' ' ' <<<"$imports")"
exit "$found"
