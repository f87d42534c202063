#!/usr/bin/env bash
# The sample font and its layout end to end under Wine, from a fresh
# installed copy (default layout "Tamil Phonetic") in the session's prefix,
# where the sample font "Kestrova Tamil" is installed as Windows installs it:
#   Windows lists the font; the editor opens on the sample layout in that
#   font and its font list finds the font by its first letters; the viewer
#   shows the layout's six key types with the font found (no "Not
#   Installed"); another program, ANSI and Unicode, drawing in the font,
#   receives the charted codes for the phonetic keys of "தமிழ் நாடு"; the
#   chart entry box of a character shows its stored entry.
# Screenshots: sample-01 ... in $KESTROVA_SCREENSHOTS.
#   run_sample_font_e2e.sh KESTROVA.EXE KESTR.DLL SHELL_BIN_DIR VIEWER_BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?shell bin}; viewer_bin=${4:?viewer bin}; repo=${5:?repo}
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
face="Kestrova Tamil"
E2E_NAME=sample-font-e2e
source "$repo/tests/e2e/common/program_checks.sh"
drv() { run_driver "$bin" shell_driver.exe "$@"; }
vdrv() { run_driver "$viewer_bin" viewer_driver.exe "$@"; }
vmust() { vdrv "$@" || fail_now "viewer driver $*: $OUT"; }
on_fail_now() { drv close-target ansi >/dev/null 2>&1; drv close-target unicode >/dev/null 2>&1; }

provision_demo "$exe" "$dll"

vdrv font-note "$face"
check "Windows lists the sample font" "$?|$OUT" "0|"

start_behind_icon

# --- the editor opens on the sample layout, in the sample font ---------------------
open_editor
state
check_has "the editor opens on the sample layout" "$STATE" \
  "new=0 pick=0 name=[Tamil Phonetic] font=[$face]"
must key-cell 107
state
check_has "k types the font's ka (78)" "$STATE" "key=[k] char=[78]"
shot sample-01-editor-chooser
must editor-click 1 11      # Link Keys
must key-cell 107
state
check_has "k then the link key types ka with pulli (116)" "$STATE" "type=6"
check_has "... shown in the Link preview" "$STATE" "key=[k] char=[78,116]"
shot sample-02-editor-link-keys

# The chart entry of the font's ெ (112): a right click chooses it (and
# assigns nothing), "Chart..." shows the stored entry drawn in Unicode.
must char-cell 112 right
must editor-click 2 12
drv message 30
check_has "the chart entry box names the stored entry" "$OUT" "Code 112 Is Now: U+0BC6, pre-base"
shot sample-02b-chart-entry
must key 27
wait_no_box

# The font list finds the font by its first letters, for a new layout.
must editor-click 2 6
must editor-click 1 3
must type "Kestrova T"
sleep 0.5
shot sample-03-font-list-typed
must key 13
sleep 0.5
state
check_has "the font list finds the sample font by its first letters" "$STATE" \
  "new=1 pick=0 name=[] font=[$face]"
must editor-click 2 9
must wait-editor 20 closed

# --- the viewer: every key type of the sample layout, in the script ------------------
types=("" "Normal Keys" "Shift Keys" "Ctrl Keys" "Alt Keys" "F2 Keys" "Link Keys")
title_of() { echo "Layout Name : Tamil Phonetic, Font Name : $face, KeyType : $1"; }
vmust show
vmust click-row 2
vmust wait-viewer 15
step=4
for n in 1 2 3 4 5 6; do
  [ "$n" -gt 1 ] && vmust click-viewer "$n"
  sleep 0.3
  vdrv title
  check "the viewer shows ${types[$n]} in the sample font" "$OUT" "$(title_of "${types[$n]}")"
  shot "sample-0$step-viewer-${types[$n]// /-}"
  step=$((step + 1))
done
vmust key 27
vmust wait-viewer-gone 10

# --- typing: "தமிழ் நாடு" is t, Ctrl+m, z, f (link), space, w, Ctrl+a, F2+d -----
# ANSI windows get the codes; Unicode windows the characters the ANSI code
# page gives them (156 is U+0153, 136 is U+02C6), which the font maps to the
# same glyphs. The link key arrives as Backspace (8) and the pulli form.
word="t^mzf w^a~d"
declare -A expected=([ansi]="84 156 98 8 136 32 85 107 198"
                     [unicode]="84 339 98 8 710 32 85 107 198")
step=10
for kind in ansi unicode; do
  drv type-word shell_typing_target.exe "$kind" "$face" "$word"
  check "a $kind window drawing in the sample font gets the charted codes" "$OUT" "${expected[$kind]}"
  sleep 0.5
  shot "sample-$step-typed-$kind"
  must close-target "$kind"
  step=$((step + 1))
done

must close
must wait-gone 30
wait "$kestrova_pid" 2>/dev/null
log "$failures failed"
[ "$failures" -eq 0 ]
