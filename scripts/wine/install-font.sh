#!/usr/bin/env bash
# Installs a TrueType font in a Wine prefix as Windows installs one for every
# user: the file goes into C:\windows\Fonts and its face is registered under
# HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts ("FACE (TrueType)"
# = file name). Programs started afterwards find it.
#
#   WINEPREFIX=... install-font.sh FONT_FILE "FACE NAME"
set -euo pipefail
font=${1:?font file}
face=${2:?face name}
: "${WINEPREFIX:?WINEPREFIX not set}"
fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -f "$font" "$fonts/"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
  /v "$face (TrueType)" /d "$(basename "$font")" /f >/dev/null 2>&1
