// Synthesised keystrokes, as if typed on the keyboard.
#pragma once

namespace kestrova::platform {

class InputSynth {
 public:
  virtual ~InputSynth() = default;
  // Sends a key-down (keyUp false) or key-up of virtual key `keyCode`.
  [[nodiscard]] virtual bool SendKey(int keyCode, bool keyUp) = 0;
};

}  // namespace kestrova::platform
