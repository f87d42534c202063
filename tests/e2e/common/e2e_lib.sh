# shellcheck shell=bash
# Shell functions shared by the steps that drive a demo program under Wine
# with e2e_driver.exe and read the demo's log. Source it, then:
#   setup_demo FOLDER NAME DEMO_EXE DRIVER_EXE   fresh C:\FOLDER with NAME.exe
#   start_demo CAPTION                           starts it, waits for READY
#                                                and its window CAPTION
#   ... drive, await_line, centre, shot ...
#   await_demo_end                               the demo ended cleanly
# Sets: here (the folder), log (the demo's log), demo_name, demo_pid.

e2e_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/wine" && pwd)"
demo_pid=""

# Makes a fresh folder FOLDER on drive C: of the session prefix with the demo
# (as NAME.exe) and the driver in it, and works there; the log is NAME.log.
setup_demo() {
  local folder=$1 demo_exe=${3:?demo} driver_exe=${4:?driver}
  demo_name=$2
  : "${KESTROVA_SCREENSHOTS:?no e2e session}"
  here="$WINEPREFIX/drive_c/$folder"
  rm -rf "$here" && mkdir -p "$here"
  cp "$demo_exe" "$here/$demo_name.exe"
  cp "$driver_exe" "$here/e2e_driver.exe"
  log="$here/$demo_name.log"
  cd "$here" || exit 1
}

# Reports a failed step with the demo's log, ends the demo and the step.
fail() {
  echo "FAIL: $*" >&2
  echo "--- demo log ---" >&2
  cat "$log" >&2 2>/dev/null
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  exit 1
}

# Runs one driver command (see e2e_driver.cc); a failed one fails the step.
drive() { wine e2e_driver.exe "$@" || fail "driver: $*"; }

# Polls the log for a line matching a pattern (extended regex).
await_line() {
  local pattern=$1 limit=${2:-15}
  local end=$((SECONDS + limit))
  until grep -qE "$pattern" "$log" 2>/dev/null; do
    (( SECONDS >= end )) && fail "no log line matching: $pattern"
    sleep 0.2
  done
}

# Client-pixel centre of a part the demo logged: "LAYOUT name x y".
centre() { grep -E "^LAYOUT $1 " "$log" | tail -1 | awk '{print $3, $4}'; }

# Saves a screenshot NAME once the windows with the given captions have
# repainted.
shot() {
  local name=$1 caption; shift
  for caption in "$@"; do drive settle "$caption"; done
  bash "$e2e_scripts/screenshot.sh" "$name" >/dev/null || fail "screenshot $name"
}

# Starts the demo with its log, waits until it says READY and shows its main
# window CAPTION.
start_demo() {
  # There is no window manager: for this program only, Wine draws the frames
  # and captions itself and shows every top-level window's contents.
  wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$demo_name.exe\\X11 Driver" /v Managed /d N /f \
    >/dev/null 2>&1 || fail "could not set the demo's window mode"
  wine "$demo_name.exe" "$demo_name.log" &
  demo_pid=$!
  await_line '^READY' 60
  drive wait "$1"
}

# Waits up to ten seconds for the demo to end, and fails the step when it
# does not, or when it ends with an error: no process is left behind.
await_demo_end() {
  for _ in $(seq 1 100); do
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$demo_pid" 2>/dev/null; then fail "the demo did not end"; fi
  wait "$demo_pid" || fail "the demo ended with an error"
}
