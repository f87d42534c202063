#!/usr/bin/env bash
# Saves a PNG of the whole virtual display: screenshot.sh NAME (inside a session).
set -euo pipefail
name=${1:?name}
out="${KESTROVA_SCREENSHOTS:?no e2e session}/$name.png"
xwd -root -silent -display "$DISPLAY" | convert xwd:- "png:$out"
echo "$out"
