#!/usr/bin/env bash
# Text conversion inside KESTROVA.EXE end to end under Wine, in a desktop
# with a taskbar, from an installed copy whose default layout is "Tamil
# Phonetic" in the sample font "Kestrova Tamil":
#   the README's keys typed into a program drawing in the font, its text
#   copied as that program copies it, then the icon menu's "Copy As
#   Unicode": the clipboard holds the README's sentence in Unicode; "Paste
#   As Kestrova Tamil" turns the sentence back into the font's codes;
#   the main menu's "Convert Text" converts the codes pasted into it to the
#   sentence (Copy puts Unicode on the clipboard) and, after Swap, the
#   sentence back to the codes.
# Screenshots: convert-01 ... in $KESTROVA_SCREENSHOTS.
#   run_convert_screen_e2e.sh KESTROVA.EXE KESTR.DLL CONVERT_BIN_DIR SHELL_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; shellbin=${4:?shell bin}; repo=${5:?repo}
E2E_NAME=convert-screen-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() {
  case "$1" in
    wait-window|wait-gone-window|press|put-codes|put-sentence|clipboard|field)
      local command=$1
      shift
      [ "$command" = wait-gone-window ] && command=wait-gone
      run_driver "$bin" convert_driver.exe "$command" "$@" ;;
    *) run_driver "$shellbin" shell_driver.exe "$@" ;;
  esac
}
pick_in_icon_menu() {
  must tray-menu
  must point-at-menu
  [ -n "${2:-}" ] && shot "$2"
  must key "$1"
  must menu-gone 10
}
stop_all() {
  drv close-target ansi >/dev/null 2>&1
  [ -n "${kestrova_pid:-}" ] && kill "$kestrova_pid" 2>/dev/null
  leave_desktop
}
on_fail_now() { stop_all; }

sentence='வணக்கம், தமிழ் இனிது!'
codes='97 83 116 78 131 44 32 84 156 136 32 67 166 200 33'
face="Kestrova Tamil"

provision_demo "$exe" "$dll"
enter_desktop KESTROVA.EXE shell_driver.exe convert_driver.exe shell_typing_target.exe
start_behind_icon

# --- the icon menu: text typed in the font, copied, made Unicode ------------------------
# The README's words typed into a program without Unicode drawing in the
# font (its letter keys; the driver types no punctuation): it receives the
# codes, the link key as Backspace and the pulli form.
drv type-word shell_typing_target.exe ansi "$face" "vNkfkmf t^mzf i^n~t"
log "typed: $OUT"
typed=$(awk '{ n = 0; for (i = 1; i <= NF; i++) { if ($i == 8) n--; else t[n++] = $i }
               s = ""; for (i = 0; i < n; i++) s = s (i ? " " : "") t[i]; print s }' <<<"$OUT")
check "the target holds the README's codes" "$typed" "97 83 116 78 131 32 84 156 136 32 67 166 200"
shot convert-01-typed
drv put-codes $typed
pick_in_icon_menu 85 convert-02-icon-menu      # "Copy As &Unicode"
drv clipboard
check "Copy As Unicode turns the typed text into the same words in Unicode" "${OUT%%|*}" \
  "வணக்கம் தமிழ் இனிது"
drv close-target ansi >/dev/null 2>&1

must put-sentence
pick_in_icon_menu 80                            # "&Paste As Kestrova Tamil"
drv clipboard
check "Paste As Kestrova Tamil gives the font's codes" "${OUT#*|}" "$codes"

# --- the Convert Text window -----------------------------------------------------------
must show
shot convert-03-main-menu
must click-row 9
must wait-window 20
drv field From
check "it converts from the default layout's font" "$OUT" "$face"
drv field To
check "... to Unicode" "$OUT" "Unicode"
must put-codes $codes
must press Paste
must press Copy
drv clipboard
check "the codes pasted in convert to the sentence, copied as Unicode" "${OUT%%|*}" "$sentence"
shot convert-04-to-unicode
must press Swap
must press Copy
drv clipboard
check "swapped, the sentence converts back to the codes" "${OUT#*|}" "$codes"
shot convert-05-to-font
must press Exit
must wait-gone-window 10

must close
wait_ended || log "the program did not end by itself"
stop_all
log "$failures failed"
[ "$failures" -eq 0 ]
