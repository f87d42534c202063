#!/usr/bin/env bash
# KESTROVA.EXE worked with the keyboard alone, in a Wine desktop with a
# taskbar, from an installed copy with the demo layouts ("Symbol Demo" the
# default): the editor opened from the main menu with its access letter, a new
# layout started, a key reached with the arrows and a character assigned with
# Enter, the layout saved through the boxes, loaded again and set as the
# default, the editor left with "Exit" - every control reached with Tab and
# pressed with Enter, where the keyboard is read as a screen reader reads it
# (the focused element of the window that has the keyboard). Checked by what
# it did: the database holds the layout, a program started afterwards types
# its character, the notification icon's tip names it.
# Then the same screens in a smaller desktop (800 x 600): another work area,
# every element inside it, screenshots of both sizes.
# Only showing the main window from the notification icon is a click.
# Screenshots: keyboard-01 ... in $KESTROVA_SCREENSHOTS.
#   run_keyboard_e2e.sh KESTROVA.EXE KESTR.DLL SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; shell_bin=${3:?shell bin}; repo=${4:?repo}
E2E_NAME=keyboard-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$shell_bin" shell_driver.exe "$@"; }
on_fail_now() { leave_desktop; }

readonly VK_TAB=9 VK_ENTER=13 VK_RIGHT=39 VK_DOWN=40 VK_K=75
database='C:\Program Files\Kestrova\KESTR.AMD'
tip_start="Quillmarsh Kestrova (not in 32-bit programs) - "

# focus_is EXPECTED NAME: the element with the keyboard is EXPECTED ("role|name"),
# as a screen reader finds it.
focus_is() { drv a11y-focused; check "$2" "$OUT" "$1"; }
# reach VK MOST ROLE NAME: presses the key until that element has the keyboard.
reach() { must a11y-press-until "$@"; }
# press BUTTON: Tab to the editor's button named BUTTON, then Enter.
press() {
  reach "$VK_TAB" 30 pushbutton "$1"
  must key "$VK_ENTER"
}
# box_yes NAME TEXT: the question TEXT is shown (screenshot NAME unless ""),
# Tab to its "Yes" and Enter.
box_yes() {
  answer_box "$1" "$2"
  reach "$VK_TAB" 4 pushbutton Yes
  must key "$VK_ENTER"
}
in_work_area() {
  drv a11y-in-work-area
  local rc=$?
  log "     $1: $OUT"
  check "$1: every element inside the work area" "$rc" "0"
}
# tray_tip: the notification icon's tip, in OUT.
tray_tip() { read_tray "$shell_bin" || fail_now "reading the notification icon: $OUT"; OUT=${OUT#* }; }

provision_demo "$exe" "$dll" --default "Symbol Demo"
# The 32-bit side is arranged: a KESTRHOST32.EXE that is no program, so the
# tip says the layout does not reach 32-bit programs on every machine.
echo "not a program" >"$progdir/KESTRHOST32.EXE"
log "32-bit side arranged: KESTRHOST32.EXE is no program, its start fails"
rm -f "$progdir/KESTRHELP.HTM"

enter_desktop KESTROVA.EXE shell_driver.exe shell_typing_target.exe
start_behind_icon
tray_tip
check "the tip names the default layout" "$OUT" "${tip_start}Symbol Demo"

# --- the main menu: K opens the editor ---------------------------------------------------
must show
shot keyboard-01-main-menu-1024
must key "$VK_K"
must wait-editor 20 open
focus_is "cell|Key Space" "the editor opens with the keyboard in the key list"
state
check_has "... on the default layout" "$STATE" "new=0 pick=0 name=[Symbol Demo]"
check_has "... no key previewed" "$STATE" "key=[] char=[]"
must a11y-find cell "Key Space"
check "the space key has the focus but is not the selected key" "$(grep -c 'selected' <<<"$OUT")" "0"

# --- New, a key reached with the arrows, a character assigned with Enter ----------------
press New
state
check_has "New starts a new layout" "$STATE" "new=1 pick=0 name=[]"
reach "$VK_TAB" 30 cell "Key *"
# Four keys a row: five rows down and two to the right from the space key is a.
must key "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN"
reach "$VK_RIGHT" 3 cell "Key a"
state
check_has "the arrows select the key a and preview it" "$STATE" "key=[a]"
# What a screen reader hears, out of process, while the keys go: the focus
# moves into the chooser's window with the keyboard, then down its rows.
must a11y-events "$VK_TAB"
log "     heard on Tab: $(tr '\n' ';' <<<"$OUT")"
check_has "Tab: the reader hears the focus come to the chooser's first character" "$OUT" "focus|cell|Code 32"
must a11y-events "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN" "$VK_DOWN"
log "     heard on the last Down: $(tail -n 2 <<<"$OUT" | tr '\n' ';')"
check_has "eight rows down: the reader hears the character 200 selected" "$OUT" "selection|cell|Code 200"
check_has "... and focused" "$OUT" "focus|cell|Code 200"
shot keyboard-02-editor-1024
in_work_area "the editor at 1024 x 768"
must key "$VK_ENTER"
state
check_has "Enter assigns it to the key a" "$STATE" "key=[a] char=[200]"
must a11y-find cell "Key a"
check_has "the key list reads the assignment" "$OUT" "|Code 200"

# --- Save through its boxes -----------------------------------------------------------------
press Save
answer_box keyboard-03-save-question "Do You Want To Save|This Layout ?" "$VK_ENTER"
sleep 0.5
must type "Keyboard Made"
must key "$VK_ENTER"
sleep 0.5
must key "$VK_ENTER"                        # no link key
answer_box "" "Record Successfully Added!" "$VK_ENTER"
wait_no_box
state
check_has "after the save the editor holds a new layout" "$STATE" "new=1 pick=0 name=[]"
drv layouts "$database"
check_has "the database holds the layout" "$OUT" "Keyboard Made"

# --- loaded again with Prev, set as the default -------------------------------------------
press Prev
state
check_has "Prev shows the layout just saved" "$STATE" "new=0 pick=0 name=[Keyboard Made]"
press "Set Default"
box_yes keyboard-04-default-question "Do You Really Want To Set |'Keyboard Made'|As a Default Keyboard Layout ?"
drv message 30
check_has "the default is set" "$OUT" "Successfully Set."
must key "$VK_ENTER"
wait_no_box
must caption
check "the caption names the new default" "$OUT" "Quillmarsh Kestrova 2005 - Default Keyboard - Keyboard Made"
check "the user's compiled layout is written" "$([ -n "$(user_rvx)" ] && echo present)" "present"
must type-key shell_typing_target.exe "a"
check "a program started now types the new default's character for a" "$OUT" "200"
tray_tip
check "the tip names the new default" "$OUT" "${tip_start}Keyboard Made"

# --- Exit -----------------------------------------------------------------------------------
press Exit
drv message 5 && must key "$VK_ENTER"
must wait-editor 20 closed
must close
must wait-gone 30
wait_ended || fail_now "the program did not end"
leave_desktop

# --- a smaller desktop: another work area ---------------------------------------------------
desktop_name=kestrova800 desktop_size=800x600 enter_desktop KESTROVA.EXE shell_driver.exe
start_behind_icon
must show
must work-area
check "the work area of the 800 x 600 desktop lies above its taskbar" "$(cut -d' ' -f1-3 <<<"$OUT")" "0 0 800"
shot keyboard-05-main-menu-800
in_work_area "the main menu at 800 x 600"
must key "$VK_K"
must wait-editor 20 open
shot keyboard-06-editor-800
in_work_area "the editor at 800 x 600"
press Exit
drv message 5 && must key "$VK_ENTER"
must wait-editor 20 closed
must close
must wait-gone 30
wait_ended || fail_now "the program did not end"
leave_desktop

rm -f "$drv_out"
log "$failures failed"
[ "$failures" -eq 0 ]
