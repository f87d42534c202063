#!/usr/bin/env bash
# KESTROVA.EXE inside a Wine desktop with a taskbar (1024 x 768), from an
# installed copy with the demo layout: what happens to unsaved editor work
# when the program is asked to end, the icon clicked while another program is
# in front, and the boxes and the viewer as a user sees them there.
#   - the icon clicked while a typing target is in front: the target gets no key;
#   - a key assigned in the editor and not saved, then the close command (what
#     the close box and the setup send) and Alt+F4 typed: the editor's "Really
#     Want To Exit ?"; "No" keeps the program running with the assignment;
#   - the sign-out with the same unsaved work: the program holds it up, asks
#     the same question, and "No" keeps the work;
#   - after every box the main window is in front again;
#   - the close command answered "Yes": the program ends;
#   - a message box and the keyboard viewer, screenshot inside the desktop.
# Screenshots: end-01 ... in $KESTROVA_SCREENSHOTS.
#   run_end_e2e.sh KESTROVA.EXE KESTR.DLL SHELL_BIN_DIR VIEWER_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; shell_bin=${3:?shell bin}; viewer_bin=${4:?viewer bin}; repo=${5:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
E2E_NAME=end-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$shell_bin" shell_driver.exe "$@"; }
vdrv() { run_driver "$viewer_bin" viewer_driver.exe "$@"; }
vmust() { vdrv "$@" || fail_now "viewer driver $*: $OUT"; }
# answer_exit_question NAME BUTTON: the editor's exit question is shown (a
# screenshot NAME), answered with BUTTON (0 Yes, 1 No).
answer_exit_question() {
  drv message 30
  check "$1: the editor's exit question" "$OUT" "Really Want To Exit ?"
  shot "$1"
  must box-button "$2"
  wait_no_box
}
# The work is still there: the program runs, the editor holds key a = 200, unsaved.
expect_work_kept() {
  if kill -0 "$kestrova_pid" 2>/dev/null; then r=running; else r=ended; fi
  check "$1: the program runs on" "$r" "running"
  # (unsaved: the exit question just answered asked about it)
  must entry 1 97
  check "$1: key a still types 200" "$OUT" "200"
  drv main-in-front 10
  check "$1: the main window is in front after the box" "$?" "0"
}

bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --dll "$dll" --exe "$exe" >/dev/null \
  || fail_now "provisioning"
rm -f "$progdir/KESTRHELP.HTM"  # "&Help" then shows its message box

# The program, the drivers and the typing target in one desktop of their own;
# the keys are taken away again whatever happens.
on_fail_now() { leave_desktop; }
# in_work_area NAME: every shown element of the program's windows lies inside
# the work area, above the desktop's taskbar (read by another process).
in_work_area() {
  drv a11y-in-work-area
  local rc=$?
  log "     $1: $OUT"
  check "$1: every element inside the work area" "$rc" "0"
}
enter_desktop KESTROVA.EXE shell_driver.exe shell_typing_target.exe viewer_driver.exe

start_behind_icon

# --- the icon clicked while another program is in front ----------------------
# Clicked in the taskbar (which comes in front itself), then the icon's
# message arriving while the target is still in front.
must icon-click-over shell_typing_target.exe real
check "the program in front receives no key when the icon is clicked" "$OUT" "none"
must click-row 5
must wait-hidden 10
must icon-click-over shell_typing_target.exe posted
check "the program in front when the icon's message arrives receives no key" "$OUT" "none"

# --- a message box and the viewer as seen in the desktop -----------------------
must click-row 3
drv message 30
check "the help message" "$OUT" "Help File Not Found."
shot end-01-desktop-message-box
in_work_area "the main menu and a message box"
must key 13
wait_no_box
drv main-in-front 10
check "the main window is in front after the message box" "$?" "0"
must show
must click-row 2
vmust wait-viewer 15
shot end-02-desktop-keyboard-viewer
in_work_area "the keyboard viewer"
vmust close-viewer
vmust wait-viewer-gone 10
# The main menu worked with the keyboard alone: H runs "&Help".
must show
must key 72
drv message 30
check "H in the main menu runs Help" "$OUT" "Help File Not Found."
must key 13
wait_no_box

# --- unsaved editor work and the close command ---------------------------------
open_editor
must key-cell 97
must char-cell 200
must entry 1 97
check "a key assigned and not saved" "$OUT" "200"
in_work_area "the layout editor"
must close
answer_exit_question end-03-close-question 1
expect_work_kept "close answered No"

# --- unsaved editor work and the sign-out ---------------------------------------
must end-session
check "the sign-out is held up for the unsaved layout" "$OUT" "refused"
answer_exit_question end-04-sign-out-question 1
expect_work_kept "sign-out answered No"

# --- Alt+F4 typed in the editor -------------------------------------------------------
must alt-f4
answer_exit_question end-05-alt-f4-question 1
expect_work_kept "Alt+F4 answered No"

# --- the close command answered Yes ------------------------------------------------
must close
answer_exit_question end-06-close-question-again 0
must wait-gone 30
wait_ended
check "Yes ends the program" "$?" "0"

leave_desktop
rm -f "$drv_out"
log "$failures failed"
[ "$failures" -eq 0 ]
