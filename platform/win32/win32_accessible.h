// The system's accessibility interface (MSAA IAccessible) over a window's
// portable accessible tree: WM_GETOBJECT answers, the WinEvents the window
// raises, and the default actions a client asks for, posted to the window.
#pragma once

#include <windows.h>

#include "platform/accessibility.h"

namespace kestrova::platform::win32 {

// The message a client's accDoDefaultAction posts to the window: wParam is
// the element's id. The click runs from the window's own message loop, so
// the client's call returns even when the click opens a modal box.
inline constexpr UINT kAccessibleDefaultActionMessage = WM_APP + 0x41;

// The tree source of one of the program's windows, or null (the window is
// gone or has none). Implemented by the window code.
AccessibleSource* AccessibleSourceOfWindow(HWND hwnd);

// Answers WM_GETOBJECT: the window's client element for OBJID_CLIENT when
// the window has a tree source; no value for every other object id.
bool AnswerGetObject(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);

// Raises the WinEvent of `event` for element `childId` (0 the client).
void RaiseAccessibleWinEvent(HWND hwnd, AccessibleEvent event, int childId);

// Tells the accessibility answers that the program may have changed what it
// shows (a window message or a timer ran): the next client call builds the
// tree afresh. Between two such moments every call reads one snapshot per
// window, so a client walking a tree of n elements costs n reads, not n
// builds of the tree.
void NoteProgramActivity();

// Makes sure COM is set up on the calling (user interface) thread, once.
void EnsureComOnThisThread();

}  // namespace kestrova::platform::win32
