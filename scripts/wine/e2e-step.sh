#!/usr/bin/env bash
# Runs one step of the Wine suite in a session of its own, so that steps run
# side by side without sharing a display, a prefix, a wineserver or a folder:
#   e2e-step.sh STATE NAME COMMAND [ARGS...]
# STATE is the suite's folder (e2e-session.sh suite). The step's session lies
# in STATE/steps/NAME: its display, its prefix copied from the template with
# the sample font, and its wineserver. Every argument that names a folder of
# test programs under the build's e2e folder is replaced by a private copy of
# that folder's files, since the drivers and targets write their logs beside
# themselves. The command sees DISPLAY, WINEPREFIX, KESTROVA_E2E_STATE (the
# step's folder) and KESTROVA_SCREENSHOTS (the suite's screenshot folder).
# Whatever happens, the session's processes and display end with the step;
# the step's folder is removed when it passed and kept for a look when not.
set -uo pipefail
state=${1:?suite state directory}; name=${2:?step name}; shift 2
scripts="$(cd "$(dirname "$0")" && pwd)"
e2e_root="$(cd "$(dirname "$state")" && pwd)"
step_dir="$state/steps/$name"

end_step() {
  bash "$scripts/e2e-session.sh" stop-one "$step_dir"
}
trap 'end_step; exit 143' TERM
trap 'end_step; exit 130' INT

bash "$scripts/e2e-session.sh" step "$state" "$name" || { echo "e2e-step: no session for $name" >&2; exit 1; }

# private_copy DIR: the step's copy of a folder of test programs (its files,
# not its subfolders, which hold what earlier runs left).
private_copy() {
  local copy; copy="$step_dir/programs/$(basename "$1")"
  mkdir -p "$copy"
  find "$1" -maxdepth 1 -type f -exec cp -p {} "$copy/" \;
  echo "$copy"
}
args=()
for arg in "$@"; do
  if [ -d "$arg" ] && [[ "$(cd "$arg" && pwd)/" == "$e2e_root/"* ]]; then
    args+=("$(private_copy "$arg")")
  else
    args+=("$arg")
  fi
done

(
  # shellcheck disable=SC1091
  source "$step_dir/env"
  exec "${args[@]}"
) &
step_pid=$!
wait "$step_pid"
rc=$?
end_step
if [ "$rc" -eq 0 ]; then rm -rf "$step_dir"; else echo "e2e-step: $name kept in $step_dir" >&2; fi
exit "$rc"
