#!/usr/bin/env bash
# KESTROVA.EXE killed while another program types translated, under Wine,
# where a killed program's message hook stays in force:
#   the running program and new ones type plain at once; a restarted program
#   translates once (its hook and the orphan are chained); its "&UnLoad" ends
#   translation everywhere, "&Load" brings it back once, and its exit ends it.
# The layout: see program_typing_steps.sh.
#   run_orphan_e2e.sh KESTROVA.EXE KESTR.DLL HOOK_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; shellbin=${4:?shell bin}; repo=${5:?repo}
E2E_NAME=orphan-e2e
TARGETS="Running Fresh Later"
source "$(dirname "$0")/program_typing_steps.sh"

provision_demo "$exe" "$dll" --default "Symbol Demo"
typ layout || fail_now "layout: $OUT"

start_hidden
start_target Running
typed Running
check "the program translates a running target" "$OUT" "$once"

# --- killed ------------------------------------------------------------------
kill -9 "$kestrova_pid"
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
must wait-gone 10
# Plain within two seconds: the first key-down after the kill finds it gone.
end=$((SECONDS + 2))
while typed Running; [ "$OUT" != "$plain" ] && (( SECONDS < end )); do sleep 0.2; done
check "after the kill the running target types plain" "$OUT" "$plain"
start_target Fresh
typed Fresh
check "after the kill a new program types plain" "$OUT" "$plain"
typ stop Fresh

# --- restarted ---------------------------------------------------------------
start_hidden
typed Running
check "a restarted program translates the running target once" "$OUT" "$once"
start_target Later
typed Later
check "a restarted program translates a new target once" "$OUT" "$once"

must show
must click-row 6
must wait-hidden 10
typed Running
check "after UnLoad the running target types plain" "$OUT" "$plain"
start_target Fresh
typed Fresh
check "after UnLoad a new program types plain" "$OUT" "$plain"
typ stop Fresh

must show
must click-row 5
must wait-hidden 10
typed Running
check "after Load the running target is translated once again" "$OUT" "$once"

must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
typed Running
check "after exit the running target types plain" "$OUT" "$plain"
typed Later
check "after exit the other target types plain" "$OUT" "$plain"

stop_all
log "$failures failed"
[ "$failures" -eq 0 ]
