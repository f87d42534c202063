#!/usr/bin/env bash
# The on-screen keyboard of KESTROVA.EXE end to end under Wine, in a desktop
# with a taskbar, from an installed copy holding "Osk Keys" (a types 98, b
# 193, k 170, Shift K 216, Ctrl k 150, Alt k 151, F2 k 152, the link key Q
# turns k into 200) and "Osk Other" (k types 171), both in the sample font:
#   "Osk Keys" made the default from the icon's menu; the menu's "On-Screen
#   Keyboard" shows the keyboard (a no-activate, top-most tool window);
#   with a typing target in front, real clicks on the keyboard type what the
#   layout gives each key type (the same codes as the real keys typed on the
#   keyboard), a link-key pair included, a double click locks Shift; the
#   target keeps the focus throughout; "Osk Other" made the default changes
#   the keys shown and typed; with typing unloaded a click types the plain
#   key; the menu's row closes the keyboard.
# Screenshots: osk-01 ... in $KESTROVA_SCREENSHOTS.
#   run_osk_e2e.sh KESTROVA.EXE KESTR.DLL OSK_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; shellbin=${4:?shell bin}; repo=${5:?repo}
db='C:\Program Files\Kestrova\KESTR.AMD'
E2E_NAME=osk-e2e
source "$repo/tests/e2e/common/program_checks.sh"
# The keyboard's own steps go to osk_driver, the program's to shell_driver.
drv() {
  case "$1" in
    osk-*|add-layout|start-target|stop-target|real-type) run_driver "$bin" osk_driver.exe "$@" ;;
    *) run_driver "$shellbin" shell_driver.exe "$@" ;;
  esac
}
# pick_in_icon_menu KEY NAME: the icon's menu opened and its item with the
# access key KEY (a decimal virtual-key code) chosen; NAME for the shot.
pick_in_icon_menu() {
  must tray-menu
  must point-at-menu
  [ -n "${2:-}" ] && shot "$2"
  must key "$1"
  must menu-gone 10
}
# clicks NAME EXPECTED KEY...: KEYs clicked on the keyboard with the target
# in front; the codes it received and whether it kept the focus.
clicks() {
  local name=$1 expected=$2
  shift 2
  must osk-type Target "$@"
  check "$name" "$OUT" "$expected | focus kept"
}
stop_all() {
  drv stop-target Target
  [ -n "${kestrova_pid:-}" ] && kill "$kestrova_pid" 2>/dev/null
  leave_desktop
}
on_fail_now() { stop_all; }

provision_demo "$exe" "$dll" --default "Symbol Demo"
must add-layout "$db" "Osk Keys" "Kestrova Tamil" keys
must add-layout "$db" "Osk Other" "Kestrova Tamil" other
enter_desktop KESTROVA.EXE shell_driver.exe osk_driver.exe typing_target.exe
start_behind_icon

# Rows of the icon's menu: the default first, then the others by name.
pick_in_icon_menu 50 osk-00-icon-menu        # "&2 Osk Keys"
pick_in_icon_menu 75                          # "On-Screen &Keyboard"
must osk-wait 15
drv osk-style
check "the keyboard is a no-activate, top-most tool window" "$OUT" "noactivate topmost toolwindow"
drv osk-title
check "the keyboard shows the default layout" "$OUT" \
  "Layout Name : Osk Keys, Font Name : Kestrova Tamil, KeyType : Normal Keys"
drv osk-key-name k
check_has "key k names what it types" "$OUT" "Key k, Code 170"
must start-target Target
shot osk-01-shown

# --- clicks type what the layout gives, as the real keys do ------------------------
clicks "plain keys type the layout's characters" "170, 98, 193, 32" k a b space
must real-type Target k a b space
check "the real keys give the same" "$OUT" "170, 98, 193, 32"
clicks "Shift, Ctrl, Alt and F2 latch for one key" "216, 150, 151, 152, 170" \
  Shift k Ctrl k Alt k F2 k k
must real-type Target Shift k Ctrl k Alt k F2 k k
check "the real keys give the same" "$OUT" "216, 150, 151, 152, 170"
clicks "Link after k: the link-key pair" "170, 8, 200" Link k
must real-type Target Link k
check "the real keys give the same" "$OUT" "170, 8, 200"
clicks "Backspace, Tab and Enter" "8, 9, 13" Backspace Tab Enter
clicks "a double click locks Shift until clicked again" "216, 216, 170" Shift*2 k k Shift k
must osk-type Target Shift*2
shot osk-02-shift-locked
must osk-type Target Shift

# --- a new default ---------------------------------------------------------------------
pick_in_icon_menu 50                          # "&2 Osk Other" (the others by name after the default)
drv osk-title
check "a new default is shown at once" "$OUT" \
  "Layout Name : Osk Other, Font Name : Kestrova Tamil, KeyType : Normal Keys"
drv osk-key-name k
check_has "key k shows the new default's character" "$OUT" "Key k, Code 171"
clicks "the new default is typed" "171, 97" k a
shot osk-03-new-default

# --- typing unloaded -------------------------------------------------------------------
pick_in_icon_menu 84                          # "&Typing in Osk Other": unloads
clicks "with typing unloaded a click types the plain key" "107" k
drv osk-title
check_has "the title says typing is off" "$OUT" "Typing Is Off"
shot osk-04-typing-off

pick_in_icon_menu 75                          # "On-Screen &Keyboard" again
drv osk-wait-gone 10
check "the menu's row closes the keyboard" "$?" "0"

must close
wait_ended || log "the program did not end by itself"
stop_all
log "$failures failed"
[ "$failures" -eq 0 ]
