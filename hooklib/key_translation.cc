#include "hooklib/key_translation.h"

#include "hooklib/compiled_layout.h"
#include "hooklib/hook_os.h"

namespace kestrova {

int CurrentKeyType(int initialKeyType) noexcept {
  int keyType = initialKeyType;
  if (hookos::IsKeyDown(kVkShift)) keyType = kKeyTypeShift;
  if (hookos::IsKeyDown(kVkControl) || hookos::IsKeyDown(kVkF11)) keyType = kKeyTypeCtrl;
  if (hookos::IsKeyDown(kVkMenu) || hookos::IsKeyDown(kVkF12)) keyType = kKeyTypeAlt;
  if (hookos::IsKeyDown(kVkF2)) keyType = kKeyTypeF2;
  return keyType;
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
  const bool shifted = CurrentKeyType(kKeyTypeNormal) == kKeyTypeShift;
  if (virtualKey >= 96 && virtualKey <= 105) return virtualKey - 48;  // keypad digits
  for (const PunctuationKey& key : kPunctuation) {
    if (key.virtualKey == virtualKey) return shifted ? key.shifted : key.unshifted;
  }
  if (shifted) {
    if (virtualKey >= '0' && virtualKey <= '9') return kShiftedDigits[virtualKey - '0'];
    return virtualKey;
  }
  if (virtualKey >= 'A' && virtualKey <= 'Z') return virtualKey + 32;
  return virtualKey;
}

int TranslateCode(int code, int initialKeyType) noexcept {
  if (code < 0 || code > 255) return code;  // the tables hold no entry for it
  const int keyType = CurrentKeyType(initialKeyType);
  int entry = ProcessLayout().tables[keyType][code];
  if (entry == 32 && code != 32) entry = 0;
  return entry > 0 ? entry : code;
}

}  // namespace kestrova
