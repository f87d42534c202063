#include "platform/win32/win32_system_messages.h"

#include <windows.h>

namespace kestrova::platform::win32 {

bool PostRegisteredToAllWindows(const char* name) {
  const UINT message = RegisterWindowMessageA(name);
  if (message == 0) return false;
  return PostMessageA(HWND_BROADCAST, message, 0, 0) != FALSE;
}

}  // namespace kestrova::platform::win32
