/*
 * Out-of-line helpers: a caption lookup that ignores hidden windows, 50 ms polling waits, a
 * bounded foreground request, and SendInput wrappers that pause 40 ms after each input.
 */
#include "win_input.h"

namespace kestrova::e2e {

HWND FindShown(const char* caption) {
  HWND hwnd = FindWindowA(nullptr, caption);
  return hwnd != nullptr && IsWindowVisible(hwnd) ? hwnd : nullptr;
}

bool WaitForWindow(const char* caption, int ms, bool shown) {
  for (int waited = 0; waited <= ms; waited += 50) {
    if ((FindShown(caption) != nullptr) == shown) return true;
    Sleep(50);
  }
  return false;
}

void BringToForeground(HWND hwnd) {
  SetForegroundWindow(hwnd);
  // At most 40 polls of 25 ms; it returns whether or not the window came forward.
  for (int i = 0; i < 40 && GetForegroundWindow() != hwnd; ++i) Sleep(25);
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
  Sleep(40);
}

void PointerAt(int x, int y, DWORD flags) { Send(PointerInput(x, y, flags)); }

void PressKey(WORD vk) {
  Send(KeyInput(vk, false));
  Send(KeyInput(vk, true));
}

}  // namespace kestrova::e2e
