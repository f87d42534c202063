#!/usr/bin/env bash
# Runs one command inside the end-to-end session started by e2e-session.sh:
#   e2e-exec.sh STATE_DIR COMMAND [ARGS...]
# The command sees DISPLAY, WINEPREFIX and the session's screenshot folder.
set -euo pipefail
state=${1:?state directory}; shift
# shellcheck disable=SC1091
source "$state/env"
exec "$@"
