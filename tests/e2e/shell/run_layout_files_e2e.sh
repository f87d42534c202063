#!/usr/bin/env bash
# Layout files end to end under Wine, from an installed copy with the demo
# layout ("Symbol Demo", the default): exported through the real save dialog,
# deleted, imported through the real open dialog, saved, set as the default
# again, and RVX.KBL is what it was; the exported file is the sample layout
# file of the program folder byte for byte; a refused file shows its message
# and changes nothing; a file opened with the shell's "open" verb (as a
# double-click in Explorer) reaches the running copy's editor.
# Screenshots: layout-files-01 ... in $KESTROVA_SCREENSHOTS.
#   run_layout_files_e2e.sh KESTROVA.EXE KESTR.DLL BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; repo=${4:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
windir="$WINEPREFIX/drive_c/windows"
files="$WINEPREFIX/drive_c/layouts"
E2E_NAME=layout-files-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" shell_driver.exe "$@"; }
# file_dialog TITLE SHOT PATH: the dialog opened by the last click, filled in.
file_dialog() {
  must wait-dialog "$1" 30
  sleep 0.5
  shot "$2"
  must fill-dialog "$1" "$3"
  must dialog-gone "$1" 15
}

provision_demo "$exe" "$dll" --default "Symbol Demo"
# The file type as the setup registers it.
progid='HKLM\Software\Classes\Kestrova.Layout'
wine reg add 'HKLM\Software\Classes\.kestrova' /ve /d Kestrova.Layout /f >/dev/null 2>&1 &&
  wine reg add "$progid" /ve /d "Kestrova layout" /f >/dev/null 2>&1 &&
  wine reg add "$progid\\shell\\open\\command" /ve \
    /d '"C:\Program Files\Kestrova\KESTROVA.EXE" "%1"' /f >/dev/null 2>&1 ||
  fail_now "could not register the file type"
rm -rf "$files" && mkdir -p "$files"
rvx_before=$(md5sum <"$windir/RVX.KBL")

start_behind_icon
open_editor
state
check_has "opens on the default layout" "$STATE" "new=0 pick=0 name=[Symbol Demo]"
shot layout-files-01-editor

# --- export through the save dialog ---------------------------------------------------
must editor-click 2 10
file_dialog "Export Keyboard Layout" layout-files-02-save-dialog 'C:\layouts\demo.kestrova'
answer_box layout-files-03-exported "Layout Successfully Exported." 13
wait_no_box
cmp -s "$files/demo.kestrova" "$progdir/Symbol Demo.kestrova"
check "the exported file is the sample layout file" "$?" "0"

# --- delete the layout, import it through the open dialog, save it ----------------------
must editor-click 2 5
answer_box "" "Really Want To Delete|This Layout ?"
must box-button 0
wait_no_box
state
check_has "Delete leaves a new layout" "$STATE" "new=1 pick=0 name=[]"
must editor-click 2 11
file_dialog "Import Keyboard Layout" layout-files-04-open-dialog 'C:\layouts\demo.kestrova'
sleep 0.5
state
check_has "the file's layout is shown as a new, unsaved layout" "$STATE" \
  "new=1 pick=0 name=[Symbol Demo] font=[Symbol]"
check_has "its banner" "$STATE" "banner=[New Keyboard Layout Creation(Symbol Demo)]"
must key-cell 97
state
check_has "the key a of the file types 192" "$STATE" "key=[a] char=[192]"
shot layout-files-05-imported
must editor-click 2 4
answer_box "" "Do You Want To Save|This Layout ?" 13
sleep 0.5
shot layout-files-06-name-offered
must key 13
sleep 0.5
must key 13
answer_box "" "Record Successfully Added!" 13
wait_no_box

# --- set it as the default again: RVX.KBL as before ---------------------------------------
# The list holds the other sample layout too: the saved one is picked by its name.
must editor-click 4 1
must type "Symbol D"
must key 13
sleep 0.5
state
check_has "the saved layout is stored" "$STATE" "new=0 pick=0 name=[Symbol Demo]"
must editor-click 2 7
answer_box "" "Do You Really Want To Set |'Symbol Demo'|As a Default Keyboard Layout ?"
must box-button 0
answer_box "" "Successfully Set.|The Layout Is Active Now In Your Running 64-Bit Applications.|It Does Not Reach 32-Bit Applications." 13
wait_no_box
# The user's own RVX.KBL, made from the machine's with the same layout
# compiled in, is byte for byte the one the setup compiled.
rvx_after=$(md5sum <"$(user_rvx)" 2>/dev/null)
check "RVX.KBL after Set Default is the one compiled before" "$rvx_after" "$rvx_before"

# --- a refused file changes nothing --------------------------------------------------------------
printf 'Kestrova Layout 1\r\nName "Bad"\r\nFont "Symbol"\r\n[Normal Keys]\r\nA 200\r\n' >"$files/bad.kestrova"
must editor-click 2 11
file_dialog "Import Keyboard Layout" layout-files-07-open-bad 'C:\layouts\bad.kestrova'
answer_box layout-files-08-refused \
  "Could Not Import The Layout File.|Line 5: The Key \"A\" Is Not One Of The [Normal Keys]." 13
wait_no_box
state
check_has "the refused file changed nothing" "$STATE" "new=0 pick=0 name=[Symbol Demo]"

# --- a file opened from Explorer reaches the running copy ----------------------------------------
sed -e 's/^Name "Symbol Demo"/Name "Shared Layout"/' -e 's/^a 192 /a 210 /' \
  "$files/demo.kestrova" >"$files/shared.kestrova"
must open-verb 'C:\layouts\shared.kestrova'
end=$((SECONDS + 30))
until drv editor-state && [[ "$OUT" == *"name=[Shared Layout]"* ]]; do
  (( SECONDS >= end )) && break
  sleep 0.5
done
state
check_has "the opened file is shown in the running copy's editor" "$STATE" \
  "new=1 pick=0 name=[Shared Layout] font=[Symbol]"
must count
check "one copy of the program runs" "$OUT" "1"
must key-cell 97
state
check_has "the key a of the opened file types 210" "$STATE" "key=[a] char=[210]"
shot layout-files-09-opened-from-explorer

# --- leave without saving ---------------------------------------------------------------------------
must editor-click 2 9
answer_box "" "Really Want To Exit ?"
must box-button 0
must wait-editor 20 closed
must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
log "$failures failed"
[ "$failures" -eq 0 ]
