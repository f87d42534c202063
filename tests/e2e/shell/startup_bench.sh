#!/usr/bin/env bash
# Start-up speed of KESTROVA.EXE under Wine: milliseconds from process start
# until its notification icon is added and its window hidden behind it (and
# the program answers), against the smallest Win32 program that does the
# same (shell_minimal_tray.exe), alternating in one session with one
# wineserver, two warm-up rounds of each not counted, and the ratio of the
# medians. Not part of the test suite: a benchmark (`make bench` runs it).
#   startup_bench.sh [BUILD_DIR] [ROUNDS]     (default build/win64, 21 rounds)
set -euo pipefail
cd "$(dirname "$0")/../../.."
repo=$PWD
build=${1:-build/win64}
rounds=${2:-21}
state="$repo/$build/e2e/startup-bench"
bash scripts/wine/e2e-session.sh start "$state"
trap 'bash scripts/wine/e2e-session.sh stop "$state"' EXIT
bash scripts/wine/e2e-exec.sh "$state" bash -c '
  set -euo pipefail
  repo=$1; build=$2; rounds=$3
  progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
  bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --dll "$repo/$build/bin/KESTR.DLL" \
    --exe "$repo/$build/bin/KESTROVA.EXE" >/dev/null
  mkdir -p "$WINEPREFIX/drive_c/minimal"
  cp "$repo/$build/e2e/shell/shell_minimal_tray.exe" "$WINEPREFIX/drive_c/minimal/"
  cd "$repo/$build/e2e/shell"
  # A window kept open throughout keeps the desktop process (explorer.exe,
  # the notification area) running, as on a real desktop: without it every
  # start would also wait for that process to start again.
  # The session'"'"'s stop ends it.
  wine ./shell_driver.exe start-target shell_typing_target.exe StartupBenchKeeper >/dev/null
  wine ./shell_driver.exe startup-time "C:\\Program Files\\Kestrova\\KESTROVA.EXE" \
    "C:\\minimal\\shell_minimal_tray.exe" "$rounds" | tr -d "\r"
' _ "$repo" "$build" "$rounds"
