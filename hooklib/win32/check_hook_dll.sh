#!/usr/bin/env bash
# Checks a built hook library (KESTR.DLL or KESTR32.DLL) with the toolchain's
# object dump: an entry point (the library's attach and detach run, so
# releasing it removes the hook); exactly two exports, ordinals 1 and 2, no
# export names; only KERNEL32 and USER32 imported (no C or C++ runtime DLL);
# under 32 KiB.
#   check_hook_dll.sh [--remove-on-failure] DLL OBJDUMP
# With --remove-on-failure a library that fails is deleted, so a build that
# runs this after linking stops and leaves nothing to ship.
set -euo pipefail
remove=0
if [ "${1:-}" = "--remove-on-failure" ]; then remove=1; shift; fi
dll=${1:?path of the hook library}
objdump=${2:?objdump of the toolchain that built it}
dump=$("$objdump" -p "$dll")
fail=0
check() { if eval "$2"; then echo "PASS: $1"; else echo "FAIL: $1"; fail=1; fi; }

entry=$(awk '/^AddressOfEntryPoint/ {print $2}' <<<"$dump")
check "entry point set (got ${entry:-none})" '[ -n "$entry" ] && [ $((16#$entry)) -ne 0 ]'

imports=$(grep 'DLL Name:' <<<"$dump" | awk '{print toupper($3)}' | sort | tr '\n' ' ')
check "imports only KERNEL32 and USER32 (got: $imports)" '[ "$imports" = "KERNEL32.DLL USER32.DLL " ]'

eat=$(sed -n '/Export Address Table -- Ordinal Base/,/^$/p' <<<"$dump")
ordinals=$(grep -o 'base\[ *[0-9]*\]' <<<"$eat" | grep -o '[0-9]*' | tr '\n' ' ')
check "exports ordinals 1 and 2 (got: $ordinals)" '[ "$ordinals" = "1 2 " ]'
check "ordinal base is 1" 'grep -q "Ordinal Base 1" <<<"$eat"'

names=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -c '^[[:space:]]*\[ *[0-9]' || true)
check "no exported names (got $names)" '[ "$names" = "0" ]'

size=$(stat -c %s "$dll")
check "smaller than 32 KiB (got $size bytes)" '[ "$size" -lt 32768 ]'
if [ $fail -ne 0 ] && [ $remove -eq 1 ]; then
  echo "removing $dll: it fails the hook library's checks" >&2
  rm -f "$dll"
fi
exit $fail
