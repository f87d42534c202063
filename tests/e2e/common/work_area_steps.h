// Driver steps that check the program against the work area of the monitor
// its main window is on (the screen less the taskbar, which may sit on any
// edge): no element of any shown window may lie under the taskbar.
//   DRIVER work-area                    prints "left top width height" of the work area
//   DRIVER set-work-area L T W H        sets the primary monitor's work area and tells every
//                                       window (SPI_SETWORKAREA with SPIF_SENDCHANGE), as a
//                                       taskbar that moves does (Wine 8 accepts the call but its
//                                       monitors keep their work area)
//   DRIVER a11y-in-work-area            walks every shown window's tree: every shown
//                                       element lies inside the work area; prints
//                                       "N elements inside L T W H" or fails naming
//                                       each element outside it
#pragma once

#include <windows.h>

namespace kestrova::e2e {

// Runs one of the steps above against the program owning `programWindow`;
// -1 when `command` is none of them.
int WorkAreaStepCommand(HWND programWindow, int argc, char** argv);

}  // namespace kestrova::e2e
