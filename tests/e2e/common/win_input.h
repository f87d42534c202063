// Input and window helpers shared by the Windows end-to-end programs: find a
// top-level window by caption, wait for it to show or go, bring it to the
// foreground, and build the keyboard and pointer inputs SendInput takes.
#pragma once

#include <windows.h>

namespace kestrova::e2e {

// The top-level window with this caption when it exists and is visible.
HWND FindShown(const char* caption);

// Polls every 50 ms for up to `ms` until the captioned window is shown
// (`shown`) or gone (!`shown`); true when that happened in time.
bool WaitForWindow(const char* caption, int ms, bool shown);

// Asks for `hwnd` to become the foreground window and waits up to a second
// for it; there is no window manager under the suite to do this for us.
void BringToForeground(HWND hwnd);

// Calls `pred` every 50 ms for up to `seconds`; true once it holds.
template <typename Pred>
bool WaitUntil(int seconds, Pred pred) {
  for (int waited = 0; waited <= seconds * 1000; waited += 50) {
    if (pred()) return true;
    Sleep(50);
  }
  return false;
}

// The input builders are inline: e2e_support.cc uses KeyInput, and other
// programs compile that file by path without linking this library.

// A key press or release of virtual key `vk`, with its scan code.
inline INPUT KeyInput(WORD vk, bool up) {
  INPUT in{};
  in.type = INPUT_KEYBOARD;
  in.ki.wVk = vk;
  in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
  in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return in;
}

// A pointer move to screen pixel (x, y) in absolute coordinates (0 to 65535
// across the screen), with extra button `flags` (MOUSEEVENTF_LEFTDOWN, ...)
// carried by the same input.
inline INPUT PointerInput(int x, int y, DWORD flags) {
  INPUT in{};
  in.type = INPUT_MOUSE;
  in.mi.dx = static_cast<LONG>((x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1));
  in.mi.dy = static_cast<LONG>((y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1));
  in.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return in;
}

// One input through SendInput, then a short pause for the program to take it.
void Send(INPUT input);
// Moves the pointer to screen pixel (x, y) with the button `flags`.
void PointerAt(int x, int y, DWORD flags);
// Presses and releases the virtual key `vk`.
void PressKey(WORD vk);

}  // namespace kestrova::e2e
