// Registering and giving back the program's system-wide key combinations.
// The system posts WM_HOTKEY to the owner window (its OnHotkey) and keeps the
// combination's key-down from the focused program, so nothing is typed.
#include "platform/win32/win32_hotkeys.h"

#include <windows.h>

#include "platform/window.h"

namespace kestrova::platform::win32 {

#ifndef MOD_NOREPEAT
#define MOD_NOREPEAT 0x4000
#endif

bool Win32Hotkeys::Register(Window& owner, int id, unsigned modifiers, int virtualKey) {
  HWND hwnd = reinterpret_cast<HWND>(owner.NativeHandle());
  if (hwnd == nullptr) return false;
  // Holding the keys down does not repeat the switch (where the system
  // knows the flag; older systems refuse it, so it is tried without).
  const UINT mods = static_cast<UINT>(modifiers) & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
  if (RegisterHotKey(hwnd, id, mods | MOD_NOREPEAT, static_cast<UINT>(virtualKey))) return true;
  if (GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED) return false;
  return RegisterHotKey(hwnd, id, mods, static_cast<UINT>(virtualKey)) != FALSE;
}

void Win32Hotkeys::Unregister(Window& owner, int id) {
  HWND hwnd = reinterpret_cast<HWND>(owner.NativeHandle());
  if (hwnd != nullptr) UnregisterHotKey(hwnd, id);
}

}  // namespace kestrova::platform::win32
