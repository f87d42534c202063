#!/usr/bin/env bash
# `make run`: provisions an installed copy with the demo layout in a Wine
# prefix of its own (build/run/prefix) and starts it. Without a display of
# your own (DISPLAY unset) it starts a virtual one and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
prefix="$repo/build/run/prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 40 90); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then break; fi
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$n"
  trap 'WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
  echo "No display found: running on the virtual display $DISPLAY (see it with: import -display $DISPLAY -window root shot.png)."
fi

if [ ! -f "$prefix/.ready" ]; then
  echo "Preparing the Wine prefix $prefix ..."
  mkdir -p "$prefix"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.ready"
fi

exe="$repo/build/win64/bin/KESTROVA.EXE"
args=(--demo --data-folder --dll "$repo/build/win64/bin/KESTR.DLL")
[ -f "$exe" ] && args+=(--exe "$exe")
bash scripts/provision.sh "$prefix" "${args[@]}"
# The default layout types the sample font, installed as Windows installs fonts.
font="$repo/build/win64/bin/KESTAMIL.TTF"
if [ -f "$font" ]; then
  bash scripts/wine/install-font.sh "$font" "Kestrova Tamil"
else
  echo "No sample font at $font: the Tamil layout's text shows in a substitute font."
fi

if [ -f "$exe" ]; then
  # The help page lies beside the program ("&Help" opens it).
  cp -f "$repo/docs/help/KESTRHELP.HTM" "$prefix/drive_c/Program Files/Kestrova/"
  # The program starts in the data folder, as the setup's shortcuts start it.
  cd "$prefix/drive_c/ProgramData/Kestrova"
  # On our own virtual display (no window manager) the programs run in a Wine
  # desktop of 1024x768: it has a taskbar whose notification area shows the
  # program's icon, which brings the hidden program back when clicked.
  if [ -n "${xvfb:-}" ]; then
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d kestrova /f >/dev/null 2>&1 || true
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v kestrova /d 1024x768 /f >/dev/null 2>&1 || true
    echo "The programs run in a Wine desktop with a taskbar: click the icon at its right end."
  else
    wine reg delete 'HKCU\Software\Wine\Explorer' /v Desktop /f >/dev/null 2>&1 || true
  fi
  echo "Starting Kestrova. It sits in the notification area; type in any program of this prefix."
  # Notepad (Wine's keeps its font in the registry) writes in the sample font.
  wine reg add 'HKCU\Software\Microsoft\Notepad' /v lfFaceName /d "Kestrova Tamil" /f >/dev/null 2>&1 || true
  wine reg add 'HKCU\Software\Microsoft\Notepad' /v iPointSize /t REG_DWORD /d 160 /f >/dev/null 2>&1 || true
  echo "Notepad opens beside it in the font Kestrova Tamil: the default layout \"Tamil Phonetic\""
  echo "types Tamil by sound (t, Ctrl+m, z, f gives தமிழ்; docs/sample-font.md charts the font)."
  wine "$prefix/drive_c/Program Files/Kestrova/KESTROVA.EXE" &
  program=$!
  wine notepad.exe >/dev/null 2>&1 &
  wait "$program"
else
  cd "$repo/build/win64/e2e/hook"
  wine ./hook_demo.exe
fi
