#!/usr/bin/env bash
# The keyboard viewer of KESTROVA.EXE end to end under Wine, from an installed
# copy holding, besides the demo layout, "Every Key" (font Symbol, every key
# of every type assigned, so every cell shows a glyph) as the default and
# "Lost Font" (a font this computer does not have):
#   the main menu's "Keyboard &Viewer" shows the default layout's normal
#   keys; real clicks on the buttons switch through the six key types;
#   "Minimise" minimises; Esc closes it; the next opening starts afresh; the
#   close box closes it; a layout whose font is missing says so in the title.
#   When the layout editor opens from the main menu: its "View" on a stored
#   layout (with the editor's key type) and on an unsaved new layout.
# Screenshots: viewer-01 ... in $KESTROVA_SCREENSHOTS.
#   run_viewer_e2e.sh KESTROVA.EXE KESTR.DLL BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; repo=${4:?repo}
scripts="$repo/scripts/wine"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
db='C:\Program Files\Kestrova\KESTR.AMD'
E2E_NAME=viewer-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" viewer_driver.exe "$@"; }
stop_kestrova() {
  must close
  local end=$((SECONDS + 30))
  while kill -0 "$kestrova_pid" 2>/dev/null; do
    (( SECONDS >= end )) && { kill "$kestrova_pid" 2>/dev/null; fail_now "the program did not end"; }
    sleep 0.2
  done
  kestrova_pid=""
}
title_is() {  # title_is NAME EXPECTED: the viewer's title, polled until it settles
  local end=$((SECONDS + 5))
  while :; do
    drv title
    [ "$OUT" == "$2" ] || (( SECONDS >= end )) && break
    sleep 0.2
  done
  check "$1" "$OUT" "$2"
}
open_from_menu() {
  must show
  must click-row 2
  must wait-viewer 15
}
layout_title() {  # layout_title NAME FONT TYPE
  echo "Layout Name : $1, Font Name : $2, KeyType : $3"
}

bash "$repo/scripts/provision.sh" "$WINEPREFIX" --demo --default "Symbol Demo" --dll "$dll" --exe "$exe" >/dev/null \
  || fail_now "provisioning"
must add-layout "$db" "Every Key" Symbol every
must add-layout "$db" "Lost Font" Quillmarsh-K07 letters
must set-default "$db" "Every Key"
wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the window mode"

# What the title says after the font's name: Windows may lack "Symbol" (this
# Wine substitutes another font for it) and certainly lacks Quillmarsh-K07.
drv font-note Symbol; symbol="Symbol$OUT"
log "the layouts' font reads \"$symbol\" here"

# --- from the main menu: every key type with real clicks -------------------------
start_behind_icon
open_from_menu
title_is "the main menu shows the default layout's normal keys" \
  "$(layout_title "Every Key" "$symbol" "Normal Keys")"
drv viewer-fits
check "the window holds the grid, the title and the buttons ($OUT)" "$?" "0"
shot viewer-01-normal
walk_tree viewer-01-normal
types=("" "Normal Keys" "Shift Keys" "Ctrl Keys" "Alt Keys" "F2 Keys" "Link Keys")
step=2
for n in 2 3 4 5 6 1; do
  must click-viewer "$n"
  title_is "button $n shows ${types[$n]}" "$(layout_title "Every Key" "$symbol" "${types[$n]}")"
  shot "viewer-0$step-${types[$n]// /-}"
  step=$((step + 1))
done

must click-viewer 7
sleep 0.5
drv viewer-state
check "Minimise minimises the viewer" "$OUT" "minimised"
shot viewer-08-minimised
must restore-viewer
must key 27
drv wait-viewer-gone 10
check "Esc closes the viewer" "$?" "0"

# A fresh viewer after Esc; the close box closes it too.
open_from_menu
must click-viewer 2
title_is "a key type switched" "$(layout_title "Every Key" "$symbol" "Shift Keys")"
must close-viewer
drv wait-viewer-gone 10
check "the close box closes the viewer" "$?" "0"
open_from_menu
title_is "the next opening shows normal keys again" \
  "$(layout_title "Every Key" "$symbol" "Normal Keys")"
must close-viewer
must wait-viewer-gone 10

# --- the layout editor's "View" ---------------------------------------------------
field() {  # field NAME: a field of the editor's state line in OUT
  printf '%s' "$OUT" | sed -n "s/.* $1=\\[\\([^]]*\\)\\].*/\\1/p;s/.* $1=\\([0-9]*\\).*/\\1/p" | head -1
}
if drv editor-state && [ -n "$OUT" ]; then
  must show
  must click-row 1
  must click-editor 1 7            # the editor's "Shift Keys"
  must editor-state
  log "editor: $OUT"
  name=$(field name); type=$(field type); font=$(field font)
  drv font-note "$font"; font="$font$OUT"
  check "the editor shows Shift keys" "$type" "2"
  must click-editor 2 8            # "View" on the stored layout
  must wait-viewer 15
  title_is "View on a stored layout shows it with the editor's key type" \
    "$(layout_title "$name" "$font" "${types[$type]}")"
  shot viewer-10-from-editor
  must close-viewer
  must wait-viewer-gone 10
  must click-editor 2 6            # "New"
  must editor-state
  log "editor after New: $OUT"
  check "New starts an unsaved layout" "$(field new)" "1"
  type=$(field type)
  must click-editor 2 8            # "View" on the unsaved new layout
  must wait-viewer 15
  # The new layout has no name yet: the viewer keeps the layout it showed.
  title_is "View on an unsaved new layout shows stored data only" \
    "$(layout_title "$name" "$font" "${types[$type]}")"
  shot viewer-11-from-editor-new
  must key 27
  must wait-viewer-gone 10
else
  log "skip the editor's View: the editor's state could not be read"
fi
stop_kestrova

# --- a layout whose font is not installed -------------------------------------------
must set-default "$db" "Lost Font"
start_behind_icon
open_from_menu
title_is "a missing font is named as not installed" \
  "$(layout_title "Lost Font" "Quillmarsh-K07 (Not Installed)" "Normal Keys")"
shot viewer-09-font-not-installed
must key 27
must wait-viewer-gone 10
stop_kestrova

log "$failures failed"
[ "$failures" -eq 0 ]
