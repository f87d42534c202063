#!/usr/bin/env bash
# Runs every benchmark: the native Google Benchmark programs, then the Wine
# message-pump comparison of the hook library and the start-up of
# KESTROVA.EXE against a minimal tray program (tests/e2e/shell/startup_bench.sh,
# a session of its own). Figures go to the terminal and to
# build/bench-results.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench-results.txt
: >"$out"
for b in build/native/bench/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")" | tee -a "$out"
  "$b" --benchmark_min_time=0.2 2>&1 | tee -a "$out"
done

state="$PWD/build/win64/e2e/bench-session"
bash scripts/wine/e2e-session.sh start "$state"
trap 'bash scripts/wine/e2e-session.sh stop "$state"' EXIT
echo "== hook_pump_bench (Wine)" | tee -a "$out"
bash scripts/wine/e2e-exec.sh "$state" bash -c \
  "cd build/win64/e2e/hook && wine ./hook_pump_bench.exe 'Z:$(pwd -P | sed 's#/#\\\\#g')\\build\\win64\\bin\\KESTR.DLL'" \
  2>&1 | tee -a "$out"
bash scripts/wine/e2e-session.sh stop "$state"
trap - EXIT
echo "== start-up to the notification icon (Wine): KESTROVA.EXE against a minimal tray program" | tee -a "$out"
bash tests/e2e/shell/startup_bench.sh build/win64 21 2>&1 | tee -a "$out"
