#!/usr/bin/env bash
# The program's management of its 32-bit side, under ordinary (64-bit) Wine,
# with the 64-bit build of the same host source standing in for
# KESTRHOST32.EXE (it installs KESTR.DLL; KESTR32.DLL is only checked for).
#   start-up starts the host; the host's hook and the program's are chained
#   and a target types translated once; "&UnLoad" ends the host; "&Load"
#   starts it; "&Load" again starts a new one; killing the program ends the
#   host at once; exit ends it; with KESTR32.DLL missing no host starts and the
#   64-bit side still types.
#   run_host_e2e.sh KESTROVA.EXE KESTR.DLL KESTRHOST64.EXE HOOK_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; host=${3:?host}; bin=${4:?bin}; shellbin=${5:?shell bin}; repo=${6:?repo}
E2E_NAME=host-e2e
TARGETS="Running"
source "$(dirname "$0")/program_typing_steps.sh"
stop_more() {
  local p
  for p in $(prefix_processes 'KESTRHOST32\.EXE'); do kill -9 "$p" 2>/dev/null; done
}

check_host() {  # check_host NAME present|gone SECONDS
  if wait_host "$2" "$3"; then log "ok   $1"; else log "FAIL $1 (host ${HOST:-none})"; failures=$((failures + 1)); fi
}

provision_demo "$exe" "$dll" --dll32 "$dll" --host32 "$host"
# The desktop (Wine's explorer) starts with the first program that needs it and
# keeps its output: a driver with its output discarded starts it, so that no
# later captured output waits on it.
(cd "$shellbin" && wine ./shell_driver.exe wait-gone 1 >/dev/null 2>&1)
typ layout || fail_now "layout: $OUT"
[ -z "$(prefix_processes 'KESTRHOST32\.EXE')" ] || fail_now "a host runs before the program started"

start_hidden
check_host "start-up starts the host" present 30
start_target Running
typed Running
check "the program's hook and the host's type once" "$OUT" "$once"

must show
must click-row 6
must wait-hidden 10
check_host "UnLoad ends the host" gone 10
typed Running
check "after UnLoad the target types plain" "$OUT" "$plain"

must show
must click-row 5
must wait-hidden 10
check_host "Load starts the host" present 30
first=$HOST
must show
must click-row 5
must wait-hidden 10
check_host "Load again starts a host" present 30
[ "$HOST" != "$first" ] && log "ok   Load again ends the old host and starts a new one" \
  || { log "FAIL Load again kept host $first"; failures=$((failures + 1)); }
typed Running
check "after Load again the target types once" "$OUT" "$once"

kill -9 "$kestrova_pid"
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
check_host "killing the program ends the host" gone 10

start_hidden
check_host "the restarted program starts the host" present 30
must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
check_host "the program's exit ends the host" gone 10

rm -f "$WINEPREFIX/drive_c/windows/KESTR32.DLL"
start_hidden
typed Running
check "without the 32-bit side the 64-bit side types" "$OUT" "$once"
# The host is started while the program runs on; by now its start has long
# been answered.
check_host "without KESTR32.DLL no host starts" gone 1
must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""

stop_all
log "$failures failed"
[ "$failures" -eq 0 ]
