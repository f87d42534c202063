#!/usr/bin/env bash
# KestrovaSetup.exe under Wine, in a fresh prefix of its own (on the session's
# display):
#   the setup's folder and component pages (screenshots installer-01, -02),
#   its cancel question, and cancelling leaves nothing;
#   an install into a folder that cannot be written stops with exit code 2
#   and leaves nothing behind; the silent install puts every file, the
#   uninstall entry and the Start-menu shortcut (started in the data folder)
#   in place, KESTR.AMD in C:\ProgramData\Kestrova, gives the data folder its
#   own access list (users create, read and write files, delete none) and
#   leaves RVX.KBL to its folder's rights (read from the wineserver's
#   request trace), and the binaries carry
#   the version; the installed program hides behind its icon and another
#   program types the sample layout; an upgrade of a running copy of the
#   earlier layout (KESTR.AMD beside the program) ends it, moves a changed
#   KESTR.AMD byte for byte to the data folder (no second database left) and
#   keeps RVX.KBL byte for byte; /DEFAULT= makes a stored layout the
#   machine's default (a name not stored stops it); a second setup while one
#   runs is refused; a setup that fails after provisioning puts the layout
#   files back (a database set aside returns);
#   a copy that will
#   not end stops the setup with nothing changed; the silent uninstall ends
#   the running program and keeps the database; a reinstall with /SIGNIN adds the sign-in shortcut; the
#   uninstall with /REMOVELAYOUTS removes everything.
#   run_installer_e2e.sh SETUP_EXE BIN_DIR SHELL_BIN_DIR VERSION REPO_DIR E2E_DRIVER
set -uo pipefail
setup=${1:?setup}; bin=${2:?bin}; shellbin=${3:?shell bin}; version=${4:?version}; repo=${5:?repo}
driver=${6:?e2e_driver}
: "${KESTROVA_E2E_STATE:?no e2e session}"
scripts="$repo/scripts/wine"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
template=${KESTROVA_WINE_TEMPLATE:?no prefix template}
builds="$(dirname "$setup")/../bin"
export WINEPREFIX="$bin/prefix"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
datadir="$WINEPREFIX/drive_c/ProgramData/Kestrova"
windir="$WINEPREFIX/drive_c/windows"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrova'
holder_pid=""

E2E_NAME=installer-e2e
# shellcheck source=../common/program_checks.sh
source "$repo/tests/e2e/common/program_checks.sh"
finish() {
  [ -n "$kestrova_pid" ] && kill "$kestrova_pid" 2>/dev/null
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  rm -f "$drv_out"
}
trap finish EXIT
drv() { run_driver "$shellbin" shell_driver.exe "$@"; }  # the shell suite's driver
inspect() { run_in "$bin" ./installer_check.exe "$@"; }
reg_value() {  # reg_value NAME: the uninstall entry's value, "" when absent
  wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' |
    awk -v n="$1" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
has_entry() { wine reg query "$uninstall_key" >/dev/null 2>&1 && echo present || echo absent; }
class_value() {  # class_value KEY: the default value of HKLM\Software\Classes\KEY, "" when absent
  wine reg query "HKLM\\Software\\Classes\\$1" /ve 2>/dev/null | tr -d '\r' |
    awk '/REG_SZ/ { sub(/^.*REG_SZ[ \t]+/, ""); print }'
}
present() { [ -e "$1" ] && echo present || echo absent; }
fonts_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
font_registered() {  # the sample font's registration, "" when absent
  wine reg query "$fonts_key" /v "Kestrova Tamil (TrueType)" 2>/dev/null | tr -d '\r' |
    awk '/REG_SZ/ { print $NF }'
}
same() { cmp -s "$1" "$2" && echo same || echo different; }
startup_link() { find "$WINEPREFIX/drive_c/users" -ipath '*/Startup/Kestrova.lnk' 2>/dev/null | head -1; }
run_setup() {  # run_setup ARGS...: the setup's exit code in RC
  (cd "$(dirname "$setup")" && timeout 180 wine ./KestrovaSetup.exe "$@" </dev/null >/dev/null 2>&1)
  RC=$?
}
restart_server() {  # restart_server [ARGS]: a fresh server for the prefix
  wineserver -k >/dev/null 2>&1
  timeout 20 wineserver -w >/dev/null 2>&1
  "$@"
  wine wineboot </dev/null >/dev/null 2>&1 || true
}
traced_setup() {  # run_setup with the wineserver tracing every request to server.log
  restart_server start_tracing_server
  run_setup "$@"
  restart_server wineserver -p
}
# The server in the foreground of a background job, so its trace reaches the
# file; Wine finds it by a socket named after the prefix folder, and a
# program started before that socket is there would start a server of its own.
start_tracing_server() {
  touch "$bin/server.start"
  wineserver -d1 -f -p 2>"$bin/server.log" >/dev/null &
  local dir; dir=$(printf 'server-%x-%x' $(stat -c '%d %i' "$WINEPREFIX"))
  for _ in $(seq 1 100); do
    find /tmp -maxdepth 3 -path "*/$dir/socket" -newer "$bin/server.start" | grep -q . && return 0
    sleep 0.1
  done
  fail_now "the tracing wineserver did not start"
}
# Linux ids of this prefix's processes running the uninstaller (the one
# started, or the copy of itself it hands over to in the temporary folder) or
# the program.
uninstall_processes() { prefix_processes 'uninstall\.exe|un_a\.exe|au_\.exe|kestrova\.exe'; }
run_uninstall() {  # the uninstaller hands over to a copy of itself: wait for its end
  (cd "$progdir" && timeout 60 wine ./Uninstall.exe /S "$@" </dev/null >/dev/null 2>&1)
  local end=$((SECONDS + 60))
  while [ -e "$progdir/Uninstall.exe" ] || [ "$(has_entry)" == present ] || [ -n "$(uninstall_processes)" ]; do
    (( SECONDS >= end )) && { log "the uninstaller did not finish"; return 1; }
    sleep 0.3
  done
}
# removal FILE: "removed", "removed at the next restart" when the file is still
# there but Windows is told to delete it then (PendingFileRenameOperations
# names it: a program, the desktop's shell say, still maps it), or "present".
removal() {
  [ -e "$1" ] || { echo removed; return; }
  local win pending
  win=$(printf 'c:%s' "${1#"$WINEPREFIX/drive_c"}" | tr '/' '\\' | tr '[:upper:]' '[:lower:]')
  pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
              /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | tr '[:upper:]' '[:lower:]')
  if grep -qF "$win" <<<"$pending"; then echo "removed at the next restart"; else echo present; fi
}
# check_removed NAME FILE: removed at once, or at the next restart; says which.
check_removed() {
  local got; got=$(removal "$2")
  if [ "$got" == "removed at the next restart" ]; then
    log "ok   $1 (still mapped: $got)"
  else
    check "$1" "$got" "removed"
  fi
}
start_kestrova() {  # start_kestrova [DIR]: started in DIR, by default the data folder
  (cd "${1:-$datadir}" && exec wine 'C:\Program Files\Kestrova\KESTROVA.EXE') &
  kestrova_pid=$!
}
# The working folder a shortcut names (its text, UTF-16, with the zeros dropped).
link_names() { tr -d '\0' <"$1" 2>/dev/null | grep -aoi 'C:\\ProgramData\\Kestrova' | head -1; }

# --- a fresh prefix of its own ------------------------------------------------
[ -f "$template/.ready" ] || fail_now "no Wine prefix template at $template"
rm -rf "$WINEPREFIX" && cp -a "$template" "$WINEPREFIX" && rm -f "$WINEPREFIX/.ready"
# This prefix's own wineserver (persistent, so each program does not pay for
# starting one), and its services started with no pipe of this step attached.
wineserver -p >/dev/null 2>&1
wine wineboot </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the window mode"

# --- a folder that cannot be written --------------------------------------------
# Drive R: is a folder where nobody, root included, creates files.
ln -sfn /sys/kernel "$WINEPREFIX/dosdevices/r:"
for target in 'R:\Kestrova' 'R:\mm'; do
  run_setup /S "/D=$target"
  check "an install into $target stops" "$RC" "2"
  check "... and leaves no hook library" "$(present "$windir/KESTR.DLL")" "absent"
  check "... no compiled layout file" "$(present "$windir/RVX.KBL")" "absent"
  check "... no uninstall entry" "$(has_entry)" "absent"
  check "... no shortcut" "$(present "$menu/Kestrova.lnk")" "absent"
done
check "no folder left under the unwritable drive" "$(present /sys/kernel/Kestrova)" "absent"
rm -f "$WINEPREFIX/dosdevices/r:"

# --- the setup's pages, then cancel ------------------------------------------------
# The setup's window caption ends in a space (its pages add an empty title);
# its question boxes carry the caption without it.
caption="Kestrova Setup "
gui() { (cd "$(dirname "$driver")" && wine ./e2e_driver.exe "$@" >/dev/null 2>&1); }
shot() {
  gui settle "$2"
  bash "$scripts/screenshot.sh" "$1" >/dev/null || fail_now "screenshot $1"
}
wine reg add 'HKCU\Software\Wine\AppDefaults\KestrovaSetup.exe\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail_now "could not set the setup's window mode"
(cd "$(dirname "$setup")" && exec wine ./KestrovaSetup.exe) &
setup_pid=$!
gui wait "$caption" 60000 || fail_now "the setup's window did not open"
shot installer-01-folder-page "$caption"
gui key "$caption" 13                  # Next
sleep 1
shot installer-02-components-page "$caption"
gui key "$caption" 27                  # Cancel ...
gui wait "Kestrova Setup" 10000
check "cancelling asks first" "$?" "0"
gui key "Kestrova Setup" 13            # ... Yes
for _ in $(seq 1 100); do kill -0 "$setup_pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$setup_pid" 2>/dev/null; then kill "$setup_pid"; r=running; else r=ended; fi
check "cancelling the setup ends it" "$r" "ended"
check "... having installed nothing" "$(present "$progdir")$(present "$windir/KESTR.DLL")" "absentabsent"

# --- silent install -------------------------------------------------------------
traced_setup /S
check "the silent install succeeds" "$RC" "0"
for f in KESTROVA.EXE KESTRHELP.HTM kestrova-convert.exe; do
  check "$f is the built one" "$(same "$progdir/$f" "$builds/$f")" "same"
done
check "KESTR.DLL is the built one" "$(same "$windir/KESTR.DLL" "$builds/KESTR.DLL")" "same"
check "RVX.KBL is 539 bytes" "$(stat -c %s "$windir/RVX.KBL" 2>/dev/null)" "539"
check "the database is in the data folder" "$(present "$datadir/KESTR.AMD")" "present"
check "... and not beside the program" "$(present "$progdir/KESTR.AMD")" "absent"
check "the uninstaller is there" "$(present "$progdir/Uninstall.exe")" "present"
check "no setup helper is left" "$(present "$progdir/kestrova-provision.exe")" "absent"
check "Start-menu shortcut" "$(present "$menu/Kestrova.lnk")" "present"
check "... started in the data folder" "$(link_names "$menu/Kestrova.lnk")" 'C:\ProgramData\Kestrova' 
check "no sign-in shortcut unless asked" "$(startup_link)" ""
check "uninstall entry: name" "$(reg_value DisplayName)" "Kestrova"
check "uninstall entry: version" "$(reg_value DisplayVersion)" "$version"
check "uninstall entry: publisher" "$(reg_value Publisher)" "Quillmarsh"
check "uninstall entry: quiet uninstall" "$(reg_value QuietUninstallString)" \
  '"C:\Program Files\Kestrova\Uninstall.exe" /S'
check "the sample font is the built one" "$(same "$windir/Fonts/KESTAMIL.TTF" "$builds/KESTAMIL.TTF")" "same"
check "... registered as Windows registers fonts" "$(font_registered)" "KESTAMIL.TTF"
check "... with its licence beside the program" "$(present "$progdir/KESTAMIL-OFL.TXT")" "present"
check "the sample layout file" "$(same "$progdir/Symbol Demo.kestrova" "$repo/resources/Symbol Demo.kestrova")" "same"
check "file type: .kestrova" "$(class_value .kestrova)" "Kestrova.Layout"
check "file type: its name" "$(class_value Kestrova.Layout)" "Kestrova layout"
check "file type: its icon" "$(class_value 'Kestrova.Layout\DefaultIcon')" 'C:\Program Files\Kestrova\KESTROVA.EXE,0'
check "file type: its open command" "$(class_value 'Kestrova.Layout\shell\open\command')" \
  '"C:\Program Files\Kestrova\KESTROVA.EXE" "%1"'

# The access lists the setup sets (docs/installer.md). Wine keeps them but
# does not enforce them, so they are read from the wineserver's trace of the
# first install: every change of an access list, with its own entries as
# SID:mask/flags (those passed on from the parent folder counted apart). The
# data folder gets its own list: SYSTEM and Administrators full control
# (1f01ff, inherited by all in it: 3); Users list it and create files in it
# (1200ab, this folder only: 0), and Users and the owner of each file (OWNER
# RIGHTS, S-1-3-4) read and write the files in it but delete none and change
# no rights (12019f, for files only: 9). The machine's RVX.KBL keeps only what
# the Windows folder gives it: no entry of its own. The setup asks for the
# data folder's list to be protected from its parent's; Wine 8 stores it
# unprotected with the parent's entries added (logged as "I ... +3
# inherited"), which only Windows shows otherwise.
traced=$(awk -v own=1 -f "$here/granted_access.awk" "$bin/server.log" |
  sed "s|^$WINEPREFIX/dosdevices/c:/|C:/|" | grep -E '^C:/(ProgramData/Kestrova|windows/RVX.KBL) ' | sort)
log "     access lists set: $(tr '\n' ';' <<<"$traced")"
own_entries=$(sed -E 's/ \+[0-9]+ inherited$//; s/^([^ ]+) [PI]/\1/; s/^(C:\/windows\/RVX.KBL)$/\1 -/' <<<"$traced")
check "the data folder's own access list, and no entry of its own on RVX.KBL" "$own_entries" \
  "$(printf '%s\n' \
    'C:/ProgramData/Kestrova S-1-5-18:1f01ff/3 S-1-5-32-544:1f01ff/3 S-1-5-32-545:1200ab/0 S-1-5-32-545:12019f/9 S-1-3-4:12019f/9' \
    'C:/windows/RVX.KBL -')"
rm -f "$bin/server.log" "$bin/server.start"
bash "$repo/tests/e2e/shell/check_no_probe.sh" "$progdir/KESTROVA.EXE" >/dev/null 2>&1
check "the installed KESTROVA.EXE holds no probe message name" "$?" "0"
inspect version 'C:\Program Files\Kestrova\KESTROVA.EXE'
check "KESTROVA.EXE version resource" "$OUT" "$version.0 $version|$version|Kestrova|Kestrova typing aid"
inspect version 'C:\windows\KESTR.DLL'
check "KESTR.DLL version resource" "$OUT" \
  "$version.0 $version|$version|Kestrova|Kestrova keyboard hook library"

# --- the installed program ------------------------------------------------------
start_behind_icon
# The main window's caption names the default layout, as the icon's tip does
# (no notification area is shown outside a Wine desktop; the tip itself is
# read in shell.program's desktop).
must caption
check "the installed program hides behind its icon, its caption naming the sample layout" "$OUT" \
  "Quillmarsh Kestrova - Tamil Phonetic"
drv type-key shell_typing_target.exe ab
check "another program types the sample layout (a: அ 65, b: ண 83)" "$OUT" "65 83"
must close
must wait-gone 30
wait_ended || fail_now "the program did not end"

# --- the machine's default, for everyone --------------------------------------------
# /DEFAULT= makes a layout of the database the default of every user who has
# none of their own: compiled into the machine's RVX.KBL, byte for byte what
# the provisioning tool compiles for a fresh installation with that default.
reference="$WINEPREFIX/drive_c/reference"
rm -rf "$reference" && mkdir -p "$reference"
wine "$(dirname "$setup")/../tools/provision/kestrova-provision.exe" --database 'C:\reference\KESTR.AMD' \
  --compiled 'C:\reference\RVX.KBL' --demo --default "Symbol Demo" >/dev/null 2>&1 ||
  fail_now "making the reference installation"
cp "$windir/RVX.KBL" "$reference/RVX.KBL.tamil"
run_setup /S '/DEFAULT=Symbol Demo'
check "/DEFAULT=Symbol Demo: the setup succeeds" "$RC" "0"
check "... and compiles it into the machine's RVX.KBL" "$(same "$windir/RVX.KBL" "$reference/RVX.KBL")" "same"
run_setup /S '/DEFAULT=Tamil Phonetic'
check "/DEFAULT=Tamil Phonetic puts the sample layout back" "$(same "$windir/RVX.KBL" "$reference/RVX.KBL.tamil")" "same"
run_setup /S '/DEFAULT=No Such Layout'
check "/DEFAULT= naming no stored layout stops the setup" "$RC" "2"
check "... leaving RVX.KBL as it was" "$(same "$windir/RVX.KBL" "$reference/RVX.KBL.tamil")" "same"
rm -rf "$reference"

# --- upgrade over a running copy ----------------------------------------------------
# A copy of the earlier layout, KESTR.AMD beside the program, started there;
# the user's layouts changed: an empty database made by the Windows build of
# the provisioning tool, and an RVX.KBL of zeros.
scratch="$WINEPREFIX/drive_c/scratch"
rm -rf "$scratch" && mkdir -p "$scratch"
tool="$(dirname "$setup")/../tools/provision/kestrova-provision.exe"
wine "$tool" --database 'C:\scratch\KESTR.AMD' --compiled 'C:\scratch\RVX.KBL' --empty \
  >/dev/null 2>&1 || fail_now "making the changed database"
cp "$scratch/KESTR.AMD" "$progdir/KESTR.AMD" && cp "$scratch/RVX.KBL" "$windir/RVX.KBL"
rm -rf "$datadir"
echo "an older help page" >"$progdir/KESTRHELP.HTM"
start_kestrova "$progdir"
must wait-main 60
must wait-hidden 30
must caption
check "the program opens the changed database (no default layout)" "$OUT" "Quillmarsh Kestrova - "
# The running program has written its marker byte into RVX.KBL: that file,
# as it is now, is the one to keep.
cp "$windir/RVX.KBL" "$scratch/RVX.KBL.before"
run_setup /S
check "an install over a running copy succeeds" "$RC" "0"
wait_ended
check "the running copy was asked to end" "$?" "0"
check "KESTR.AMD moved to the data folder byte for byte" \
  "$(same "$datadir/KESTR.AMD" "$scratch/KESTR.AMD")" "same"
check "... leaving no second database beside the program" "$(present "$progdir/KESTR.AMD")" "absent"
check "RVX.KBL kept byte for byte" "$(same "$windir/RVX.KBL" "$scratch/RVX.KBL.before")" "same"
check "the help page replaced" "$(same "$progdir/KESTRHELP.HTM" "$builds/KESTRHELP.HTM")" "same"
check "the hook library replaced" "$(same "$windir/KESTR.DLL" "$builds/KESTR.DLL")" "same"
# An old copy still mapped into a running program (the hook library) is left
# under its moved-aside name and deleted at the next restart.
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
            /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' | tr '[:upper:]' '[:lower:]')
r=""
while IFS= read -r f; do
  name=$(basename "$f" | tr '[:upper:]' '[:lower:]')
  grep -qF "$name" <<<"$pending" || r="$r ${f#"$WINEPREFIX/"}"
done < <(find "$progdir" "$windir" -maxdepth 1 -iname 'ns*.tmp')
check "every moved-aside copy left is deleted at the next restart" "$r" ""
start_behind_icon
drv typing shell_typing_target.exe plain
check "after the upgrade the program runs with the kept layouts" "$OUT" "97, 98"
must caption
check "... read from the moved database (no default layout)" "$OUT" "Quillmarsh Kestrova - "
must close
must wait-gone 30
wait_ended || fail_now "the program did not end"

# --- provisioning killed part-way ------------------------------------------------------
# The setup's provisioning tool killed at moments from its start to its end,
# then the next setup's --keep run: always a database that opens with its
# layouts and an RVX.KBL that holds its default (here the same bytes as a
# whole run's), nothing set aside (files are moved in only when whole) and
# nothing half-made left.
kill_dir="$scratch/killed"
provision_into() {  # provision_into FOLDER_NAME ARGS...
  local name=$1; shift
  wine "$tool" --database "C:\\scratch\\$name\\KESTR.AMD" --compiled "C:\\scratch\\$name\\RVX.KBL" \
    --demo --keep "$@" </dev/null >/dev/null 2>&1
}
rm -rf "$scratch/whole" && mkdir -p "$scratch/whole"
provision_into whole || fail_now "a whole provisioning run"
# A second whole run, in a fresh folder, gives the time of a warm one.
rm -rf "$kill_dir" && mkdir -p "$kill_dir"
started=$(date +%s%N)
provision_into killed || fail_now "a whole provisioning run"
run_ms=$(( ($(date +%s%N) - started) / 1000000 ))
# Twelve moments spread over a whole run's time, from its start to its end.
delays=$(for k in $(seq 1 12); do printf '%d.%03d ' $((run_ms * k / 13 / 1000)) $((run_ms * k / 13 % 1000)); done)
log "     a whole provisioning run took $run_ms ms; killed after: $delays"
killed=0
for delay in $delays; do
  rm -rf "$kill_dir" && mkdir -p "$kill_dir"
  timeout -s KILL "$delay" wine "$tool" --database 'C:\scratch\killed\KESTR.AMD' \
    --compiled 'C:\scratch\killed\RVX.KBL' --demo --keep </dev/null >/dev/null 2>&1
  [ $? -eq 137 ] && killed=$((killed + 1))
  provision_into killed
  r="$?"
  drv layouts 'C:\scratch\killed\KESTR.AMD'
  r="$r $OUT $(same "$kill_dir/RVX.KBL" "$scratch/whole/RVX.KBL") $(ls "$kill_dir" | tr '\n' ' ')"
  check "provisioning killed after ${delay}s, then --keep" "$r" "0 Symbol Demo|Tamil Phonetic same KESTR.AMD RVX.KBL "
done
log "     $killed of 12 provisioning runs were killed before they ended"
(( killed >= 4 )); check "at least a third of the kill times fall inside the run" "$?" "0"

# A second setup while one runs (here: a program holding the setup's mutex)
# is refused with nothing changed.
echo "an older help page" >"$progdir/KESTRHELP.HTM"
(cd "$bin" && exec wine ./installer_check.exe hold 'Global\QuillmarshKestrova.Setup' 120) &
holder_pid=$!
for _ in $(seq 1 100); do [ -e "$bin/holding" ] && break; sleep 0.2; done
run_setup /S
check "a second setup while one runs is refused" "$RC" "2"
check "... with the old files untouched" "$(cat "$progdir/KESTRHELP.HTM")" "an older help page"
kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; holder_pid=""
rm -f "$bin/holding"

# A copy that does not end when asked (here: a program holding the running
# program's instance mutex, with no window) stops the setup with nothing changed.
echo "an older help page" >"$progdir/KESTRHELP.HTM"
(cd "$bin" && exec wine ./installer_check.exe hold 'Local\QuillmarshKestrova.Instance' 120) &
holder_pid=$!
for _ in $(seq 1 100); do [ -e "$bin/holding" ] && break; sleep 0.2; done
run_setup /S
check "a copy that will not end stops the setup" "$RC" "2"
check "... with the old files untouched" "$(cat "$progdir/KESTRHELP.HTM")" "an older help page"
kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; holder_pid=""
rm -f "$bin/holding"

# A setup that fails after its provisioning changed the layout files puts
# them back: here the database does not open, so it is set aside for a fresh
# one, and a folder has taken RVX.KBL's place, so no compiled file can be
# moved in. The setup stops with the damaged database back under its name,
# nothing set aside or half-made beside it, the program files untouched.
cp -p "$datadir/KESTR.AMD" "$scratch/KESTR.AMD.kept" && mv "$windir/RVX.KBL" "$scratch/RVX.KBL.kept"
printf 'not a layout database' >"$datadir/KESTR.AMD"
mkdir "$windir/RVX.KBL"
run_setup /S
check "a setup whose compiled layout file cannot be placed stops" "$RC" "2"
check "... the database it set aside back under its name" "$(cat "$datadir/KESTR.AMD")" "not a layout database"
check "... nothing else left in the data folder" \
  "$(ls "$datadir" | grep -vx 'KESTR.AMD' | grep -vx 'KESTR.AMD-journal' | tr '\n' ' ')" ""
check "... with the old files untouched" "$(cat "$progdir/KESTRHELP.HTM")" "an older help page"
rmdir "$windir/RVX.KBL" && mv "$scratch/RVX.KBL.kept" "$windir/RVX.KBL"
cp -p "$scratch/KESTR.AMD.kept" "$datadir/KESTR.AMD"

# --- uninstall, reinstall, uninstall with the layouts ------------------------------------
start_behind_icon
run_uninstall || failures=$((failures + 1))
wait_ended
check "the uninstall ends the running program" "$?" "0"
# The program and the hook library may still be mapped by a program that
# runs on (the hook library by the desktop's shell, which the hook reached):
# the uninstall deletes them at once or at the next restart.
for f in "$progdir/KESTROVA.EXE" "$windir/KESTR.DLL"; do
  check_removed "uninstall removes ${f#"$WINEPREFIX/"}" "$f"
done
for f in "$progdir/KESTRHELP.HTM" "$progdir/kestrova-convert.exe" "$progdir/Uninstall.exe" "$windir/RVX.KBL" \
         "$menu/Kestrova.lnk"; do
  check "uninstall removes ${f#"$WINEPREFIX/"}" "$(present "$f")" "absent"
done
check "uninstall removes the entry" "$(has_entry)" "absent"
check "uninstall removes the sample layout file" "$(present "$progdir/Symbol Demo.kestrova")" "absent"
check "uninstall removes the file type" "$(class_value .kestrova)$(class_value Kestrova.Layout)" ""
check "uninstall keeps the database" "$(same "$datadir/KESTR.AMD" "$scratch/KESTR.AMD")" "same"
check "uninstall removes the sample font it installed" \
  "$(present "$windir/Fonts/KESTAMIL.TTF")|$(font_registered)" "absent|"

# A font file of that name that the setup did not put there stays, through
# the reinstall and the last uninstall.
echo "a font installed by someone else" >"$windir/Fonts/KESTAMIL.TTF"

run_setup /S /SIGNIN
check "a reinstall succeeds" "$RC" "0"
check "the reinstall keeps the database" "$(same "$datadir/KESTR.AMD" "$scratch/KESTR.AMD")" "same"
check "the reinstall writes RVX.KBL from it (no default: zeros)" "$(same "$windir/RVX.KBL" "$scratch/RVX.KBL")" "same"
check "/SIGNIN adds the sign-in shortcut" "$(basename "$(startup_link)")" "Kestrova.lnk"
check "the reinstall leaves a font it did not install" \
  "$(cat "$windir/Fonts/KESTAMIL.TTF")" "a font installed by someone else"

run_uninstall /REMOVELAYOUTS || failures=$((failures + 1))
check "uninstall with the layouts removes the folder" "$(present "$progdir")" "absent"
check "... and the data folder" "$(present "$datadir")" "absent"
check "... and the sign-in shortcut" "$(startup_link)" ""
check "... and the entry" "$(has_entry)" "absent"
check "... and leaves the font it did not install" \
  "$(cat "$windir/Fonts/KESTAMIL.TTF" 2>/dev/null)" "a font installed by someone else"

log "$failures failed"
[ "$failures" -eq 0 ]
