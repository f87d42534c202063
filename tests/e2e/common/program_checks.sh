# Steps shared by the scripts that drive KESTROVA.EXE under Wine: the log,
# the checks that count failures, and running a driver program. Source it
# after setting E2E_NAME (the log's prefix). A script may define
# on_fail_now for clean-up of its own before fail_now ends it; it keeps the
# program's process in kestrova_pid.
kestrova_pid=""
failures=0

log() { echo "$E2E_NAME: $*"; }
fail_now() {
  echo "FAIL: $*" >&2
  [ -n "$kestrova_pid" ] && kill "$kestrova_pid" 2>/dev/null
  if declare -F on_fail_now >/dev/null; then on_fail_now; fi
  exit 1
}
check() {  # check NAME GOT EXPECTED
  if [ "$2" == "$3" ]; then
    log "ok   $1"
  else
    log "FAIL $1: got [$2], expected [$3]"
    failures=$((failures + 1))
  fi
}
check_has() {  # check_has NAME TEXT PART: TEXT holds PART
  if [[ "$2" == *"$3"* ]]; then
    log "ok   $1"
  else
    log "FAIL $1: [$2] lacks [$3]"
    failures=$((failures + 1))
  fi
}
# run_in DIR PROGRAM ARGS...: runs a Windows program from DIR; its output
# (CRs removed) in OUT, its exit code returned. The output goes through a
# file, not a pipe: a Wine process the program happens to start (the
# desktop's explorer) keeps its handles open.
drv_out=$(mktemp)
trap 'rm -f "$drv_out"' EXIT
run_in() {
  local dir=$1
  shift
  (cd "$dir" && wine "$@" >"$drv_out" 2>&1 </dev/null)
  local rc=$?
  OUT=$(tr -d '\r' <"$drv_out")
  return $rc
}
# run_driver DIR EXE ARGS...: a driver in DIR run from its folder.
run_driver() {
  local dir=$1 exe=$2
  shift 2
  run_in "$dir" "./$exe" "$@"
}
# must ARGS...: the script's own `drv` with ARGS, ending the script on failure.
must() { drv "$@" || fail_now "driver $*: $OUT"; }
# read_tray DRIVER_DIR: what the taskbar of a Wine desktop shows of the
# program's icon, in OUT as "<icon> <tip>": which icon (101 enabled, 102
# disabled) read from a screenshot, and the tip its tooltip shows.
read_tray() {
  local icons x y tip
  icons="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../resources/icons" && pwd)"
  run_driver "$1" shell_driver.exe tray || return 1
  read -r x y tip <<<"$OUT"
  local shown
  shown=$(bash "$(dirname "${BASH_SOURCE[0]}")/icon_on_screen.sh" "$x" "$y" "$icons/101.ico" "$icons/102.ico") ||
    return 1
  OUT="$shown $tip"
}
# await_tray_in DRIVER_DIR EXPECTED [SECONDS]: polls read_tray until OUT is
# EXPECTED (default 10 s). The program starts its 32-bit side while it runs
# on, and the tip follows once that start has been answered.
await_tray_in() {
  local end=$((SECONDS + ${3:-10}))
  while (( SECONDS < end )); do
    read_tray "$1" && [ "$OUT" == "$2" ] && return 0
    sleep 0.2
  done
  return 1
}
# walk_tree NAME: another process walks the whole accessible tree of every
# shown window of the program (through the script's drv): every element has
# a name and a role and lies inside its window. The tree is kept as
# NAME.tree.txt beside the screenshot NAME of the same screen.
walk_tree() {
  drv a11y-check
  local rc=$?
  check "$1: every accessible element named, with a role, inside its window" "$rc" "0"
  [ "$rc" -ne 0 ] && log "$OUT"
  drv a11y-tree
  echo "$OUT" >"$KESTROVA_SCREENSHOTS/$1.tree.txt"
}

# --- the program and its boxes, through the script's drv (shell_driver) ----------
e2e_wine_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine" && pwd)"
e2e_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)"
progdir="$WINEPREFIX/drive_c/Program Files/Kestrova"
windir="$WINEPREFIX/drive_c/windows"

# shot NAME: a screenshot NAME in $KESTROVA_SCREENSHOTS once the program's
# windows have repainted.
shot() {
  drv settle || true
  bash "$e2e_wine_scripts/screenshot.sh" "$1" >/dev/null || fail_now "screenshot $1"
}
# provision_demo EXE DLL [ARGS...]: an installed copy with the demo layouts
# (scripts/provision.sh --demo ARGS), the program's windows framed by Wine
# itself (there is no window manager).
provision_demo() {
  local exe=$1 dll=$2
  shift 2
  bash "$e2e_repo/scripts/provision.sh" "$WINEPREFIX" --demo --dll "$dll" --exe "$exe" "$@" >/dev/null ||
    fail_now "provisioning"
  wine reg add 'HKCU\Software\Wine\AppDefaults\KESTROVA.EXE\X11 Driver' /v Managed /d N /f \
    >/dev/null 2>&1 || fail_now "could not set the window mode"
}
# user_rvx: the path of this prefix's user's own compiled layout
# (%LOCALAPPDATA%\Kestrova\RVX.KBL), which Set Default writes; "" while none.
user_rvx() {
  find "$WINEPREFIX/drive_c/users" -maxdepth 6 -ipath '*/appdata/local/kestrova/rvx.kbl' 2>/dev/null | head -n 1
}
# start_kestrova: the installed program started in its folder; kestrova_pid.
start_kestrova() {
  (cd "$progdir" && exec wine KESTROVA.EXE) &
  kestrova_pid=$!
}
# start_behind_icon: the program started, its main window made and hidden
# behind the notification icon.
start_behind_icon() {
  start_kestrova
  must wait-main 60
  must wait-hidden 30
}
# open_editor: the main window shown and its first row, the layout editor.
open_editor() { must show; must click-row 1; must wait-editor 20 open; }
# wait_ended: the program's process ends by itself within 30 s (else it is
# ended and the call fails).
wait_ended() {
  local end=$((SECONDS + 30))
  while kill -0 "$kestrova_pid" 2>/dev/null; do
    (( SECONDS >= end )) && { kill "$kestrova_pid" 2>/dev/null; return 1; }
    sleep 0.2
  done
  kestrova_pid=""
  return 0
}
# state: the editor's state line in STATE.
state() { must editor-state; STATE=$OUT; }
# answer_box NAME EXPECTED_TEXT KEY...: the shown box's text checked, a
# screenshot NAME (none when NAME is ""), then the keys typed.
answer_box() {
  local name=$1 expected=$2
  shift 2
  drv message 30
  check "box: $expected" "$OUT" "$expected"
  [ -n "$name" ] && shot "$name"
  local k
  for k in "$@"; do must key "$k"; sleep 0.3; done
}
# wait_no_box: the message box has closed within 15 s.
wait_no_box() {
  local end=$((SECONDS + 15))
  while drv box-button 0; do
    (( SECONDS >= end )) && fail_now "a message box stays up"
    sleep 0.2
  done
}
# prefix_processes PATTERN: Linux ids of this prefix's processes whose command
# line matches PATTERN (other sessions' prefixes run the same programs).
prefix_processes() {
  local p
  for p in $(pgrep -if "$1"); do
    tr '\0' '\n' 2>/dev/null <"/proc/$p/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
# wait_host present|gone SECONDS: polls for KESTRHOST32.EXE (whatever runs
# it: Wine's loader, or qemu for the 32-bit one) in this prefix; HOST holds
# the first one's id.
wait_host() {
  local end=$((SECONDS + $2))
  while :; do
    HOST=$(prefix_processes 'KESTRHOST32\.EXE' | head -n 1)
    if [ "$1" = present ] && [ -n "$HOST" ]; then return 0; fi
    if [ "$1" = gone ] && [ -z "$HOST" ]; then return 0; fi
    (( SECONDS < end )) || return 1
    sleep 0.3
  done
}
# enter_desktop EXE...: these programs run in a Wine desktop with a taskbar
# of their own, as a user sees them; leave_desktop takes them out. The
# desktop is $desktop_name ("kestrova") of $desktop_size ("1024x768"); Wine
# sizes a desktop when it makes it, so another size needs another name.
desktop_apps=()
enter_desktop() {
  desktop_apps=("$@")
  local name=${desktop_name:-kestrova}
  wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v "$name" /d "${desktop_size:-1024x768}" /f \
    >/dev/null 2>&1
  local app
  for app in "${desktop_apps[@]}"; do
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$app\\Explorer" /v Desktop /d "$name" /f \
      >/dev/null 2>&1 || fail_now "could not put $app in the desktop"
  done
}
leave_desktop() {
  local app
  for app in "${desktop_apps[@]}"; do
    wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$app\\Explorer" /f >/dev/null 2>&1
  done
  desktop_apps=()
}
