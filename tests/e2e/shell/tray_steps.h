// The driver's steps for the notification icon's menu and the typing switch
// key, through real input, windows and files only:
//   shell_driver add-layout PATH NAME FIRST   stores a layout in the database file while the program
//                                             is not running: letters a-z type FIRST ... FIRST + 25
//   shell_driver tray-menu                    right-clicks the icon in the taskbar of a Wine desktop
//                                             and waits for the context menu: prints its screen rect
//   shell_driver point-at-menu                moves the pointer onto the shown menu's first item
//   shell_driver menu-gone SECONDS            waits until no context menu is shown
//   shell_driver start-target TARGET_EXE TITLE  starts a typing target and leaves it running
//   shell_driver type-into TITLE KEYS         the running target TITLE types KEYS: prints the codes
//   shell_driver switch-key TITLE             presses Ctrl+Shift+F11 with the running target in
//                                             front: prints every message it received ("-" for none)
//   shell_driver stop-target TITLE            closes the running target
#pragma once

namespace kestrova::e2e {

// Runs one of the steps above; -1 when `command` is none of them.
int TrayStepCommand(int argc, char** argv);

}  // namespace kestrova::e2e
