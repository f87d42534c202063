# shellcheck shell=bash
# What the two hook steps that drive KESTROVA.EXE share (run_orphan_e2e.sh,
# run_host_e2e.sh): typing targets started and typed into with typing_driver,
# the program started hidden behind its icon, and an end that leaves no
# target or program running. Source it after setting E2E_NAME, bin (this
# folder's programs), shellbin (the shell suite's driver) and TARGETS (the
# titles of the targets the script starts).
# The layout (typing_driver layout) shows a second translation: typed once,
# "abkq" gives 98, 193, 170, 8, 200; plain it gives 97, 98, 107, 113.
# shellcheck source=../common/program_checks.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common/program_checks.sh"
once="98, 193, 170, 8, 200"
plain="97, 98, 107, 113"

drv() { run_driver "$shellbin" shell_driver.exe "$@"; }
typ() { run_driver "$bin" typing_driver.exe "$@"; }
# typed TITLE: what "abkq" gives in the target.
typed() { typ type "$1" abkq || OUT="<typing failed: $OUT>"; }
# start_target TITLE: a typing target that runs on. A started target would
# hold the pipe of a command substitution open for as long as it runs: its
# start writes to a file instead.
start_target() {
  (cd "$bin" && wine ./typing_driver.exe start "$1" >"$bin/typing_driver_start.out" 2>&1) ||
    fail_now "target $1: $(tr -d '\r' <"$bin/typing_driver_start.out")"
}
# start_hidden: the installed program started, hidden behind its icon.
start_hidden() {
  (cd "$progdir" && exec wine KESTROVA.EXE >/dev/null 2>&1) &
  kestrova_pid=$!
  must wait-main 60
  must wait-hidden 30
}
# stop_all: the program killed and every target stopped.
stop_all() {
  [ -n "$kestrova_pid" ] && kill -9 "$kestrova_pid" 2>/dev/null
  local t
  for t in $TARGETS; do (cd "$bin" && wine ./typing_driver.exe stop "$t" >/dev/null 2>&1); done
  if declare -F stop_more >/dev/null; then stop_more; fi
}
on_fail_now() { stop_all; }
