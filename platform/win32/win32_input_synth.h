// Keystrokes synthesised on Windows with SendInput.
#pragma once

#include "platform/input_synth.h"

namespace kestrova::platform::win32 {

class Win32InputSynth final : public InputSynth {
 public:
  bool SendKey(int keyCode, bool keyUp) override;
};

}  // namespace kestrova::platform::win32
