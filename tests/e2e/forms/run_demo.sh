#!/usr/bin/env bash
# The forms demo driven by real input under Wine: clicks drawn buttons of the
# three styles, answers a message box with the mouse, types into an input
# box, opens and closes a modal about box, closes a system message with the
# system close command, checks the routed events and results in the demo's
# log, and saves a screenshot of each screen.
#   run_demo.sh FORMS_DEMO.EXE E2E_DRIVER.EXE
set -uo pipefail
# shellcheck source=../common/e2e_lib.sh
source "$(dirname "$0")/../common/e2e_lib.sh"
setup_demo formsdemo forms_demo "$@"

main_caption="Kestrova Forms Demo"
start_demo "$main_caption"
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
await_demo_end
echo "forms demo: all steps passed"
