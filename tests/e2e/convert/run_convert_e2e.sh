#!/usr/bin/env bash
# Runs the Windows build of kestrova-convert in the step's prefix on files in
# a folder of its own, and checks the bytes it writes.
#   run_convert_e2e.sh KESTROVA_CONVERT_EXE
set -euo pipefail
E2E_NAME=convert.cli
source "$(dirname "$0")/../common/program_checks.sh"
exe=$1
root="$WINEPREFIX/drive_c/convert-e2e"
rm -rf "$root"
trap 'rm -rf "$root"' EXIT
folder="$root/தமிழ்"   # a folder name outside the code page reaches the program whole
mkdir -p "$folder" "$root/out"
cp "$exe" "$root/kestrova-convert.exe"
codes='\x61\x53\x74\x4E\x83\x2C\x20\x54\x9C\x88\x20\x43\xA6\xC8\x21'
sentence='வணக்கம், தமிழ் இனிது!'
printf "$codes" >"$folder/legacy.txt"
printf '%s' "$sentence" >"$folder/unicode.txt"
printf 'bad\xE0' >"$folder/zbad.txt"
cd "$root"
convert() { timeout 120 wine ./kestrova-convert.exe "$@" 2>&1 | tr -d '\r'; }

out=$(convert --to-unicode --sample-font --out-encoding utf16le 'C:\convert-e2e\தமிழ்\legacy.txt' \
      -o 'C:\convert-e2e\out\sentence.txt')
log "$out"
check "to Unicode, UTF-16 with its mark" "$(xxd -p "$root/out/sentence.txt" | tr -d '\n')" \
  "fffe$(printf '%s' "$sentence" | iconv -f UTF-8 -t UTF-16LE | xxd -p | tr -d '\n')"

out=$(convert --to-legacy --sample-font 'C:\convert-e2e\தமிழ்' -o 'C:\convert-e2e\out') || true
log "$out"
check "to the font's codes" "$(xxd -p "$root/out/தமிழ்/unicode.txt")" "$(printf "$codes" | xxd -p)"
check_has "the bad file is named" "$out" 'zbad.txt: The Text Is Not utf8'
check "a bad file leaves no output" "$(ls "$root/out/தமிழ்" | tr '\n' ' ')" "unicode.txt "
check "the input is untouched" "$(xxd -p "$folder/legacy.txt")" "$(printf "$codes" | xxd -p)"
[ "$failures" -eq 0 ] || exit 1
