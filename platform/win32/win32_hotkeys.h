// System-wide key combinations on Windows (RegisterHotKey).
#pragma once

#include "platform/hotkeys.h"

namespace kestrova::platform::win32 {

class Win32Hotkeys final : public Hotkeys {
 public:
  bool Register(Window& owner, int id, unsigned modifiers, int virtualKey) override;
  void Unregister(Window& owner, int id) override;
};

}  // namespace kestrova::platform::win32
