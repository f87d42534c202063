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
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
kestrova_pid=""
failures=0
once="98, 193, 170, 8, 200"
plain="97, 98, 107, 113"

log() { echo "host-e2e: $*"; }
stop_all() {
  [ -n "$kestrova_pid" ] && kill -9 "$kestrova_pid" 2>/dev/null
  (cd "$bin" && wine ./typing_driver.exe stop Running >/dev/null 2>&1)
  local p=$(host_pid)
  [ -n "$p" ] && kill -9 "$p" 2>/dev/null
}
fail_now() {
  echo "FAIL: $*" >&2
  stop_all
  exit 1
}
check() {  # check NAME GOT EXPECTED
  if [ "$2" == "$3" ]; then
    log "ok   $1"
  else
    log "FAIL $1: got [$2], expected [$3]"
    failures=$((failures + 1))
  fi
}
# run_in DIR PROGRAM ARGS...: output (CRs removed) in OUT. The output goes
# through a file, not a pipe: a Wine process the program happens to start (the
# desktop's explorer) would keep a pipe open and the script waiting for ever.
run_out=$(mktemp)
trap 'rm -f "$run_out"' EXIT
run_in() {
  local dir=$1; shift
  (cd "$dir" && wine "$@" >"$run_out" 2>&1 </dev/null)
  local rc=$?
  OUT=$(tr -d '\r' <"$run_out")
  return $rc
}
drv() { run_in "$shellbin" ./shell_driver.exe "$@"; }
must() { drv "$@" || fail_now "shell driver $*: $OUT"; }
typ() { run_in "$bin" ./typing_driver.exe "$@"; }
typed() { typ type "$1" abkq || OUT="<typing failed: $OUT>"; }
start_kestrova() {
  (cd "$progdir" && exec wine KESTROVA.EXE >/dev/null 2>&1) &
  kestrova_pid=$!
  must wait-main 60
  must wait-hidden 30
}
# The host's Linux process id (Wine shows the Windows command line) in this
# session's prefix (other sessions may run hosts of their own), or "".
host_pid() {
  local p
  for p in $(pgrep -f 'KESTRHOST32\.EXE'); do
    if tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$p"
      return
    fi
  done
}
# wait_host present|gone SECONDS: polls for the host; HOST holds its id.
wait_host() {
  local end=$((SECONDS + $2))
  while :; do
    HOST=$(host_pid)
    if [ "$1" = present ] && [ -n "$HOST" ]; then return 0; fi
    if [ "$1" = gone ] && [ -z "$HOST" ]; then return 0; fi
    (( SECONDS < end )) || return 1
    sleep 0.3
  done
}
check_host() {  # check_host NAME present|gone SECONDS
  if wait_host "$2" "$3"; then log "ok   $1"; else log "FAIL $1 (host ${HOST:-none})"; failures=$((failures + 1)); fi
}

bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --dll "$dll" --exe "$exe" \
  --dll32 "$dll" --host32 "$host" >/dev/null || fail_now "provisioning"
wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the window mode"
# The desktop (Wine's explorer) starts with the first program that needs it and
# keeps its output: a driver with its output discarded starts it, so that no
# later captured output waits on it.
(cd "$shellbin" && wine ./shell_driver.exe wait-gone 1 >/dev/null 2>&1)
typ layout || fail_now "layout: $OUT"
[ -z "$(host_pid)" ] || fail_now "a host runs before the program started"

start_kestrova
check_host "start-up starts the host" present 30
(cd "$bin" && wine ./typing_driver.exe start Running >"$bin/typing_driver_start.out" 2>&1) \
  || fail_now "target: $(tr -d '\r' <"$bin/typing_driver_start.out")"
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

start_kestrova
check_host "the restarted program starts the host" present 30
must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
check_host "the program's exit ends the host" gone 10

rm -f "$WINEPREFIX/drive_c/windows/KESTR32.DLL"
start_kestrova
sleep 2
check_host "without KESTR32.DLL no host starts" gone 1
typed Running
check "without the 32-bit side the 64-bit side types" "$OUT" "$once"
must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""

stop_all
log "$failures failed"
[ "$failures" -eq 0 ]
