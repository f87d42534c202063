#!/usr/bin/env bash
# Runs the platform probe inside the Wine session and shows its findings.
#   run_probe.sh PLATFORM_PROBE.EXE
set -uo pipefail
probe=${1:?probe}
here="$WINEPREFIX/drive_c/platformprobe"
rm -rf "$here" && mkdir -p "$here"
cp "$probe" "$here/platform_probe.exe"
cd "$here" || exit 1
timeout 60 wine platform_probe.exe | tr -d '\r'
status=${PIPESTATUS[0]}
[ "$status" -eq 0 ] || { echo "platform probe: $status check(s) failed" >&2; exit 1; }
