#!/usr/bin/env bash
# KESTROVA.EXE end to end under Wine, from an installed copy with the demo
# layout ("Symbol Demo": a-z type the codes 192-217):
#   start (hidden behind the icon, tip naming the default layout), a second
#   start that ends by itself, translated typing in another program, "&UnLoad"
#   (disabled icon, new programs type plain), "&Load", the about box with
#   backup to a mapped drive and restore from it, Esc, exit (icon and hook
#   gone), "&Help" with no help page, and the three start-up failures: RVX.KBL missing, KESTR.DLL
#   missing, a database keyed with another password. Then the desktop's own events: the taskbar
#   made anew (the icon is added again), switching to another program and back while an input box
#   holds typed text, and the end of the session (hook gone, database free at once). The whole
#   journey runs inside a Wine desktop with a taskbar: the icon and its tip are read there as a
#   user sees them (the tooltip's text; which icon, from a screenshot). Last, the real icon in
#   its notification area is clicked, and the menu's highlight follows the pointer on screen; the icon's context menu
#   (right click) picks another layout, which a target already running types at its next
#   key; the switch key (Ctrl+Shift+F11, real input) turns typing off and on there; the
#   menu's Exit ends the program.
# The 32-bit side is arranged, never taken from the machine: the journey runs
# with a 32-bit side that starts (the 64-bit build of the host standing in for
# KESTRHOST32.EXE, as in hook.host_management), so the tip names the default
# keyboard; the icon's menu and the switch key run with a KESTRHOST32.EXE that
# is no program, so its start fails on every machine and the tip says 32-bit
# programs are not reached, whichever path set it.
# Screenshots: shell-01 ... in $KESTROVA_SCREENSHOTS.
#   run_shell_e2e.sh KESTROVA.EXE KESTR.DLL KESTRHOST64.EXE BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; host=${3:?host}; bin=${4:?bin}; repo=${5:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
windir="$WINEPREFIX/drive_c/windows"
kdir="$WINEPREFIX/drive-k"
E2E_NAME=shell-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" shell_driver.exe "$@"; }
must_tray() { read_tray "$bin" || fail_now "reading the notification icon: $OUT"; }
# await_tray EXPECTED: polls what the taskbar shows of the icon.
await_tray() { await_tray_in "$bin" "$@"; }

enabled_tip="Quillmarsh Kestrova - Default Keyboard - Symbol Demo"
no32_tip="Quillmarsh Kestrova (not in 32-bit programs) - "
# provision_with_host32: an installed copy whose 32-bit side starts.
provision_with_host32() {
  provision_demo "$exe" "$dll" --default "Symbol Demo" --dll32 "$dll" --host32 "$host"
}
# host32_cannot_start: KESTRHOST32.EXE is there but is no program.
host32_cannot_start() {
  echo "not a program" >"$progdir/KESTRHOST32.EXE"
  log "32-bit side arranged: KESTRHOST32.EXE is no program, its start fails"
}
provision_with_host32
log "32-bit side arranged: the 64-bit host stands in for KESTRHOST32.EXE and starts"
cp "$repo/docs/help/KESTRHELP.HTM" "$progdir/"
# Drive K: a folder with a file in its root (an empty root counts as no disk).
rm -rf "$kdir" && mkdir -p "$kdir" && echo "a disk" >"$kdir/label.txt"
ln -sfn "$kdir" "$WINEPREFIX/dosdevices/k:"
# Wine's services learn of a new drive when they start: restart them as the
# session started them (a persistent wineserver, then the prefix's services
# with no pipe of this test attached).
wineserver -k >/dev/null 2>&1; wineserver -w >/dev/null 2>&1
wineserver -p >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1 || true
# The program, the driver and the typing targets run in a Wine desktop of
# their own, whose taskbar shows the notification icon as a user sees it (the
# suite's Wine shows no notification area outside one); the keys are taken
# away again whatever happens, for the steps after.
trap 'leave_desktop; rm -f "$drv_out"' EXIT
enter_desktop KESTROVA.EXE shell_driver.exe shell_typing_target.exe

# --- start, second start, typing -------------------------------------------
start_behind_icon
# The host's start is answered after the start-up: the tip follows.
await_tray "101 $enabled_tip"
check "icon added with the default layout in its tip" "$OUT" "101 $enabled_tip"

(cd "$progdir" && timeout 60 wine KESTROVA.EXE)
check "a second start ends by itself" "$?" "0"
must count
check "one main window after a second start" "$OUT" "1"
must_tray
check "the first instance is untouched" "$OUT" "101 $enabled_tip"

drv typing shell_typing_target.exe translated
check "another program's typing is translated" "$OUT" "192, 193"

# --- the main menu, "&UnLoad" and "&Load" ----------------------------------
must show
shot shell-01-main-menu
walk_tree shell-01-main-menu
must click-row 6
must wait-hidden 10
must_tray
check "UnLoad shows the disabled icon" "$OUT" "102 Quillmarsh Kestrova(Disabled)"
drv typing shell_typing_target.exe plain
check "after UnLoad a new program types plain" "$OUT" "97, 98"
must show
must click-row 5
must wait-hidden 10
await_tray "101 $enabled_tip"
check "Load shows the enabled icon" "$OUT" "101 $enabled_tip"
# Explorer restarting makes a new taskbar, which knows no icons: the program adds its own again.
must drop-icon
must taskbar-created
await_tray "101 $enabled_tip"
check "a new taskbar gets the icon again" "$OUT" "101 $enabled_tip"
drv typing shell_typing_target.exe translated
check "after Load typing is translated again" "$OUT" "192, 193"

# --- about box, backup and restore -----------------------------------------
must show
must click-row 4
must wait-about 15
shot shell-02-about-box
walk_tree shell-02-about-box
must click-about 3
# K typed replaces the default drive; the user switches to another program
# and back: the K and the focus stay, so the L typed next is refused (one
# character at most) instead of replacing the K.
drv message 30
walk_tree shell-03-backup-drive
answer_box shell-03-backup-drive "BackUp Data To Which Drive ?" 75
must away-and-back shell_typing_target.exe
must key 76
shot shell-03b-back-from-another-program
must key 13
answer_box shell-04-backup-done "Backup Successfully Taken!" 13
if cmp -s "$kdir/Kestr.Amd" "$progdir/KESTR.AMD"; then r=same; else r=different; fi
check "backup copies the database to the drive" "$r" "same"

# Restore brings back another (empty) database that lies on the drive.
other="$WINEPREFIX/other-prefix"
rm -rf "$other" && mkdir -p "$other/drive_c/windows"
bash "$repo/scripts/provision.sh" "$other" --empty --dll /nonexistent >/dev/null 2>&1 \
  || fail_now "provisioning the other database"
cp "$other/drive_c/Program Files/Kestrova/KESTR.AMD" "$kdir/Kestr.Amd"
inode_before=$(stat -c %i "$progdir/KESTR.AMD")
must click-about 2
answer_box "" "Restore Data From Which Drive ?" 75 13
# The box's accessible text is its message without the trailing spaces it is
# stored with.
answer_box shell-05-restore-confirm "Want To OverWrite All Files ?" 13
answer_box shell-06-restore-done "Restored Data Successfully!" 13
# The copy is written into KESTR.AMD page by page: the same file, new content.
check "restore writes into KESTR.AMD (its inode stays)" "$(stat -c %i "$progdir/KESTR.AMD")" \
  "$inode_before"
# The keyboard comes back to the about box when its message boxes close.
must key 27
drv wait-about-closed 10
check "Esc reaches the about box after its message boxes" "$?" "0"
# A fresh box; "Close" closes it.
must show
must click-row 4
must wait-about 15
must click-about 1
drv wait-about-closed 10
check "Close closes the about box" "$?" "0"
# A fresh box again; Esc closes it.
must show
must click-row 4
must wait-about 15
must key 27
drv wait-about-closed 10
check "Esc closes the about box" "$?" "0"

# --- help with no help page beside the program ---------------------------------
rm -f "$progdir/KESTRHELP.HTM"
must show
must click-row 3
drv message 30
walk_tree shell-10-help-not-found
answer_box shell-10-help-not-found "Help File Not Found." 13

# --- exit --------------------------------------------------------------------
must close
must wait-gone 30
wait_ended
check "exit ends the program" "$?" "0"
drv layouts 'C:\Program Files\Kestrova\KESTR.AMD'
check "the restored database holds the drive's layouts (none)" "$OUT" ""
drv typing shell_typing_target.exe plain
check "after exit a new program types plain" "$OUT" "97, 98"

# --- start-up failures ---------------------------------------------------------
provision_with_host32
mv "$windir/RVX.KBL" "$windir/RVX.KBL.aside"
start_kestrova
must wait-main 60
answer_box shell-07-no-compiled-layout "File Not Found." 13
wait_ended
check "missing RVX.KBL ends the program" "$?" "0"
mv "$windir/RVX.KBL.aside" "$windir/RVX.KBL"

mv "$windir/KESTR.DLL" "$windir/KESTR.DLL.aside"
start_kestrova
must wait-main 60
answer_box shell-08-no-hook-library "File Not Found." 13
wait_ended
check "missing KESTR.DLL ends the program" "$?" "0"
mv "$windir/KESTR.DLL.aside" "$windir/KESTR.DLL"

rm -f "$progdir/KESTR.AMD"
must make-db 'C:\Program Files\Kestrova\KESTR.AMD' 'another-password'
start_kestrova
must wait-main 60
answer_box shell-09-wrong-password \
  "Layout Database Could Not Be Read: Wrong Password Or Not A Kestrova Database.|Please ReStart Kestrova." 13
wait_ended
check "a wrong database password ends the program" "$?" "0"

# --- the end of the session ------------------------------------------------------
rm -f "$progdir/KESTR.AMD"
provision_with_host32
start_behind_icon
drv typing shell_typing_target.exe translated
check "typing is translated before the sign-out" "$OUT" "192, 193"
must show
must click-row 4
must wait-about 15
must end-session
check "the program lets the session end" "$OUT" "ends"
drv open-db 'C:\Program Files\Kestrova\KESTR.AMD'
check "the database is free as soon as the session ends" "$OUT" "OK"
must wait-gone 30
wait_ended
check "the sign-out ends the program" "$?" "0"
drv typing shell_typing_target.exe plain
check "after the sign-out a new program types plain" "$OUT" "97, 98"

# --- the icon and the menu's highlight in the taskbar ------------------------------
start_behind_icon
must click-tray
check "the icon in the taskbar brings the main window back" "$OUT" "shown"
must hover-row 2
shot shell-11-desktop-highlight-row-2
must hover-row 5
shot shell-12-desktop-highlight-row-5
# A box is owned by the main window: the taskbar keeps one button, the program's.
must click-row 4
must wait-about 15
must taskbar-buttons
check "the about box has no taskbar button of its own" "$OUT" "Quillmarsh Kestrova - Symbol Demo"
must click-about 1
must wait-about-closed 10
drv typing shell_typing_target.exe translated
check "in the desktop another program's typing is translated" "$OUT" "192, 193"
must close
must wait-gone 30
wait_ended
check "exit ends the program in the desktop" "$?" "0"

# --- the icon's menu and the typing switch key, in the desktop ----------------------
# A second layout (its letters a-z type 161-186) beside the demo's; one typing
# target runs throughout and shows each change at its next key.
must add-layout 'C:\Program Files\Kestrova\KESTR.AMD' "Second Demo" 161
host32_cannot_start
start_behind_icon
must_tray
check "a 32-bit side that cannot start: the tip says so" "$OUT" "101 ${no32_tip}Symbol Demo"
must start-target shell_typing_target.exe KestrovaTrayTarget
drv type-into KestrovaTrayTarget ab
check "a running target types the default layout" "$OUT" "192, 193"
# A right click on the real icon opens the menu; "2" (the second layout's
# access key), typed by a new process, picks "Second Demo".
must tray-menu
must point-at-menu
shot shell-13-desktop-icon-menu
must key 50
must menu-gone 10
await_tray "101 ${no32_tip}Second Demo"
check "the layout picked in the icon's menu is the default" "$OUT" \
  "101 ${no32_tip}Second Demo"
drv type-into KestrovaTrayTarget ab
check "the running target types the picked layout at its next key" "$OUT" "161, 162"
# Ctrl+Shift+F11 with the target in front: translation off, then on again.
drv switch-key KestrovaTrayTarget
log "the target received for the switch key: $OUT"
if [[ "$OUT" == *CHAR* ]]; then r=typed; else r=nothing; fi
check "the switch key types nothing into the target" "$r" "nothing"
await_tray "102 Quillmarsh Kestrova(Disabled)"
check "the switch key turns typing off" "$OUT" "102 Quillmarsh Kestrova(Disabled)"
shot shell-14-desktop-switched-off
drv type-into KestrovaTrayTarget ab
check "switched off, the running target types plain" "$OUT" "97, 98"
drv switch-key KestrovaTrayTarget
if [[ "$OUT" == *CHAR* ]]; then r=typed; else r=nothing; fi
check "the switch key types nothing where typing is off" "$r" "nothing"
await_tray "101 ${no32_tip}Second Demo"
check "the switch key turns typing on again" "$OUT" \
  "101 ${no32_tip}Second Demo"
drv type-into KestrovaTrayTarget ab
check "switched on, the running target types the layout again" "$OUT" "161, 162"
# "Exit" (its access key x) ends the program as the main window's exit does.
must tray-menu
must point-at-menu
shot shell-15-desktop-icon-menu-typing-on
must key 88
must wait-gone 30
wait_ended
check "Exit in the icon's menu ends the program" "$?" "0"
drv type-into KestrovaTrayTarget ab
check "after Exit the running target types plain" "$OUT" "97, 98"
drv stop-target KestrovaTrayTarget
leave_desktop
trap - EXIT

rm -f "$WINEPREFIX/dosdevices/k:"
rm -rf "$other"
rm -f "$drv_out"
log "$failures failed"
[ "$failures" -eq 0 ]
