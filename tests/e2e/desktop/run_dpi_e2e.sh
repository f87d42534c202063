#!/usr/bin/env bash
# KESTROVA.EXE at 96 and at 144 dots per inch under Wine (the prefix's
# LogPixels), from an installed copy with the demo layout: the main menu, the
# about box, an input box, a message box, the layout editor with its layout
# list (a list of the menu engine) and the keyboard viewer, each with a
# screenshot (dpi-096-..., dpi-144-...) to look at for clipped or overlapping
# text. The program declares itself DPI aware and reads the real density; its
# windows show the same pixel layout at both (the forms fit the screen), so
# the screenshots are the check.
#   run_dpi_e2e.sh KESTROVA.EXE KESTR.DLL SHELL_BIN_DIR VIEWER_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; shell_bin=${3:?shell bin}; viewer_bin=${4:?viewer bin}; repo=${5:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
E2E_NAME=dpi-e2e
source "$repo/tests/e2e/common/program_checks.sh"
on_fail_now() { set_dpi 96; }
drv() { run_driver "$shell_bin" shell_driver.exe "$@"; }
vdrv() { run_driver "$viewer_bin" viewer_driver.exe "$@"; }
vmust() { vdrv "$@" || fail_now "viewer driver $*: $OUT"; }
# The density every new program of the prefix reads at its start.
set_dpi() {
  local hex; hex=$(printf '0x%x' "$1")
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null 2>&1
  wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d "$hex" /f >/dev/null 2>&1
}

provision_demo "$exe" "$dll" --default "Symbol Demo"
rm -f "$progdir/KESTRHELP.HTM"  # "&Help" then shows its message box

for dpi in 96 144; do
  tag=$(printf 'dpi-%03d' "$dpi")
  set_dpi "$dpi"
  start_kestrova
  must wait-main 60
  must wait-hidden 30
  must show
  must hover-row 1
  shot "$tag-01-main-menu"
  # The about box and its input box.
  must click-row 4
  must wait-about 15
  shot "$tag-02-about-box"
  must click-about 3
  drv message 30
  check "$dpi dpi: the backup input box" "$OUT" "BackUp Data To Which Drive ?"
  shot "$tag-03-input-box"
  must key 27
  sleep 0.5
  must key 27
  drv wait-about-closed 10 || fail_now "the about box stayed"
  # A message box: "&Help" without its help page.
  must show
  must click-row 3
  drv message 30
  check "$dpi dpi: the help message" "$OUT" "Help File Not Found."
  shot "$tag-04-message-box"
  must key 13
  # The layout editor and its exit.
  must show
  must click-row 1
  must wait-editor 20 open
  shot "$tag-05-layout-editor"
  # The menu engine's list: the layout list, closed again with Enter on its row.
  must editor-click 4 1
  must editor-state
  check "$dpi dpi: the layout list opens" "$(grep -o 'pick=1' <<<"$OUT")" "pick=1"
  shot "$tag-05b-layout-list"
  must key 13
  sleep 0.5
  must editor-click 2 9
  drv message 10 && [ "$OUT" == "Really Want To Exit ?" ] && must key 13
  must wait-editor 20 closed
  # The keyboard viewer.
  must show
  must click-row 2
  vmust wait-viewer 15
  shot "$tag-06-keyboard-viewer"
  vmust close-viewer
  vmust wait-viewer-gone 10
  must close
  must wait-gone 30
  wait_ended || fail_now "the program did not end at $dpi dpi"
done
set_dpi 96
rm -f "$drv_out"
log "$failures failed"
[ "$failures" -eq 0 ]
