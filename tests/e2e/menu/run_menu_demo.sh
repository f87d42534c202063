#!/usr/bin/env bash
# The menu demo driven by real input under Wine: hovers and clicks a row of
# the main menu, picks a character in the chooser grid and steps it with the
# page counter, types into the layout list's search box (incremental search
# and word completion over a "POPU" recordset) and picks with Enter, closes
# the list with Escape, and saves a screenshot at each stage.
#   run_menu_demo.sh MENU_DEMO.EXE E2E_DRIVER.EXE
set -uo pipefail
# shellcheck source=../common/e2e_lib.sh
source "$(dirname "$0")/../common/e2e_lib.sh"
setup_demo menudemo menu_demo "$@"

caption="Kestrova Menu Demo"
start_demo "$caption"
shot menu-01-three-menus "$caption"

# Main menu: the first pointer move only arms hovering, the next moves the
# prompt to "&About", and a click selects it.
read -r x y <<<"$(centre Main4)"
[ -n "$x" ] || fail "no layout of the main menu"
drive move "$caption" "$x" "$y"
drive move "$caption" "$((x + 3))" "$y"
drive move "$caption" "$((x + 6))" "$y"
shot menu-02-main-menu-hover "$caption"
drive click "$caption" "$((x + 6))" "$y"
await_line '^MAIN SELECT 13 3 0 \[&About\]$'

# Character chooser: a click on the cell of "A" selects that cell (page row
# 2, field 12); a click on the lower page counter steps one row down.
read -r x y <<<"$(centre ChooserA)"
drive click "$caption" "$x" "$y"
await_line '^CHOOSER SELECT 13 1 12 \[A\]$'
read -r x y <<<"$(centre ChooserDown)"
drive click "$caption" "$x" "$y"
await_line '^CHOOSER AT 2$'
shot menu-03-chooser "$caption"

# Layout list: type into the search box; "ta" finds Tamil Bamini, a space
# completes the word, "t" moves on to Tamil Tab, Enter picks it.
read -r x y <<<"$(centre SearchBox)"
drive click "$caption" "$x" "$y"
drive type "$caption" "ta"
await_line '^LIST TYPED ta$'
drive type "$caption" " "
await_line '^LIST TYPED Tamil $'
drive type "$caption" "t"
await_line '^LIST TYPED Tamil t$'
shot menu-04-layout-list-search "$caption"
drive key "$caption" 13
await_line '^LIST SELECT 13 12 0 \[Tamil Tab\]$'

# Holding the upper page counter repeats Up until the button is released
# (the repeat lets the release through while it runs).
read -r x y <<<"$(centre ListUp)"
drive hold "$caption" "$x" "$y" 900
await_line '^LIST AT [0-9]+$'
at=$(grep -E '^LIST AT ' "$log" | tail -1 | awk '{print $3}')
(( at <= 9 )) || fail "holding the counter moved only to record $at"

# Dragging the vertical thumb to the bottom end of its track shows the last
# page with the prompt on its bottom row.
read -r tx ty <<<"$(centre ListThumb)"
read -r ex ey <<<"$(centre ListTrackEnd)"
drive drag "$caption" "$tx" "$ty" "$tx" "$ey"
await_line '^LIST AT 14$'
shot menu-05-list-dragged "$caption"

# Escape closes the list; the other menus stay.
drive key "$caption" 27
await_line '^LIST CLOSED$'
shot menu-06-list-closed "$caption"

drive close "$caption"
await_demo_end
echo "menu demo: all steps passed"
