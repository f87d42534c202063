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
  for (int i = 0; i < 40 && GetForegroundWindow() != hwnd; ++i) Sleep(25);
}

}  // namespace kestrova::e2e
