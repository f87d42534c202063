// Keystrokes synthesised on Windows with SendInput, and the keys held now.
#pragma once

#include "platform/input_synth.h"

namespace kestrova::platform::win32 {

class Win32InputSynth final : public InputSynth {
 public:
  bool SendKey(int keyCode, bool keyUp) override;
  bool SendKeys(const std::vector<KeyStroke>& strokes) override;
  bool IsKeyHeld(int keyCode) const override;
};

}  // namespace kestrova::platform::win32
