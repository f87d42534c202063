// Latching and locking of the on-screen keyboard's modifier keys.
#include "app/osk/osk_modifiers.h"

namespace kestrova::osk {

void OskModifiers::Click(unsigned modifier) {
  if (((latched_ | locked_) & modifier) != 0) {
    latched_ &= ~modifier;
    locked_ &= ~modifier;
    return;
  }
  latched_ |= modifier;
}

// The first click of the pair latched the modifier; the second locks it
// whatever it was.
void OskModifiers::DoubleClick(unsigned modifier) {
  latched_ &= ~modifier;
  locked_ |= modifier;
}

void OskModifiers::KeyTyped() { latched_ = 0; }

void OskModifiers::Clear() {
  latched_ = 0;
  locked_ = 0;
}

ModifierState OskModifiers::StateOf(unsigned modifier) const {
  if ((locked_ & modifier) != 0) return ModifierState::kLocked;
  if ((latched_ & modifier) != 0) return ModifierState::kLatched;
  return ModifierState::kOff;
}

}  // namespace kestrova::osk
