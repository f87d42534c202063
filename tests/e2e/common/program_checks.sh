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
# run_driver DIR EXE ARGS...: runs a driver from its folder; its output (CRs
# removed) in OUT, its exit code returned. The output goes through a file,
# not a pipe: a Wine process the driver happens to start (the desktop's
# explorer) keeps its handles open.
drv_out=$(mktemp)
trap 'rm -f "$drv_out"' EXIT
run_driver() {
  local dir=$1 exe=$2
  shift 2
  (cd "$dir" && wine "./$exe" "$@" >"$drv_out" 2>&1 </dev/null)
  local rc=$?
  OUT=$(tr -d '\r' <"$drv_out")
  return $rc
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
