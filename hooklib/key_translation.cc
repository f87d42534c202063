/*
 * Maps a keystroke to the font code the layout assigns to it. CurrentKeyType picks the layout
 * table from the modifier keys held, BaseCharacter turns a virtual-key code into the character the
 * US keyboard would type, and TranslateCode looks that character up in the key type's table. Each
 * overload without a KeyState makes a fresh one; passing one in lets all the steps for one message
 * share a single reading of the keyboard.
 */
#include "hooklib/key_translation.h"

#include "hooklib/compiled_layout.h"

namespace kestrova {

namespace {

// The six keys that Held packs into bits and Assume restores; F2, F11 and F12 count as modifiers
// here.
constexpr unsigned char kModifierKeys[] = {kVkShift, kVkControl, kVkMenu, kVkF2, kVkF11, kVkF12};

}  // namespace

unsigned char KeyState::Held() noexcept {
  unsigned char held = 0;
  for (const unsigned char vk : kModifierKeys) {
    if (IsDown(vk)) held = static_cast<unsigned char>(held | ModifierBit(vk));
  }
  return held;
}

// Rebuilds a state where only the modifiers in `held` are down, then marks it as read so IsDown
// uses these bits.
void KeyState::Assume(unsigned char held) noexcept {
  for (auto& k : keys_) k = 0;
  for (const unsigned char vk : kModifierKeys) {
    if ((held & ModifierBit(vk)) != 0) keys_[vk] = 0x80;
  }
  read_ = true;
}

// Later checks win: F2 beats Alt or F12, which beat Ctrl or F11, which beat Shift; Shift with Ctrl
// gives kKeyTypeCtrl. With none held, initialKeyType stands.
int CurrentKeyType(int initialKeyType, KeyState& keys) noexcept {
  int keyType = initialKeyType;
  if (keys.IsDown(kVkShift)) keyType = kKeyTypeShift;
  if (keys.IsDown(kVkControl) || keys.IsDown(kVkF11)) keyType = kKeyTypeCtrl;
  if (keys.IsDown(kVkMenu) || keys.IsDown(kVkF12)) keyType = kKeyTypeAlt;
  if (keys.IsDown(kVkF2)) keyType = kKeyTypeF2;
  return keyType;
}

int CurrentKeyType(int initialKeyType) noexcept {
  KeyState keys;
  return CurrentKeyType(initialKeyType, keys);
}

namespace {

struct PunctuationKey {
  unsigned char virtualKey;
  unsigned char unshifted;
  unsigned char shifted;
};

// The US keyboard's punctuation keys, whatever layout Windows has selected.
constexpr PunctuationKey kPunctuation[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'},  {189, '-', '_'},
    {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'},  {219, '[', '{'},
    {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
};

// Shift with the digit keys 0-9.
constexpr unsigned char kShiftedDigits[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};

}  // namespace

int BaseCharacter(int virtualKey) noexcept {
  KeyState keys;
  return BaseCharacter(virtualKey, keys);
}

int BaseCharacter(int virtualKey, KeyState& keys) noexcept {
  const bool shifted = CurrentKeyType(kKeyTypeNormal, keys) == kKeyTypeShift;
  // Keypad keys 96-105 give '0'-'9': 96 - 48 = 48, which is '0'.
  if (virtualKey >= 96 && virtualKey <= 105) return virtualKey - 48;  // keypad digits
  for (const PunctuationKey& key : kPunctuation) {
    if (key.virtualKey == virtualKey) return shifted ? key.shifted : key.unshifted;
  }
  if (shifted) {
    if (virtualKey >= '0' && virtualKey <= '9') return kShiftedDigits[virtualKey - '0'];
    return virtualKey;
  }
  // Unshifted letters become lower case, so 'A' (65) gives 'a' (97); shifted letters stay upper
  // case.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey + 32;
  return virtualKey;
}

int TranslateCode(int code, int initialKeyType) noexcept {
  KeyState keys;
  const LayoutInForce layout;
  return TranslateCode(code, initialKeyType, keys, layout.Tables());
}

int TranslateCode(int code, int initialKeyType, KeyState& keys, const LayoutTables& layout) noexcept {
  if (code < 0 || code > 255) return code;  // the tables hold no entry for it
  const int keyType = CurrentKeyType(initialKeyType, keys);
  int entry = layout.tables[keyType][code];
  // A space entry for any key but space counts as unassigned, like 0 or a negative entry, so the
  // code passes unchanged: an entry of 32 for 'q' returns 'q'.
  if (entry == 32 && code != 32) entry = 0;
  return entry > 0 ? entry : code;
}

}  // namespace kestrova
