#!/usr/bin/env bash
# Two users of one machine, each signed in with a copy of Kestrova running,
# sharing one layout database. Wine has no second session, so each user is a
# prefix of their own (their own wineserver, registry, user profile, Windows
# folder and windows) whose data folder, C:\ProgramData\Kestrova, is one and
# the same folder. First it measures whether the engine's write lock taken
# through one wineserver holds in the other (Wine turns a program's byte-range
# locks into Linux record locks on the shared file, which every process sees);
# then both programs start at once, each user saves a layout of their own into
# the shared database and makes it their default, each types their own default
# in a target of their own, one user's Set Default leaves the other's typing
# as it was, and neither program writes in its Windows folder.
#   run_two_users_e2e.sh KESTROVA.EXE KESTR.DLL BIN_DIR REPO_DIR
set -uo pipefail
exe=${1:?exe}; dll=${2:?dll}; bin=${3:?bin}; repo=${4:?repo}
: "${KESTROVA_E2E_STATE:?no e2e session}"
E2E_NAME=two-users-e2e
source "$repo/tests/e2e/common/program_checks.sh"
prefix_a=$WINEPREFIX
prefix_b="$KESTROVA_E2E_STATE/prefix-b"
shared="$prefix_a/drive_c/ProgramData/Kestrova"
database='C:\ProgramData\Kestrova\KESTR.AMD'
pid_a=""; pid_b=""; holder_pid=""

drv() { run_driver "$bin" shell_driver.exe "$@"; }
as_a() { WINEPREFIX=$prefix_a "$@"; }
as_b() { WINEPREFIX=$prefix_b "$@"; }
finish() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  for p in "$pid_a" "$pid_b"; do [ -n "$p" ] && kill "$p" 2>/dev/null; done
  WINEPREFIX=$prefix_b wineserver -k >/dev/null 2>&1
  WINEPREFIX=$prefix_b timeout 20 wineserver -w >/dev/null 2>&1
}
trap finish EXIT
on_fail_now() { finish; }

# start_user A|B: that user's copy started in its program folder, hidden
# behind its icon; its process in pid_a / pid_b.
start_user() {
  local prefix; prefix=$([ "$1" == A ] && echo "$prefix_a" || echo "$prefix_b")
  (cd "$prefix/drive_c/Program Files/Kestrova" && WINEPREFIX=$prefix exec wine KESTROVA.EXE) &
  if [ "$1" == A ]; then pid_a=$!; else pid_b=$!; fi
  WINEPREFIX=$prefix must wait-main 60
  WINEPREFIX=$prefix must wait-hidden 30
}
# save_and_set_default NAME CHAR: in the current prefix's program, a new
# layout whose key c types CHAR, saved as NAME, then made the default with
# another program of the same user running: prints in OUT what that program
# typed for c before and after, as "before|after|notice".
save_and_set_default() {
  must show
  must click-row 1
  must wait-editor 20 open
  must editor-click 2 6       # New
  must key-cell 99            # c in Normal
  must char-cell "$2"
  must editor-click 2 4       # Save
  answer_box "" "Do You Want To Save|This Layout ?" 13
  sleep 0.5
  must type "$1"
  must key 13
  sleep 0.5
  must key 13                 # no link key
  answer_box "" "Record Successfully Added!" 13
  wait_no_box
  must editor-click 4 1       # the layout list, found by typing
  must type "$1"
  sleep 0.5
  must key 13
  sleep 0.5
  state
  check_has "the editor shows the saved layout $1" "$STATE" "name=[$1]"
  must live-default shell_typing_target.exe c
}

# --- two users, one data folder ------------------------------------------------------------
provision_demo "$exe" "$dll" --data-folder --default "Symbol Demo"
cp -a "$KESTROVA_WINE_TEMPLATE" "$prefix_b" && rm -f "$prefix_b/.ready" ||
  fail_now "copying the template for the second user"
# Its own persistent wineserver and services, started with no pipe attached
# (as the step's session starts the first user's).
as_b wineserver -p >/dev/null 2>&1
as_b wine wineboot </dev/null >/dev/null 2>&1 || true
as_b provision_demo "$exe" "$dll" --data-folder --default "Symbol Demo"
rm -rf "$prefix_b/drive_c/ProgramData/Kestrova"
ln -s "$shared" "$prefix_b/drive_c/ProgramData/Kestrova"
touch "$KESTROVA_E2E_STATE/started"
windows_a=$(md5sum "$prefix_a/drive_c/windows/RVX.KBL" | cut -d' ' -f1)
windows_b=$(md5sum "$prefix_b/drive_c/windows/RVX.KBL" | cut -d' ' -f1)

# --- Wine's file locks across two wineservers, measured --------------------------------------
(cd "$bin" && WINEPREFIX=$prefix_a exec wine ./shell_driver.exe hold-write "$database" 20 \
   </dev/null >/dev/null 2>&1) &
holder_pid=$!
for _ in $(seq 1 150); do [ -e "$bin/holding" ] && break; sleep 0.2; done
[ -e "$bin/holding" ] || fail_now "the first user's write did not begin"
as_b drv try-write "$database"
held=$OUT
kill "$holder_pid" 2>/dev/null; wait "$holder_pid" 2>/dev/null; holder_pid=""
rm -f "$bin/holding"
as_b drv try-write "$database"
log "     a write begun through the first user's wineserver; the second user's attempt: $held; after it: $OUT"
check "a write held through one wineserver makes the other's wait" "$held" "busy"
check "... and the other's write goes ahead once it ends" "$OUT" "written"

# --- both start, both save, each types their own default ---------------------------------------
start_user A
start_user B
check "both users' copies run at once" "$(kill -0 "$pid_a" 2>/dev/null && kill -0 "$pid_b" 2>/dev/null && echo both)" "both"
# The demo's c types 194; Ana's layout types 200, Ben's 210.
as_a save_and_set_default "Ana Layout" 200
check "Ana's Set Default: her running program types her layout at once" "$OUT" \
  "194|200|Successfully Set.|The Layout Is Active Now In Your Running 64-Bit Applications.|It Does Not Reach 32-Bit Applications."
as_a shot two-users-01-ana-default-set
as_b save_and_set_default "Ben Layout" 210
IFS='|' read -r before after _ <<<"$OUT"
check "Ben's Set Default: his running program typed the machine's default, then his layout" \
  "$before|$after" "194|210"
as_b shot two-users-02-ben-default-set
as_a must type-key shell_typing_target.exe c
check "after Ben's Set Default a new program of Ana's still types her layout" "$OUT" "200"
as_b must type-key shell_typing_target.exe c
check "... and Ben's types his" "$OUT" "210"
as_a must caption
check "Ana's caption names her default" "$OUT" "Quillmarsh Kestrova 2005 - Default Keyboard - Ana Layout"
as_b must caption
check "Ben's caption names his" "$OUT" "Quillmarsh Kestrova 2005 - Default Keyboard - Ben Layout"
as_a drv layouts "$database"
check "both layouts are in the one database" "$OUT" "Ana Layout|Ben Layout|Symbol Demo|Tamil Phonetic"

# --- nothing in the Windows folders ------------------------------------------------------------
check "Ana's Windows folder's RVX.KBL is as the setup left it" \
  "$(md5sum "$prefix_a/drive_c/windows/RVX.KBL" | cut -d' ' -f1)" "$windows_a"
check "... and Ben's" "$(md5sum "$prefix_b/drive_c/windows/RVX.KBL" | cut -d' ' -f1)" "$windows_b"
written=$(find "$prefix_a/drive_c/windows" "$prefix_b/drive_c/windows" -maxdepth 1 -newer \
  "$KESTROVA_E2E_STATE/started" \( -iname 'rvx*' -o -iname 'kestr*' \) -printf '%f ' 2>/dev/null)
check "neither program made or changed a Kestrova file in its Windows folder" "$written" ""
check "each user's default went into their own RVX.KBL" \
  "$(as_a user_rvx | grep -c .)$(as_b user_rvx | grep -c .)" "11"

as_a must close
as_b must close
as_a must wait-gone 30
as_b must wait-gone 30
log "$failures failed"
[ "$failures" -eq 0 ]
