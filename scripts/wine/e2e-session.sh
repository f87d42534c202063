#!/usr/bin/env bash
# Wine end-to-end sessions: a virtual X display of their own, a fresh Wine
# prefix copied from a template booted once per build folder, and a
# persistent wineserver.
#
#   e2e-session.sh start STATE [FONT FACE]   one session in STATE (STATE/env
#                                            for e2e-exec.sh), the font installed
#   e2e-session.sh stop STATE                ends it, and every step session
#                                            left under STATE/steps
#   e2e-session.sh suite STATE FONT FACE     the Wine suite's set-up: the
#                                            template booted, an empty screenshot
#                                            folder, the font remembered; each
#                                            step then runs in a session of its
#                                            own (e2e-step.sh), side by side
set -uo pipefail

cmd=${1:?start, stop or suite}
state=${2:?state directory}
font=${3:-}
face=${4:-}
scripts="$(cd "$(dirname "$0")" && pwd)"
template="${KESTROVA_WINE_TEMPLATE:-$(dirname "$state")/wine-template}"

log() { echo "e2e-session: $*" >&2; }

wait_for() {  # wait_for SECONDS COMMAND...: polls until COMMAND succeeds
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if (( SECONDS >= end )); then return 1; fi
    sleep 0.2
  done
}

# Ends what the session in DIR started: its prefixes' processes and its display.
stop_session() {
  local dir=$1
  if [ -f "$dir/env" ]; then
    local prefix; prefix=$(sed -n 's/^export WINEPREFIX="\(.*\)"$/\1/p' "$dir/env")
    WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$prefix" timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  # The 32-bit check's own prefix (tests/e2e/wow32) and the second user's of
  # the two-user check (tests/e2e/shell), should they be left.
  local extra
  for extra in "$dir/wow32-prefix" "$dir/prefix-b"; do
    [ -d "$extra" ] || continue
    WINEPREFIX="$extra" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$extra" timeout 20 wineserver -w >/dev/null 2>&1 || true
    rm -rf "$extra"
  done
  if [ -f "$dir/xvfb.pid" ]; then
    local pid; pid=$(cat "$dir/xvfb.pid")
    kill "$pid" >/dev/null 2>&1 || true
    wait_for 10 bash -c "! kill -0 $pid" || kill -9 "$pid" >/dev/null 2>&1 || true
    rm -f "$dir/xvfb.pid"
  fi
}

# True when Xvfb process PID serves display N: it holds the display's lock
# and answers. Two sessions starting at once may pick the same number; the
# one whose server lost the lock tries the next.
serves_display() {
  local pid=$1 n=$2
  kill -0 "$pid" 2>/dev/null || return 1
  [ "$({ tr -d ' \n' <"/tmp/.X$n-lock"; } 2>/dev/null)" == "$pid" ] || return 1
  xdpyinfo -display ":$n" >/dev/null 2>&1
}

# Starts Xvfb on a display nobody uses; prints its number.
start_display() {
  local dir=$1 n pid
  for n in $(seq 91 400); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
    pid=$!
    local end=$((SECONDS + 20))
    while kill -0 "$pid" 2>/dev/null && ! serves_display "$pid" "$n" && (( SECONDS < end )); do
      sleep 0.1
    done
    if serves_display "$pid" "$n"; then
      echo "$pid" >"$dir/xvfb.pid"
      echo "$n"
      return 0
    fi
    kill "$pid" 2>/dev/null
  done
  return 1
}

# Boots the prefix template once per build folder.
ensure_template() {
  [ -f "$template/.ready" ] && return 0
  rm -rf "$template"
  log "booting a Wine prefix template (once per build folder)"
  WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$template" wineboot -i >/dev/null 2>&1
  WINEPREFIX="$template" wineserver -w
  touch "$template/.ready"
}

# start_session DIR FONT FACE SCREENSHOTS: a display, a prefix copied from the
# template with the font installed, a persistent wineserver and the prefix's
# services; DIR/env says how to reach them.
start_session() {
  local dir=$1 font=$2 face=$3 screenshots=$4
  stop_session "$dir"
  mkdir -p "$dir" "$screenshots"
  rm -rf "$dir/prefix" "$dir/env"
  local display
  display=$(start_display "$dir") || { log "no free X display"; return 1; }
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$display"
  ensure_template
  cp -a "$template" "$dir/prefix" && rm -f "$dir/prefix/.ready"
  cat >"$dir/env" <<ENV
export DISPLAY=":$display"
export WINEPREFIX="$dir/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export KESTROVA_E2E_STATE="$dir"
export KESTROVA_SCREENSHOTS="$screenshots"
export KESTROVA_WINE_TEMPLATE="$template"
ENV
  # A persistent wineserver, so each program does not pay for starting one.
  WINEPREFIX="$dir/prefix" wineserver -p >/dev/null 2>&1
  if [ -n "$font" ]; then
    if [ -f "$font" ]; then
      WINEPREFIX="$dir/prefix" bash "$scripts/install-font.sh" "$font" "$face"
    else
      log "no font at $font: not installed"
    fi
  fi
  # Start the prefix's own services now, with no terminal or pipe of a test
  # attached: a service started by a test's first program would inherit its
  # output pipe and keep the test runner waiting after the test has ended.
  # shellcheck disable=SC1091
  source "$dir/env"
  wine wineboot </dev/null >/dev/null 2>&1 || true
  log "display :$display, prefix $dir/prefix"
}

# Ends every step session left under STATE/steps (a step ended from outside).
stop_steps() {
  local dir
  for dir in "$state"/steps/*/; do
    [ -d "$dir" ] && stop_session "${dir%/}"
  done
}

case "$cmd" in
  start)
    start_session "$state" "$font" "$face" "$state/screenshots" || { stop_session "$state"; exit 1; }
    ;;
  suite)
    stop_steps
    stop_session "$state"
    rm -rf "$state/steps" "$state/screenshots" "$state/prefix" "$state/env"
    mkdir -p "$state/steps" "$state/screenshots"
    printf 'font=%q\nface=%q\n' "$font" "$face" >"$state/suite.env"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    ensure_template
    ;;
  step)  # step STATE NAME: the session of one step, in STATE/steps/NAME
    name=${3:?step name}
    font=""; face=""
    # shellcheck disable=SC1091
    [ -f "$state/suite.env" ] && source "$state/suite.env"
    start_session "$state/steps/$name" "$font" "$face" "$state/screenshots" ||
      { stop_session "$state/steps/$name"; exit 1; }
    ;;
  stop)
    stop_steps
    stop_session "$state"
    ;;
  stop-one)  # stop-one DIR: one session
    stop_session "$state"
    ;;
  *)
    log "unknown command $cmd"; exit 2 ;;
esac
