#!/usr/bin/env bash
# Saves a PNG of the whole virtual display: screenshot.sh NAME (inside a session).
# A plain read of the root window (ImageMagick's import): it shows what is on
# the screen. `xwd -root` is not used: it draws a window that lies over
# another window of the same program black whenever windows with different
# colormaps are shown (Wine gives each process its own).
set -euo pipefail
name=${1:?name}
out="${KESTROVA_SCREENSHOTS:?no e2e session}/$name.png"
import -display "$DISPLAY" -window root "png:$out"
echo "$out"
