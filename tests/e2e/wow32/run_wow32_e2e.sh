#!/usr/bin/env bash
# KESTR32.DLL in real 32-bit programs under Wine, run by the private 32-bit
# Wine root (scripts/wine/wine32-root.sh: the 32-bit loader under
# qemu-i386-static, against this prefix's 64-bit wineserver):
#   KESTROVA.EXE, started with the root's copy of the 64-bit loader, starts
#   KESTRHOST32.EXE itself (/parent:<handle> /stop:<handle>), which installs
#   KESTR32.DLL; a 32-bit typing target with an ANSI, a Unicode and a peeking
#   window types the cases of the 64-bit check exactly (wow32_driver); once
#   the program is killed the host ends, the target and a new 32-bit target
#   type plain.
# Each 32-bit program takes about a minute to start under emulation: the
# target and the program's host start together, and there are two starts in
# all. The check runs in a copy of the session's prefix, ended with
# `wineserver -k` and deleted at the end, so no emulated process outlives it
# (the session's stop ends it too, should this script be killed).
#   run_wow32_e2e.sh KESTROVA.EXE KESTR.DLL KESTR32.DLL KESTRHOST32.EXE TYPING_TARGET32.EXE
#                    WOW32_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; dll32=${3:?dll32}; host32=${4:?host32}; target32=${5:?target32}
bin=${6:?bin}; shellbin=${7:?shell bin}; repo=${8:?repo}
E2E_NAME=wow32-e2e
# shellcheck source=../common/program_checks.sh
source "$repo/tests/e2e/common/program_checks.sh"

kStartSeconds=300   # one emulated start, with room for a busy machine
root_script="$repo/scripts/wine/wine32-root.sh"
if ! bash "$root_script" check; then
  echo "FAIL: the 32-bit check needs the private 32-bit Wine root: run scripts/install-deps.sh" \
       "(it downloads it once; see docs/hooklib.md)" >&2
  exit 1
fi
loader="$(bash "$root_script" dir)/loader/lib/wine"
wine32_windows="$(bash "$root_script" dir)/root/usr/lib/i386-linux-gnu/wine/i386-windows"

# A prefix of its own, so that its wineserver can be ended with every
# emulated process at the end without touching the session's.
session_prefix=$WINEPREFIX
export WINEPREFIX="$KESTROVA_E2E_STATE/wow32-prefix"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
target_pid=""
fresh_pid=""
end_prefix() {
  [ -n "$kestrova_pid" ] && kill -9 "$kestrova_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  for p in $target_pid $fresh_pid; do kill -9 "$p" 2>/dev/null; done
  for p in $(prefix_processes qemu-i386-static); do kill -9 "$p" 2>/dev/null; done
  rm -rf "$WINEPREFIX"
}
on_fail_now() { end_prefix; }
# Ended from outside (the test's time-out): nothing emulated is left behind.
trap 'end_prefix; exit 1' TERM INT
drv() { run_driver "$shellbin" shell_driver.exe "$@"; }
wow() { run_driver "$bin" wow32_driver.exe "$@"; }
# wow_check NAME ARGS...: a driver step whose PASS/FAIL lines are the checks.
wow_check() {
  local name=$1; shift
  if wow "$@"; then log "ok   $name"; else log "FAIL $name"; failures=$((failures + 1)); fi
  printf '%s\n' "$OUT" | grep -E '^(FAIL|[0-9]+ passed)' | sed "s/^/$E2E_NAME:   /"
}
# start_target32 LOGNAME WINDOW-GROUPS...: a 32-bit typing target in the
# driver's folder (its logs are read there), started by the 32-bit loader.
start_target32() {
  local out="$bin/$1.out"; shift
  (cd "$bin" && exec "$loader/wine" ./typing_target32.exe "$@" >"$out" 2>&1 </dev/null) &
  STARTED=$!
}
elapsed() { echo "$((SECONDS - started_at)) s"; }

rm -rf "$WINEPREFIX"
cp -a "$session_prefix" "$WINEPREFIX" || fail_now "cannot copy the session's prefix"
# Wine's 32-bit DLLs, where a 32-bit process looks for them.
ln -sf "$wine32_windows"/* "$WINEPREFIX/drive_c/windows/syswow64/" || fail_now "cannot link the 32-bit DLLs"
wine wineboot </dev/null >/dev/null 2>&1
provision_demo "$exe" "$dll" --dll32 "$dll32" --host32 "$host32"
cp "$target32" "$bin/typing_target32.exe" || fail_now "no 32-bit typing target at $target32"
rm -f "$bin"/Wow*.log
# Everything runs in a Wine desktop with a taskbar, where the icon's tip can
# be read. The desktop (Wine's explorer) starts with a first 64-bit program,
# with its output discarded; an emulated program cannot start it.
enter_desktop KESTROVA.EXE KESTRHOST32.EXE shell_driver.exe wow32_driver.exe typing_target32.exe
(cd "$shellbin" && wine ./shell_driver.exe wait-gone 1 >/dev/null 2>&1 </dev/null)
wow layout || fail_now "layout: $OUT"

# --- the host and the target start together ----------------------------------
started_at=$SECONDS
start_target32 target WowAnsi WowAnsi.log ansi + WowUnicode WowUnicode.log unicode \
  + WowPeek WowPeek.log ansi peek
target_pid=$STARTED
(cd "$progdir" && exec "$loader/wine64" KESTROVA.EXE >/dev/null 2>&1 </dev/null) &
kestrova_pid=$!
drv wait-main 60 || fail_now "the program's window: $OUT"
# The program hides without waiting for its host: Wine's CreateProcess
# returns only when the new process has started, which under emulation takes
# as long as the target's start, and the program starts the host on a thread
# of its own.
drv wait-hidden 60 || fail_now "the program did not hide behind its icon: $OUT"
log "the program hid behind its icon after $(elapsed)"
if wait_host present "$kStartSeconds"; then log "ok   the program starts KESTRHOST32.EXE"; else fail_now "no KESTRHOST32.EXE"; fi
# Its start succeeded, so the tip names the default keyboard once the start
# is answered (the other wording, for a 32-bit side that cannot start, is
# shell.program's check).
if await_tray_in "$shellbin" "101 Quillmarsh Kestrova - Default Keyboard - Tamil Phonetic" "$kStartSeconds"; then
  log "the tip named the default keyboard after $(elapsed)"
fi
check "a 32-bit side that starts: the tip names the default keyboard" "$OUT" \
  "101 Quillmarsh Kestrova - Default Keyboard - Tamil Phonetic"
for w in WowAnsi WowUnicode WowPeek; do
  wow wait-window "$w" "$kStartSeconds" || fail_now "the 32-bit target: $OUT"
done
log "the 32-bit target's windows are up after $(elapsed)"
wow wait-translated WowAnsi "$kStartSeconds" || fail_now "the host's hook: $OUT"
log "the host's hook translates after $(elapsed)"

wow_check "an ANSI window of a 32-bit program types every case and font code" check WowAnsi ansi
wow_check "a Unicode window of a 32-bit program types every case and font code" check WowUnicode unicode
wow_check "a 32-bit window that peeks types the link key" check-peek WowPeek

# --- the program killed: its host ends and takes the hook with it -------------
kill -9 "$kestrova_pid"
wait "$kestrova_pid" 2>/dev/null
kestrova_pid=""
if wait_host gone 30; then log "ok   killing the program ends KESTRHOST32.EXE"; else log "FAIL the host outlived the program"; failures=$((failures + 1)); fi
wow_check "after the host ended the running 32-bit target types plain" plain WowAnsi
wow_check "... in its Unicode window too" plain WowUnicode

started_at=$SECONDS
start_target32 fresh WowFresh WowFresh.log ansi
fresh_pid=$STARTED
wow wait-window WowFresh "$kStartSeconds" || fail_now "the new 32-bit target: $OUT"
log "a new 32-bit target is up after $(elapsed)"
wow_check "a new 32-bit target types plain once the host ended" plain WowFresh

end_prefix
log "$failures failed"
[ "$failures" -eq 0 ]
