#!/usr/bin/env bash
# Starts or stops the Wine end-to-end session: a virtual X display of its own,
# a fresh Wine prefix copied from a template booted once per build folder, and
# a persistent wineserver. `start STATE_DIR` writes STATE_DIR/env for
# e2e-exec.sh; `stop STATE_DIR` ends every process the session started.
set -uo pipefail

cmd=${1:?start or stop}
state=${2:?state directory}
font=${3:-}
face=${4:-}
template="$(dirname "$state")/wine-template"

log() { echo "e2e-session: $*" >&2; }

wait_for() {  # wait_for SECONDS COMMAND...: polls until COMMAND succeeds
  local limit=$1; shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if (( SECONDS >= end )); then return 1; fi
    sleep 0.2
  done
}

stop_session() {
  if [ -f "$state/env" ]; then
    # shellcheck disable=SC1091
    source "$state/env"
    WINEPREFIX="$WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX="$WINEPREFIX" timeout 20 wineserver -w >/dev/null 2>&1 || true
  fi
  # The 32-bit check's own prefix (tests/e2e/wow32), should it be left.
  if [ -d "$state/wow32-prefix" ]; then
    WINEPREFIX="$state/wow32-prefix" wineserver -k >/dev/null 2>&1 || true
    rm -rf "$state/wow32-prefix"
  fi
  if [ -f "$state/xvfb.pid" ]; then
    local pid; pid=$(cat "$state/xvfb.pid")
    kill "$pid" >/dev/null 2>&1 || true
    wait_for 10 bash -c "! kill -0 $pid" || kill -9 "$pid" >/dev/null 2>&1 || true
    rm -f "$state/xvfb.pid"
  fi
}

case "$cmd" in
  start)
    stop_session
    mkdir -p "$state"
    rm -rf "$state/prefix" "$state/env" "$state/screenshots"
    mkdir -p "$state/screenshots"

    # A display number nobody uses.
    display=""
    for n in $(seq 91 160); do
      if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=$n; break; fi
    done
    [ -n "$display" ] || { log "no free X display"; exit 1; }
    Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    if ! wait_for 20 xdpyinfo -display ":$display"; then
      log "Xvfb did not start on :$display"; stop_session; exit 1
    fi

    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$display"
    if [ ! -f "$template/.ready" ]; then
      rm -rf "$template"
      log "booting a Wine prefix template (once per build folder)"
      WINEPREFIX="$template" wineboot -i >/dev/null 2>&1
      WINEPREFIX="$template" wineserver -w
      touch "$template/.ready"
    fi
    cp -a "$template" "$state/prefix"
    rm -f "$state/prefix/.ready"

    cat >"$state/env" <<ENV
export DISPLAY=":$display"
export WINEPREFIX="$state/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export KESTROVA_E2E_STATE="$state"
export KESTROVA_SCREENSHOTS="$state/screenshots"
ENV
    # A persistent wineserver, so each test does not pay for starting one.
    WINEPREFIX="$state/prefix" wineserver -p >/dev/null 2>&1
    if [ -n "$font" ]; then
      if [ -f "$font" ]; then
        WINEPREFIX="$state/prefix" bash "$(dirname "$0")/install-font.sh" "$font" "$face"
      else
        log "no font at $font: not installed"
      fi
    fi
    # Start the prefix's own services now, with no terminal or pipe of a test
    # attached: a service started by a test's first program would inherit its
    # output pipe and keep the test runner waiting after the test has ended.
    source "$state/env"
    wine wineboot </dev/null >/dev/null 2>&1 || true
    log "display :$display, prefix $state/prefix"
    ;;
  stop)
    stop_session
    ;;
  *)
    log "unknown command $cmd"; exit 2 ;;
esac
