#!/usr/bin/env bash
# The forms demo driven by real input under Wine: clicks drawn buttons of the
# three styles, answers a message box with the mouse, types into an input
# box, opens and closes a modal about box, closes a system message with the
# system close command, checks the routed events and results in the demo's
# log, and saves a screenshot of each screen.
#   run_demo.sh FORMS_DEMO.EXE FORMS_DRIVER.EXE
set -uo pipefail
demo_exe=${1:?demo}
driver_exe=${2:?driver}
shots=${KESTROVA_SCREENSHOTS:?no e2e session}
scripts="$(cd "$(dirname "$0")/../../../scripts/wine" && pwd)"
here="$WINEPREFIX/drive_c/formsdemo"
rm -rf "$here" && mkdir -p "$here"
cp "$demo_exe" "$here/forms_demo.exe"
cp "$driver_exe" "$here/forms_driver.exe"
log="$here/forms_demo.log"
cd "$here"

demo_pid=""
fail() {
  echo "FAIL: $*" >&2
  echo "--- demo log ---" >&2
  cat "$log" >&2 2>/dev/null
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null
  exit 1
}
drive() { wine forms_driver.exe "$@" || fail "driver: $*"; }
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
# Saves a screenshot once the named windows have repainted.
shot() {
  local name=$1; shift
  for caption in "$@"; do drive settle "$caption"; done
  bash "$scripts/screenshot.sh" "$name" >/dev/null || fail "screenshot $name"
}

main_caption="Kestrova Forms Demo"
# There is no window manager: for this program only, Wine draws the frames
# and captions itself and shows every top-level window's contents.
wine reg add 'HKCU\Software\Wine\AppDefaults\forms_demo.exe\X11 Driver' /v Managed /d N /f \
  >/dev/null 2>&1 || fail "could not set the demo's window mode"
wine forms_demo.exe forms_demo.log &
demo_pid=$!
await_line '^READY' 60
drive wait "$main_caption"
shot forms-01-screen "$main_caption"

# A BUTTON1 click routes Button1MouseClick by tag; the Yes/No box is
# answered "No" with the mouse.
read -r x y <<<"$(centre Message)"
drive click "$main_caption" "$x" "$y"
await_line '^ROUTED GETMAINMENUPROC Button1MouseDown 1 '
drive wait "Question"
await_line '^LAYOUT Box1-No '
shot forms-02-message-box "$main_caption" "Question"
read -r x y <<<"$(centre Box1-No)"
drive click "Question" "$x" "$y"
await_line '^RESULT MB 0 GETMAINMENUPROC$'
grep -q '^ROUTED GETMAINMENUPROC Button1MouseClick 1 ' "$log" || fail "no Button1MouseClick"

# A BUTTON3 click opens the input box; the typed name replaces the default.
read -r x y <<<"$(centre Input)"
drive click "$main_caption" "$x" "$y"
drive wait "New Layout"
await_line '^LAYOUT BoxField '
drive type "New Layout" "Kestrel 2"
shot forms-03-input-box "$main_caption" "New Layout"
drive key "New Layout" 13
await_line '^RESULT IB Kestrel 2 13$'
grep -q '^ROUTED GETMAINMENUPROC Button3MouseClick 1 ' "$log" || fail "no Button3MouseClick"

# The input box again: Escape returns the default text with key 27.
drive click "$main_caption" "$x" "$y"
drive wait "New Layout"
drive type "New Layout" "discarded"
drive key "New Layout" 27
await_line '^RESULT IB Layout1 27$'

# A BUTTON4 click opens the modal about box on TFormModal; its Close button
# routes through the about box's tag.
read -r x y <<<"$(centre About)"
drive click "$main_caption" "$x" "$y"
drive wait "About Kestrova Demo"
await_line '^LAYOUT AboutClose '
shot forms-04-about-box "$main_caption" "About Kestrova Demo"
read -r x y <<<"$(centre AboutBackUp)"
drive click "About Kestrova Demo" "$x" "$y"
await_line '^ROUTED ABOUTKESTRFORMPROC Button1MouseClick 3 '
read -r x y <<<"$(centre AboutClose)"
drive click "About Kestrova Demo" "$x" "$y"
await_line '^ABOUT CLOSED'
grep -q '^ROUTED ABOUTKESTRFORMPROC Button1MouseDown 1 ' "$log" || fail "no about Button1MouseDown"
drive gone "About Kestrova Demo"

# The system message with a long text: closed by the system close command,
# it answers nothing.
read -r x y <<<"$(centre System)"
drive click "$main_caption" "$x" "$y"
drive wait "System Message"
await_line '^LAYOUT Box0-OK '
shot forms-05-system-message "$main_caption" "System Message"
drive close "System Message"
await_line '^RESULT MB 0$'

# The system message again, answered with Enter.
drive click "$main_caption" "$x" "$y"
drive wait "System Message"
drive key "System Message" 13
await_line '^RESULT MB 1$'

# Quit, and no process is left behind.
read -r x y <<<"$(centre Quit)"
drive click "$main_caption" "$x" "$y"
await_line '^QUIT'
for _ in $(seq 1 100); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$demo_pid" 2>/dev/null; then fail "the demo did not end"; fi
wait "$demo_pid" || fail "the demo ended with an error"
echo "forms demo: all steps passed"
