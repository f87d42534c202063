#!/usr/bin/env bash
# The layout editor end to end under Wine, from an installed copy with the
# sample layouts ("Symbol Demo" chosen as the default): opened from the main menu, a new
# layout with a font picked from the font list by typing, keys assigned in
# Normal, Shift and Link with real clicks, saved with its link key, found
# again in the layout list by typing, stepped through, set as the default
# while another program runs (which types the new layout at once), and Exit
# with its question.
# Screenshots: editor-01 ... in $KESTROVA_SCREENSHOTS.
#   run_editor_e2e.sh KESTROVA.EXE KESTR.DLL BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; repo=${4:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
windir="$WINEPREFIX/drive_c/windows"
E2E_NAME=editor-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" shell_driver.exe "$@"; }
entry() { must entry "$1" "$2"; check "entry $1 $2" "$OUT" "$3"; }

provision_demo "$exe" "$dll" --default "Symbol Demo"
rvx_before=$(md5sum <"$windir/RVX.KBL")

start_behind_icon

# --- open on the default layout ------------------------------------------------
open_editor
state
check_has "opens on the default layout" "$STATE" "new=0 pick=0 name=[Symbol Demo]"
check_has "its banner" "$STATE" "banner=[Keyboard Layout Alteration(Symbol Demo)]"
shot editor-01-opened
walk_tree editor-01-opened
must key-cell 97
state
check_has "the key a of the demo layout types 192" "$STATE" "key=[a] char=[192]"

# --- a new layout in a font picked by typing --------------------------------------
must editor-click 2 6
state
check_has "New starts a new layout" "$STATE" "new=1 pick=0 name=[]"
check_has "the new banner" "$STATE" "banner=[New Keyboard Layout Creation]"
must editor-click 1 3
state
check_has "the font list opens" "$STATE" "pick=1"
shot editor-02-font-list
walk_tree editor-02-font-list
# D050000L: a dingbats face the system holds in the symbol set only.
must type "D05"
sleep 0.5
shot editor-02b-font-typed
must key 13
sleep 0.5
state
check_has "Enter picks the font found by its first letters" "$STATE" "pick=0 name=[] font=[D050000L]"
shot editor-02c-chooser-in-a-symbol-font

# --- assigning keys in Normal, Shift and Link ---------------------------------------
must key-cell 99            # c in Normal
must char-cell 200
entry 1 99 200
must editor-click 1 7       # Shift Keys
must key-cell 67            # C
must char-cell 201
entry 2 67 201
must editor-click 1 11      # Link Keys
must key-cell 99
must char-cell 202
entry 6 99 202
state
check_has "the Link key type is shown" "$STATE" "type=6 new=1"
check_has "the Link preview characters" "$STATE" "key=[c] char=[200,202]"
shot editor-03-link-keys
must char-cell 200 right
state
check_has "a right click finds the key in Normal" "$STATE" "type=1"
check_has "... and shows it" "$STATE" "key=[c] char=[200]"

# --- save with a name and a link key ------------------------------------------------
must editor-click 2 4
answer_box editor-04-save-question "Do You Want To Save|This Layout ?" 13
sleep 0.5
shot editor-05-name-box
must type "my wine's layout"
must key 13
sleep 0.5
must type "q"
must key 13
answer_box editor-06-added "Record Successfully Added!" 13
wait_no_box
state
check_has "after a save the editor holds a new layout" "$STATE" "new=1 pick=0 name=[]"

# --- the layout list, found by typing its name ------------------------------------------
must editor-click 4 1
state
check_has "the layout list opens" "$STATE" "pick=1"
shot editor-07a-layout-list-open
must type "My W"
sleep 0.5
shot editor-07-layout-list
must key 13
sleep 0.5
state
check_has "the layout found by typing is loaded" "$STATE" \
  "new=0 pick=0 name=[My Wine's Layout] font=[D050000L]"
entry 1 99 200
entry 2 67 201
entry 6 99 202

# --- stepping ---------------------------------------------------------------------------
# The records keep a layout added in this session after the others, as the
# layout list shows them: Symbol Demo, Tamil Phonetic, then My Wine Layout.
must editor-click 2 3
state
check_has "Next past the last layout starts a new one" "$STATE" "new=1 pick=0 name=[]"
must editor-click 2 2
state
check_has "Prev on a new layout shows the last layout" "$STATE" "name=[My Wine's Layout]"
must editor-click 2 2
state
check_has "Prev shows the layout before" "$STATE" "name=[Tamil Phonetic]"
must editor-click 2 2
state
check_has "Prev shows the first layout" "$STATE" "name=[Symbol Demo]"
must editor-click 2 2
answer_box editor-08-top-of-file "Top of File!" 13
wait_no_box
state
check_has "the first layout stays" "$STATE" "name=[Symbol Demo]"
must editor-click 2 3
state
check_has "Next shows the following layout" "$STATE" "name=[Tamil Phonetic]"
must editor-click 2 3
state
check_has "Next again shows the layout added last" "$STATE" "name=[My Wine's Layout]"

# --- set default while another program runs ----------------------------------------------
# c, Shift+C, then c followed by the link key q: the demo layout types 194,
# 226 (its Shift C), 194 and 208 (its q); the new layout 200, 201, then 200
# taken back (Backspace) for its Link character 202.
keys="cCcq"
DEMO_CODES="194 226 194 208"
NEW_CODES="200 201 200 8 202"
drv live-default shell_typing_target.exe "$keys"
IFS='|' read -r before after notice <<<"$OUT"
check "a running program typed the old default" "$before" "$DEMO_CODES"
check "a running program types the new default at once, link key too" "$after" "$NEW_CODES"
check "the notice says where the layout is active now" "$notice" \
  "Successfully Set.|The Layout Is Active Now In Your Running 64-Bit Applications.|It Does Not Reach 32-Bit Applications."
shot editor-09-default-set
must caption
check "the caption names the new default" "$OUT" "Quillmarsh Kestrova 2005 - Default Keyboard - My Wine's Layout"
# The new default is compiled into the user's own RVX.KBL; the machine's, in
# the Windows folder, stays as the setup left it.
user_file=$(user_rvx)
check "the user's own RVX.KBL is written" "$([ -n "$user_file" ] && echo present)" "present"
[ "$rvx_before" != "$(md5sum <"$user_file")" ]; check "... with the new default" "$?" "0"
check "the Windows folder's RVX.KBL is untouched" "$(md5sum <"$windir/RVX.KBL")" "$rvx_before"
must type-key shell_typing_target.exe "$keys"
check "a program started now types the new default, link key too" "$OUT" "$NEW_CODES"

# --- delete it again (it is the default) ---------------------------------------------------------
must editor-click 2 5
drv message 30
check "box: the delete question" "$OUT" "Really Want To Delete|This Layout ?"
# A screen reader's "Prev" while the question is open acts on nothing (it
# would have stepped to Tamil Phonetic, and Yes deleted that one): the
# question is about My Wine's Layout, and Yes deletes it alone.
# (The client's call may be taken and the action dropped by the program, or
# refused at once: what counts is what Yes then deletes.)
drv a11y-do pushbutton Prev
log "     a reader's Prev under the delete question: ${OUT:-taken}"
drv settle || true
drv message 5
check "the delete question is still open after the reader's Prev" "$OUT" "Really Want To Delete|This Layout ?"
must box-button 0
wait_no_box
state
check_has "Delete leaves a new layout" "$STATE" "new=1 pick=0 name=[]"
must editor-click 4 1
must key 13
sleep 0.5
state
check_has "the deleted layout is gone from the layout list" "$STATE" "name=[Symbol Demo]"
must editor-click 2 3
state
check_has "the layout after it is still there" "$STATE" "name=[Tamil Phonetic]"
must editor-click 2 3
state
check_has "... and the deleted one was the last" "$STATE" "new=1 pick=0 name=[]"
must editor-click 4 1
must key 13
sleep 0.5

# --- a name of 30 letters is listed whole (cut at the column if need be) ---------------------
long_name="Abcdefghijklmnopqrstuvwxyzabcd"
must editor-click 2 6       # New (the editor stands on Symbol Demo)
must key-cell 101           # e
must char-cell 204
must editor-click 2 4
answer_box "" "Do You Want To Save|This Layout ?" 13
sleep 0.5
must type "$long_name"
must key 13
sleep 0.5
must key 13                 # no link key
answer_box "" "Record Successfully Added!" 13
wait_no_box
must editor-click 4 1
state
check_has "the layout list opens" "$STATE" "pick=1"
shot editor-07c-layout-list-long-name
must key 27
sleep 0.5

# --- exit with unsaved assignments -----------------------------------------------------------
must key-cell 100           # d
must char-cell 203
must editor-click 2 9
answer_box editor-10-exit-question "Really Want To Exit ?" 13
wait_no_box
state
check_has "No keeps the editor open with its assignments" "$STATE" "open=1"
entry 1 100 203
must editor-click 2 9
drv message 30
must box-button 0
must wait-editor 20 closed
shot editor-11-closed

must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
log "$failures failed"
[ "$failures" -eq 0 ]
