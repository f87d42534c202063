// The program's own icon and cursor resources on Windows.
#pragma once

#include "platform/resources.h"

namespace kestrova::platform::win32 {

class Win32Resources final : public Resources {
 public:
  std::optional<PixelSize> IconSize(int number) const override;
  bool HasCursor(int number) const override;
};

}  // namespace kestrova::platform::win32
