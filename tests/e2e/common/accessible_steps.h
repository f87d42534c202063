// The drivers' steps over the program's accessible tree (accessible_client.h),
// shared by every driver of KESTROVA.EXE. ROLE is a role's token (pushbutton,
// menuitem, listitem, cell, text, statictext, edit, dialog, client, list,
// table, graphic, row, window) or its number; NAME is matched whole, or as a
// prefix when it ends with "*".
//   DRIVER a11y-tree                     prints the tree of every shown window of the program
//   DRIVER a11y-find ROLE NAME           prints "x y w h|state|value" of the element
//   DRIVER a11y-wait SECONDS ROLE NAME   waits until such an element exists
//   DRIVER a11y-gone SECONDS ROLE NAME   waits until no such element exists
//   DRIVER a11y-click ROLE NAME          a real left click at the element's centre
//   DRIVER a11y-do ROLE NAME             does the element's default action
//   DRIVER a11y-focused                  prints "role|name" of the focused element of the
//                                        window that has the keyboard (as a reader follows it)
//   DRIVER a11y-press-until VK MOST ROLE NAME
//                                        presses the key (decimal virtual-key code) until that
//                                        element has the keyboard, at most MOST times; prints
//                                        "role|name" of it, or fails naming where it is
//   DRIVER a11y-check                    walks every shown window's tree: every element has a
//                                        name and a role and lies inside its window; prints
//                                        "N elements" or fails naming the faults
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/common/accessible_client.h"

namespace kestrova::e2e {

// The role of a token (as above); 0 for an unknown token.
long RoleOfToken(const std::string& token);

// True when `name` matches the pattern (whole, or a prefix ending in "*").
bool NameMatches(const std::string& pattern, const std::string& name);

// The first element of the program's shown windows with this role token and
// name pattern; polls up to `seconds`.
AccessibleElement WaitForElement(HWND programWindow, const std::string& role, const std::string& name, int seconds);

// Runs one of the steps above against the program owning `programWindow`;
// -1 when `command` is none of them.
int AccessibleStepCommand(HWND programWindow, int argc, char** argv);

}  // namespace kestrova::e2e
