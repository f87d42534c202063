// The on-screen keyboard's own modifier keys (Shift, Ctrl, Alt, F2, Link):
// a click latches a modifier for the next key, a double click locks it until
// it is clicked again, and the key type shown follows the latched and locked
// modifiers together with the real ones the user holds.
#pragma once

#include "app/osk/osk_keys.h"

namespace kestrova::osk {

enum class ModifierState { kOff, kLatched, kLocked };

class OskModifiers {
 public:
  // A click on a modifier key: off latches, latched or locked turns off.
  void Click(unsigned modifier);
  // The second click of a double click: the modifier locks.
  void DoubleClick(unsigned modifier);
  // A key other than a modifier was typed: latched modifiers turn off,
  // locked ones stay.
  void KeyTyped();
  // Every modifier off (the window closed).
  void Clear();

  ModifierState StateOf(unsigned modifier) const;
  // The latched and locked modifiers, one ModifierBit each.
  unsigned Active() const { return latched_ | locked_; }
  // The key type shown: of the active modifiers with the real ones held.
  int ShownKeyType(unsigned held) const { return KeyTypeOf(Active() | held); }

 private:
  unsigned latched_ = 0;
  unsigned locked_ = 0;
};

}  // namespace kestrova::osk
