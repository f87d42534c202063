#!/usr/bin/env bash
# Checks that a KESTROVA.EXE holds no private test channel: neither the old
# probe's window message name nor its short form, as narrow or as UTF-16
# text. The suite reads the program through its accessibility interface.
#   check_no_probe.sh KESTROVA.EXE
set -euo pipefail
exe=${1:?path of KESTROVA.EXE}
[ -s "$exe" ] || { echo "check_no_probe: no file $exe" >&2; exit 1; }
found=0
for name in "Kestrova.ShellProbe" "ShellProbe"; do
  narrow=$(grep -c -a -F -- "$name" "$exe" || true)
  wide=$(LC_ALL=C grep -c -a -P -- "$(printf '%s' "$name" | sed 's/./&\\x00/g')" "$exe" || true)
  if [ "$narrow" != 0 ] || [ "$wide" != 0 ]; then
    echo "check_no_probe: $exe holds \"$name\" ($narrow narrow, $wide UTF-16)" >&2
    found=1
  fi
done
[ "$found" -eq 0 ] && echo "check_no_probe: $exe holds no probe message name"
exit "$found"
