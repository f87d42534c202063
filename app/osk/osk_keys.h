// The keys of the on-screen keyboard and what a click on each sends: the
// keyboard of a plain US layout in five rows, each key with the virtual key
// a real keystroke of it carries, and the strokes that type it under a key
// type, so the hook library translates the click exactly as it translates
// the real key (Shift, Ctrl, Alt and F2 held around it; the link key after
// it). Portable: no window, no platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_synth.h"

namespace kestrova::osk {

using platform::KeyStroke;

// Modifiers, one bit each: the on-screen keyboard's own modifier keys, and
// the real keys the user holds (F11 counts as Ctrl, F12 as Alt, as the hook
// library counts them).
enum ModifierBit : unsigned {
  kModShift = 1,
  kModCtrl = 2,
  kModAlt = 4,
  kModF2 = 8,
  kModLink = 16,
};

// Virtual keys of the modifiers and of the other keys sent.
inline constexpr int kVkBack = 8;
inline constexpr int kVkTab = 9;
inline constexpr int kVkReturn = 13;
inline constexpr int kVkShift = 16;
inline constexpr int kVkControl = 17;
inline constexpr int kVkMenu = 18;
inline constexpr int kVkSpace = 32;
inline constexpr int kVkF2 = 113;
inline constexpr int kVkF11 = 122;
inline constexpr int kVkF12 = 123;

enum class KeyKind {
  kCharacter,  // types a base character (the layout's character for it)
  kModifier,   // Shift, Ctrl, Alt, F2 or Link: latches and locks
  kAction,     // Backspace, Tab, Enter: the key itself
};

// One key of the keyboard: where it sits (row 0-4, from the left in quarter
// key widths) and what it is.
struct OskKey {
  KeyKind kind = KeyKind::kCharacter;
  int row = 0;
  int startQuarter = 0;  // left edge, in quarters of a key width
  int widthQuarters = 4;
  char unshifted = 0;      // character keys: base character without Shift
  char shifted = 0;        // and with Shift
  unsigned modifier = 0;   // modifier keys: its ModifierBit
  int virtualKey = 0;      // character and action keys; modifiers: their key
  std::string caption;     // modifier and action keys: the text on the key
};

// A row is 15 key widths (60 quarters) wide; there are five rows.
inline constexpr int kRowQuarters = 60;
inline constexpr int kKeyRows = 5;

// Every key of the keyboard, row by row from the left. The 48 character keys
// cover each key type's 48 base characters exactly once.
const std::vector<OskKey>& KeyboardKeys();

// The virtual key that types the base character `code` on a US keyboard, and
// whether Shift goes with it; virtual key 0 for a code no key types.
struct VirtualKeyOf {
  int virtualKey = 0;
  bool shift = false;
};
VirtualKeyOf VirtualKeyForCharacter(int code);

// The base character a character key shows under a key type: the shifted
// one for the Shift type, else the unshifted one.
char BaseCharacterShown(const OskKey& key, int keyType);

// The key type the hook library applies for these modifiers, in its order:
// F2 over Alt over Ctrl over Shift; with none of them Link when it is set,
// else Normal.
int KeyTypeOf(unsigned modifiers);

// The modifiers of the real keys held, from a question "is this virtual key
// held?" (F11 counts as Ctrl, F12 as Alt).
template <typename IsHeld>
unsigned HeldModifiers(IsHeld&& isHeld) {
  unsigned held = 0;
  if (isHeld(kVkShift)) held |= kModShift;
  if (isHeld(kVkControl) || isHeld(kVkF11)) held |= kModCtrl;
  if (isHeld(kVkMenu) || isHeld(kVkF12)) held |= kModAlt;
  if (isHeld(kVkF2)) held |= kModF2;
  return held;
}

// What goes with a click besides the key.
struct SendContext {
  int keyType = 1;        // the key type shown
  unsigned held = 0;      // modifiers the user holds on the real keyboard
  bool typingOn = true;   // the typing engine is loaded
  int linkKey = 0;        // the shown layout's link key (its virtual key), 0 none
  bool linkReplaces = false;  // the layout's Link table replaces this key's character
};

// The strokes a click on `key` sends: the shown key type's modifier pressed
// (unless the user holds it already), the key pressed and released, the
// modifier released; for the Link type the key and then the link key, when
// the link key replaces the key's character. With typing off only the
// system's modifiers (Shift, Ctrl, Alt) go with the key: F2 and the link key
// mean something only to a layout, and the plain key is typed. Modifier keys
// send nothing (they latch).
std::vector<KeyStroke> StrokesForClick(const OskKey& key, const SendContext& context);

// Whether the hook library replaces the character of base character `code`
// when the link key follows it: the character message is remembered only
// when it is "/" (47) or above and is not the link key's own code, and the
// Link table's entry replaces it only when assigned (not 0, not a space) and
// different from the character.
bool LinkReplaces(int code, int linkEntry, int linkKey);

// The virtual key of a modifier bit (Shift, Ctrl, Alt, F2); 0 for Link.
int VirtualKeyOfModifier(unsigned modifier);

}  // namespace kestrova::osk
