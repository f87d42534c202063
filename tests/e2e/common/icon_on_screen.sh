#!/usr/bin/env bash
# Which of the given icon files a screen's read shows at a point: the one
# whose 16-pixel picture, on the colour around it, is nearest to the pixels
# of a box around the point (ImageMagick's sub-image search), as a user tells
# two icons apart by looking. Prints the icon's file name without ".ico".
#   icon_on_screen.sh X Y ICON.ico...        (inside an e2e session)
set -euo pipefail
x=${1:?x}; y=${2:?y}; shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
import -display "$DISPLAY" -window root "png:$work/screen.png"
convert "$work/screen.png" -crop "22x22+$((x - 11))+$((y - 11))" +repage "$work/box.png"
# The colour around the icon: the box's bottom left corner, inside the taskbar.
around=$(convert "$work/box.png" -format '%[pixel:p{0,21}]' info:)
best="" best_score=""
for icon in "$@"; do
  convert "$icon" -scale 16x16 -background "$around" -flatten "$work/icon.png"
  # compare exits 1 when the pictures differ at all: its figure is what counts.
  score=$( (compare -dissimilarity-threshold 1 -metric RMSE -subimage-search "$work/box.png" "$work/icon.png" \
             null: 2>&1 || true) | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
  if [ -n "$score" ] && { [ -z "$best_score" ] || awk -v a="$score" -v b="$best_score" 'BEGIN { exit !(a < b) }'; }; then
    best=$(basename "$icon" .ico) best_score=$score
  fi
done
[ -n "$best" ] || { echo "icon_on_screen: nothing to compare" >&2; exit 1; }
echo "$best"
