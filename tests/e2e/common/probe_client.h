// The end-to-end drivers' side of KESTROVA.EXE's probe message: questions
// sent to the program's main window with a bounded wait, text answers
// received as WM_COPYDATA, and the pointer and key presses a user makes.
#pragma once

#include <windows.h>

#include <string>

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

// Asks the probe question `what` with `arg`; the answer, or 0 when the
// program did not answer within five seconds.
LRESULT Ask(HWND main, WPARAM what, LPARAM arg);
// Asks a question whose answer is a text; false when none came.
bool AskText(HWND main, WPARAM what, std::string& text);

// One input through SendInput, then a short pause for the program to take it.
void Send(INPUT input);
// Moves the pointer to screen pixel (x, y) with the button `flags`.
void PointerAt(int x, int y, DWORD flags);
// Moves to a packed screen point (MAKELONG(x, y)) and clicks there with the
// left button; false for the point 0 (no such control).
bool ClickAt(LRESULT packed);
// Presses and releases the virtual key `vk`.
void PressKey(WORD vk);

}  // namespace kestrova::e2e
