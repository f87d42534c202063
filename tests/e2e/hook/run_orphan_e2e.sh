#!/usr/bin/env bash
# KESTROVA.EXE killed while another program types translated, under Wine,
# where a killed program's message hook stays in force:
#   the running program and new ones type plain at once; a restarted program
#   translates once (its hook and the orphan are chained); its "&UnLoad" ends
#   translation everywhere, "&Load" brings it back once, and its exit ends it.
# The layout (typing_driver layout) shows a second translation: typed once,
# "abkq" gives 98, 193, 170, 8, 200; plain it gives 97, 98, 107, 113.
#   run_orphan_e2e.sh KESTROVA.EXE KESTR.DLL HOOK_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; shellbin=${4:?shell bin}; repo=${5:?repo}
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
kestrova_pid=""
failures=0
once="98, 193, 170, 8, 200"
plain="97, 98, 107, 113"

log() { echo "orphan-e2e: $*"; }
stop_all() {
  [ -n "$kestrova_pid" ] && kill -9 "$kestrova_pid" 2>/dev/null
  for t in Running Fresh Later; do (cd "$bin" && wine ./typing_driver.exe stop "$t" >/dev/null 2>&1); done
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
# A started target would hold the pipe of a command substitution open for as
# long as it runs: its start writes to a file instead.
start_target() {
  (cd "$bin" && wine ./typing_driver.exe start "$1" >"$bin/typing_driver_start.out" 2>&1) \
    || fail_now "target $1: $(tr -d '\r' <"$bin/typing_driver_start.out")"
}
typed() {  # typed TITLE: what "abkq" gives in the target
  typ type "$1" abkq || OUT="<typing failed: $OUT>"
}
start_kestrova() {
  (cd "$progdir" && exec wine KESTROVA.EXE >/dev/null 2>&1) &
  kestrova_pid=$!
  must wait-main 60
  must wait-hidden 30
}

bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --dll "$dll" --exe "$exe" >/dev/null \
  || fail_now "provisioning"
wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the window mode"
typ layout || fail_now "layout: $OUT"

start_kestrova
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
start_kestrova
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
