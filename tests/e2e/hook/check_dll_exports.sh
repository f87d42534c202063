#!/usr/bin/env bash
# Checks the built KESTR.DLL: the hook library's own checks with the 64-bit
# toolchain's object dump (hooklib/win32/check_hook_dll.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec bash "$here/../../../hooklib/win32/check_hook_dll.sh" "${1:?path of KESTR.DLL}" x86_64-w64-mingw32-objdump
