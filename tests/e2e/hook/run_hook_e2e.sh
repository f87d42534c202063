#!/usr/bin/env bash
# Lays KESTR.DLL into the session prefix's Windows directory and runs the
# hook's end-to-end program there. Usage: run_hook_e2e.sh KESTR.DLL BIN_DIR
set -euo pipefail
dll=$1; bin=$2
windir="$WINEPREFIX/drive_c/windows"
cp "$dll" "$windir/KESTR.DLL"
rm -f "$windir/RVX.KBL"
cd "$bin"
status=0
timeout 500 wine ./hook_e2e.exe || status=$?
rm -f "$windir/RVX.KBL"
exit $status
