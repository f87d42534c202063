#!/usr/bin/env bash
# What the running program does to the file system, traced under Wine.
# Wine does not enforce access rights, so a standard user's limits are shown
# by what the program creates, renames and deletes: the wineserver does the
# file work of every program, and strace follows it. The copy is laid down
# as the setup lays it down (KESTR.AMD in C:\ProgramData\Kestrova) and
# started in the data folder, as the setup's shortcuts start it. Each writing
# action runs traced: start, save new, alter, set default, delete, backup,
# restore, exit, and a kill -9 after a save followed by a restart. The check
# fails when anything is created, renamed or deleted in the program folder
# or the Windows folder, and lists what was; what happens in the data folder
# is logged. The inode of KESTR.AMD is the same before and after a restore.
# Then the program is copied under C:\Prog Files\Késtrova Test: started there
# by a double-click (no database beside it) it opens the data folder's
# database; with a database of its own in that folder it opens that one;
# both times it types translated and saves.
#   run_files_e2e.sh KESTROVA.EXE KESTR.DLL BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; repo=${4:?repo}
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
datadir="$WINEPREFIX/drive_c/ProgramData/Kestrova"
windir="$WINEPREFIX/drive_c/windows"
kdir="$WINEPREFIX/drive-k"
unicode_dir="$WINEPREFIX/drive_c/Prog Files/Késtrova Test"
trace="$bin/files-trace.log"
E2E_NAME=files-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" shell_driver.exe "$@"; }
strace_pid=""
on_fail_now() { stop_trace; }
# The traced wineserver is ended before its tracer: a server left with the
# tracer's filter and no tracer would fail every file call it makes. An
# untraced persistent server takes over for the rest of the session.
stop_trace() {
  [ -n "$strace_pid" ] || return 0
  wineserver -k >/dev/null 2>&1; timeout 20 wineserver -w >/dev/null 2>&1
  local end=$((SECONDS + 10))
  while kill -0 "$strace_pid" 2>/dev/null && (( SECONDS < end )); do sleep 0.1; done
  kill "$strace_pid" 2>/dev/null; wait "$strace_pid" 2>/dev/null
  strace_pid=""
  wineserver -p >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1 || true
}
cleanup() {
  stop_trace
  [ -n "$kestrova_pid" ] && kill "$kestrova_pid" 2>/dev/null
  # Later steps lay the database down beside the program: none may be found
  # in the data folder then.
  rm -rf "$datadir" "$WINEPREFIX/drive_c/Prog Files" "$kdir"
  rm -f "$WINEPREFIX/dosdevices/k:"
}
trap 'cleanup; rm -f "$drv_out"' EXIT

# --- the trace ------------------------------------------------------------------------
# The session's wineserver is replaced by one started under strace with a
# seccomp filter: only the traced calls stop the server, so every other
# request of the programs (window messages, accessibility calls) runs at
# full speed. Attaching to the running server would stop it at every call.
start_trace() {
  wineserver -k >/dev/null 2>&1; timeout 20 wineserver -w >/dev/null 2>&1
  # An earlier run's trace must not answer the wait below before strace has
  # made the file anew.
  rm -f "$trace"
  # bind is traced too: the server binds its socket once it holds the
  # prefix's lock, and no Wine program may start before that (it would
  # start an untraced server of its own, and the traced one would give way).
  strace --seccomp-bpf -f -qq -y -o "$trace" \
    -e trace=openat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,bind wineserver -f -p \
    </dev/null >/dev/null 2>&1 &
  strace_pid=$!
  local end=$((SECONDS + 20))
  until grep -q 'bind(' "$trace" 2>/dev/null; do
    kill -0 "$strace_pid" 2>/dev/null || fail_now "the traced wineserver ended at its start"
    (( SECONDS >= end )) && fail_now "the traced wineserver did not start"
    sleep 0.1
  done
  # The prefix's services, started with no pipe of this test attached.
  wine wineboot </dev/null >/dev/null 2>&1 || true
  drv count >/dev/null || fail_now "no Wine program runs under the traced wineserver"
}
# Every path under the program folder or the Windows folder, before an action.
snapshot() {
  find "$progdir" "$windir" 2>/dev/null | tr '[:upper:]' '[:lower:]' | sort >"$bin/files-before"
  mark=$(wc -l <"$trace")
}
# The entries the action changed, paths from C:/ in lower case.
changes() {
  sleep 0.5
  tail -n +"$((mark + 1))" "$trace" | awk -f "$here/file_changes.awk" |
    sed -e "s|$WINEPREFIX/dosdevices/c:/|C:/|g" -e "s|$WINEPREFIX/drive_c/|C:/|g" |
    tr '[:upper:]' '[:lower:]'
}
# True for an entry of RVX.KBL's whole replacement: the new file beside it
# (rvx.kbl.new) taking its place, with the moved-aside copy Wine's ReplaceFile
# makes (rf*.tmp). Wine lets every program create files in the Windows
# folder, so the program takes the path an administrator's copy takes; on
# Windows a standard user's copy cannot create the new file and rewrites
# RVX.KBL in place (the native tests of the compiler show that path).
is_rvx_replacement() {
  case "$1" in
    "open-create c:/windows/rvx.kbl.new"|"rename c:/windows/rvx.kbl.new -> c:/windows/rvx.kbl") return 0 ;;
    "open-create c:/windows/rf"*.tmp|"unlink c:/windows/rf"*.tmp) [[ "$1" != *" "*" "* ]] ;;
    "rename c:/windows/rvx.kbl -> c:/windows/rf"*.tmp) [[ "${1#rename c:/windows/rvx.kbl -> }" != *" "* ]] ;;
    *) return 1 ;;
  esac
}
# check_action NAME: nothing created, renamed or deleted in the program or
# Windows folder since the snapshot but RVX.KBL's whole replacement, which
# leaves nothing beside it; the data folder's changes are logged.
check_action() {
  local all forbidden="" replaced=""
  all=$(changes)
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    local kind=${line%% *} path=${line#* }
    path=${path%% -> *}
    case "$line" in
      *"c:/program files/kestrova/"*|*"c:/windows/"*) ;;
      *) continue ;;
    esac
    if is_rvx_replacement "$line"; then replaced=yes; continue; fi
    if [ "$kind" == open-create ]; then
      # Opening an existing file for writing creates nothing.
      local unix
      unix=$(tr '[:upper:]' '[:lower:]' <<<"$WINEPREFIX/drive_c/${path#c:/}")
      grep -qxF "$unix" "$bin/files-before" && continue
    fi
    forbidden="$forbidden[$line]"
  done <<<"$all"
  local data
  data=$(grep -F 'c:/programdata/kestrova/' <<<"$all" | grep -v 'kestr.amd$' | sort | uniq -c |
           awk '{ $1 = $1 "x"; print }' | tr '\n' ';')
  log "     $1: in the data folder: ${data:-nothing}"
  if [ -n "$replaced" ]; then
    log "     $1: RVX.KBL replaced whole by a new file beside it"
    local litter
    litter=$(find "$windir" -maxdepth 1 \( -iname 'rvx.kbl.new' -o -iname 'rf*.tmp' \) | tr '\n' ' ')
    check "$1: nothing left beside RVX.KBL" "$litter" ""
  fi
  check "$1: nothing created, renamed or deleted in the program or Windows folder" "$forbidden" ""
}
traced() {  # traced NAME COMMAND...: runs the command as one traced action
  local name=$1; shift
  snapshot
  "$@"
  check_action "$name"
}

# --- steps of the program, as a user takes them ------------------------------------------
start_kestrova() {  # start_kestrova DIR EXE: the program started in DIR
  (cd "$1" && exec wine "$2") &
  kestrova_pid=$!
  must wait-main 60
  must wait-hidden 30
}
answer() {  # answer EXPECTED_TEXT KEY...
  drv message 30
  check "box: $1" "$OUT" "$1"
  shift
  local k
  for k in "$@"; do must key "$k"; sleep 0.3; done
}
close_editor() {  # Exit; the question comes only with unsaved assignments
  must editor-click 2 9
  drv wait-editor 3 closed && return 0
  drv message 10
  must box-button 0
  must wait-editor 20 closed
}
save_new() {  # save_new NAME: a new layout in a font picked by typing, c typing 200
  must editor-click 2 6
  must editor-click 1 3
  must type "D05"
  sleep 0.5
  must key 13
  sleep 0.5
  must key-cell 99
  must char-cell 200
  must editor-click 2 4
  answer "Do You Want To Save|This Layout ?" 13
  sleep 0.5
  must type "$1"
  must key 13
  sleep 0.5
  must key 13                # no link key
  answer "Record Successfully Added!" 13
  wait_no_box
}
load_layout() {  # load_layout FIRST_LETTERS: picked from the layout list by typing
  must editor-click 4 1
  must type "$1"
  sleep 0.5
  must key 13
  sleep 0.5
}
alter() {
  load_layout "Trace"
  must key-cell 100
  must char-cell 201
  must editor-click 2 4
  answer "Do You Want To Save|This Layout ?" 13
  sleep 0.5
  must key 13                # the name as it is
  sleep 0.5
  must key 13                # the link key as it is
  answer "Record Successfully Altered!" 13
  wait_no_box
}
set_default() {
  load_layout "Trace"
  must editor-click 2 7
  drv message 30
  check_has "box: the default question" "$OUT" "Do You Really Want To Set "
  must box-button 0
  drv message 30
  check_has "box: set" "$OUT" "Successfully Set."
  must key 13
  wait_no_box
}
delete_layout() {
  load_layout "Trace"
  must editor-click 2 5
  answer "Really Want To Delete|This Layout ?"
  must box-button 0
  wait_no_box
}
backup() {
  must show
  must click-row 4
  must wait-about 15
  must click-about 3
  answer "BackUp Data To Which Drive ?" 75 13
  answer "Backup Successfully Taken!" 13
  must key 27
  drv wait-about-closed 10
}
restore() {
  must show
  must click-row 4
  must wait-about 15
  must click-about 2
  answer "Restore Data From Which Drive ?" 75 13
  answer "Want To OverWrite All Files ?" 13  # its accessible text, without the trailing spaces
  answer "Restored Data Successfully!" 13
  must key 27
  drv wait-about-closed 10
}
exit_program() {
  must close
  must wait-gone 30
  wait "$kestrova_pid" 2>/dev/null
  kestrova_pid=""
}
kill_after_save() {
  open_editor
  save_new "Killed After Save"
  kill -9 "$kestrova_pid"
  wait "$kestrova_pid" 2>/dev/null
  # The Windows process goes with its Unix one.
  local end=$((SECONDS + 20))
  while drv count && [ "$OUT" != 0 ]; do (( SECONDS >= end )) && break; sleep 0.3; done
  kestrova_pid=""
}

# --- an installed copy as the setup lays it down -------------------------------------------
rm -rf "$datadir"
bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --data-folder --dll "$dll" --exe "$exe" \
  >/dev/null || fail_now "provisioning"
rm -f "$progdir/KESTR.AMD" "$progdir/KESTR.AMD-journal"
cp "$repo/docs/help/KESTRHELP.HTM" "$progdir/"
wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the window mode"
rm -rf "$kdir" && mkdir -p "$kdir" && echo "a disk" >"$kdir/label.txt"
ln -sfn "$kdir" "$WINEPREFIX/dosdevices/k:"
start_trace

# The trace sees what a Wine program makes in the program folder.
snapshot
must make-db 'C:\Program Files\Kestrova\trace-self-check.amd' 'any-password'
check_has "the trace sees a file made in the program folder" "$(changes)" \
  "c:/program files/kestrova/trace-self-check.amd"
rm -f "$progdir/trace-self-check.amd"

traced "start" start_kestrova "$datadir" 'C:\Program Files\Kestrova\KESTROVA.EXE'
drv typing shell_typing_target.exe translated
check "typing is translated" "$OUT" "192, 193"
open_editor
traced "save new" save_new "Trace Layout"
traced "alter" alter
traced "set default" set_default
close_editor
traced "backup" backup
open_editor
traced "delete" delete_layout
close_editor
ino_before=$(stat -c %i "$datadir/KESTR.AMD")
traced "restore" restore
check "restore writes into KESTR.AMD: its inode stays" "$(stat -c %i "$datadir/KESTR.AMD")" "$ino_before"
traced "exit" exit_program
drv layouts 'C:\ProgramData\Kestrova\KESTR.AMD'
check "the restored database holds the backup's layouts" "$OUT" "Symbol Demo|Tamil Phonetic|Trace Layout"
start_kestrova "$datadir" 'C:\Program Files\Kestrova\KESTROVA.EXE'
traced "kill -9 after a save" kill_after_save
traced "restart after the kill" start_kestrova "$datadir" 'C:\Program Files\Kestrova\KESTROVA.EXE'
exit_program
drv layouts 'C:\ProgramData\Kestrova\KESTR.AMD'
check "the layout saved before the kill is kept" "$OUT" "Killed After Save|Symbol Demo|Tamil Phonetic|Trace Layout"
stop_trace

# --- a folder with spaces and letters beyond the ANSI code page --------------------------------
bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --data-folder --dll "$dll" >/dev/null \
  || fail_now "provisioning again"
rm -f "$progdir/KESTR.AMD"
mkdir -p "$unicode_dir"
cp "$exe" "$unicode_dir/KESTROVA.EXE"
cp "$repo/docs/help/KESTRHELP.HTM" "$unicode_dir/"
# Started by its name from its folder: the folder's name reaches Wine as a
# Unix file name, not through a command line in the locale's encoding.
unicode_exe=KESTROVA.EXE
# A double-click on the program: started in its own folder, which holds no database.
start_kestrova "$unicode_dir" "$unicode_exe"
drv typing shell_typing_target.exe translated
check "started in its own folder: typing is translated" "$OUT" "192, 193"
open_editor
save_new "From Kestrova Test"
close_editor
exit_program
drv layouts 'C:\ProgramData\Kestrova\KESTR.AMD'
check_has "... and it saved into the data folder's database" "$OUT" "From Kestrova Test"
# A database of its own in that folder (the layout of earlier versions).
cp "$datadir/KESTR.AMD" "$unicode_dir/KESTR.AMD"
start_kestrova "$unicode_dir" "$unicode_exe"
drv typing shell_typing_target.exe translated
check "with its database beside it: typing is translated" "$OUT" "192, 193"
open_editor
save_new "Beside The Program"
close_editor
exit_program
cp "$unicode_dir/KESTR.AMD" "$WINEPREFIX/drive_c/files-e2e-check.amd"
drv layouts 'C:\files-e2e-check.amd'
rm -f "$WINEPREFIX/drive_c/files-e2e-check.amd"
check_has "... and it saved into the database beside it" "$OUT" "Beside The Program"

log "$failures failed"
[ "$failures" -eq 0 ]
