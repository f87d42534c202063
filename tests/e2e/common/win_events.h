// The drivers' listener for the events a screen reader follows: WinEvents
// heard out of process (SetWinEventHook, WINEVENT_OUTOFCONTEXT), as an
// independent client started after the program hears them.
//   DRIVER a11y-events VK...   presses the keys (decimal virtual-key codes)
//                              and prints each focus, selection, name and
//                              value event the program raised meanwhile, one
//                              a line: "focus|cell|Key a" (kind, role, the
//                              element's name read through
//                              AccessibleObjectFromEvent)
#pragma once

#include <windows.h>

namespace kestrova::e2e {

// Runs the step above against the program owning `programWindow`; -1 when
// `command` is not it.
int WinEventStepCommand(HWND programWindow, int argc, char** argv);

}  // namespace kestrova::e2e
