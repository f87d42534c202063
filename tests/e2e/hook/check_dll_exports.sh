#!/usr/bin/env bash
# Checks the built KESTR.DLL with the toolchain's object dump: exactly two
# exports, ordinals 1 and 2, no export names; only KERNEL32 and USER32
# imported (no C++ runtime or libgcc DLL); under 32 KiB.
set -euo pipefail
dll=${1:?path of KESTR.DLL}
dump=$(x86_64-w64-mingw32-objdump -p "$dll")
fail=0
check() { if eval "$2"; then echo "PASS: $1"; else echo "FAIL: $1"; fail=1; fi; }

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
exit $fail
