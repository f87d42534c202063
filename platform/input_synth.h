// Synthesised keystrokes, as if typed on the keyboard, and the keys the user
// holds down now.
#pragma once

#include <vector>

namespace kestrova::platform {

// One key-down (up false) or key-up of a virtual key.
struct KeyStroke {
  int keyCode = 0;
  bool up = false;
  bool operator==(const KeyStroke&) const = default;
};

class InputSynth {
 public:
  virtual ~InputSynth() = default;
  // Sends a key-down (keyUp false) or key-up of virtual key `keyCode`.
  [[nodiscard]] virtual bool SendKey(int keyCode, bool keyUp) = 0;
  // Sends the strokes in order as one piece of input, so no key the user
  // types meanwhile lands between them. False when not all were sent.
  [[nodiscard]] virtual bool SendKeys(const std::vector<KeyStroke>& strokes) {
    bool all = true;
    for (const KeyStroke& s : strokes) all = SendKey(s.keyCode, s.up) && all;
    return all;
  }
  // True while the user holds virtual key `keyCode` down on the keyboard
  // (whichever program has the focus).
  [[nodiscard]] virtual bool IsKeyHeld(int keyCode) const { return false; }
};

}  // namespace kestrova::platform
