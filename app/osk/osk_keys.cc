// The keyboard's keys and the strokes a click sends.
#include "app/osk/osk_keys.h"

#include "shared/key_types.h"

namespace kestrova::osk {

namespace {

// The punctuation keys of a US keyboard: virtual key, unshifted, shifted.
struct PunctuationKey {
  // The virtual-key code that VirtualKeyForCharacter returns for either character; ShiftedOf maps
  // between the two character columns.
  int virtualKey;
  char unshifted;
  char shifted;
};
// Searched in order by ShiftedOf and VirtualKeyForCharacter, so a character should appear once
// across both columns or only its first match is used.
constexpr PunctuationKey kPunctuation[] = {
    {186, ';', ':'}, {187, '=', '+'}, {188, ',', '<'}, {189, '-', '_'},
    {190, '.', '>'}, {191, '/', '?'}, {192, '`', '~'}, {219, '[', '{'},
    {220, '\\', '|'}, {221, ']', '}'}, {222, '\'', '"'},
};
// The digit keys' shifted characters, from 0 to 9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

// The rows of character keys as their unshifted characters, and the quarter
// each row's first character key starts at (after Tab, Link, Shift).
struct CharacterRow {
  const char* characters;
  int startQuarter;
};
// Row 0 starts at quarter 0, with Backspace after it. The other starts leave room for the key
// MakeKeys puts before each row: Tab is 6 quarters wide, Link 7, Shift 9.
constexpr CharacterRow kCharacterRows[] = {
    {"`1234567890-=", 0}, {"qwertyuiop[]", 6}, {"asdfghjkl;'", 7}, {"zxcvbnm,./", 9}};

// Lower-case letters drop 32 to their capital ('q' 113 gives 'Q' 81). Digits index kShiftedDigits
// ('2' gives '@'). Listed punctuation gives its shifted column. Anything else, such as the space,
// is its own shifted character.
char ShiftedOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 32);
  if (c >= '0' && c <= '9') return kShiftedDigits[c - '0'];
  for (const PunctuationKey& p : kPunctuation) {
    if (p.unshifted == c) return p.shifted;
  }
  return c;
}

// The virtual key comes from the unshifted character, so the 'q' key gets 81, its capital's code.
OskKey CharacterKey(int row, int startQuarter, int widthQuarters, char c) {
  OskKey key;
  key.kind = KeyKind::kCharacter;
  key.row = row;
  key.startQuarter = startQuarter;
  key.widthQuarters = widthQuarters;
  key.unshifted = c;
  key.shifted = ShiftedOf(c);
  key.virtualKey = VirtualKeyForCharacter(static_cast<unsigned char>(c)).virtualKey;
  return key;
}

OskKey OtherKey(KeyKind kind, int row, int startQuarter, int widthQuarters, const char* caption,
                int virtualKey, unsigned modifier = 0) {
  OskKey key;
  key.kind = kind;
  key.row = row;
  key.startQuarter = startQuarter;
  key.widthQuarters = widthQuarters;
  key.caption = caption;
  key.virtualKey = virtualKey;
  key.modifier = modifier;
  return key;
}

// Each key is 4 quarters wide. For example, row 1 puts 'q' at 6 and 'w' at 10, and its twelfth key
// ']' ends at 54, where MakeKeys adds the 6-quarter backslash.
void AddCharacterRow(std::vector<OskKey>& keys, int row) {
  const CharacterRow& r = kCharacterRows[row];
  int at = r.startQuarter;
  for (const char* c = r.characters; *c != '\0'; ++c, at += 4) {
    keys.push_back(CharacterKey(row, at, 4, *c));
  }
}

// Row by row: the character keys with Backspace, Tab, "\", Link, Enter, the
// two Shifts, and a bottom row of Ctrl, F2, Alt, Space, Alt, Ctrl.
std::vector<OskKey> MakeKeys() {
  // Every row's widths add up to 60 quarters (row 4: 6+6+6+30+6+6). The push order is the key
  // index: the form's control arrays use index k+1 for key k, and LayOutKeyboard lays the keys out
  // in this same order.
  std::vector<OskKey> keys;
  AddCharacterRow(keys, 0);
  keys.push_back(OtherKey(KeyKind::kAction, 0, 52, 8, "Backspace", kVkBack));
  keys.push_back(OtherKey(KeyKind::kAction, 1, 0, 6, "Tab", kVkTab));
  AddCharacterRow(keys, 1);
  keys.push_back(CharacterKey(1, 54, 6, '\\'));
  keys.push_back(OtherKey(KeyKind::kModifier, 2, 0, 7, "Link", 0, kModLink));
  AddCharacterRow(keys, 2);
  keys.push_back(OtherKey(KeyKind::kAction, 2, 51, 9, "Enter", kVkReturn));
  keys.push_back(OtherKey(KeyKind::kModifier, 3, 0, 9, "Shift", kVkShift, kModShift));
  AddCharacterRow(keys, 3);
  keys.push_back(OtherKey(KeyKind::kModifier, 3, 49, 11, "Shift", kVkShift, kModShift));
  keys.push_back(OtherKey(KeyKind::kModifier, 4, 0, 6, "Ctrl", kVkControl, kModCtrl));
  keys.push_back(OtherKey(KeyKind::kModifier, 4, 6, 6, "F2", kVkF2, kModF2));
  keys.push_back(OtherKey(KeyKind::kModifier, 4, 12, 6, "Alt", kVkMenu, kModAlt));
  keys.push_back(CharacterKey(4, 18, 30, ' '));
  keys.push_back(OtherKey(KeyKind::kModifier, 4, 48, 6, "Alt", kVkMenu, kModAlt));
  keys.push_back(OtherKey(KeyKind::kModifier, 4, 54, 6, "Ctrl", kVkControl, kModCtrl));
  return keys;
}

// The modifier pressed around a key for the key type: none for Normal and
// Link. With typing off F2 means nothing to the system: none.
unsigned ModifierOfType(int keyType, bool typingOn) {
  switch (keyType) {
    case kKeyTypeShift:
      return kModShift;
    case kKeyTypeCtrl:
      return kModCtrl;
    case kKeyTypeAlt:
      return kModAlt;
    case kKeyTypeF2:
      return typingOn ? unsigned{kModF2} : 0u;
    default:
      return 0;
  }
}

}  // namespace

// Built on the first call only; the returned reference stays valid for the program's lifetime.
const std::vector<OskKey>& KeyboardKeys() {
  static const std::vector<OskKey> keys = MakeKeys();
  return keys;
}

// The flag is true when the character needs Shift: '@' matches digit 2 and gives {'2', true}, and
// ':' gives {186, true}. A character found nowhere gives a default VirtualKeyOf.
VirtualKeyOf VirtualKeyForCharacter(int code) {
  if (code >= 'a' && code <= 'z') return {code - 32, false};
  if (code >= 'A' && code <= 'Z') return {code, true};
  if ((code >= '0' && code <= '9') || code == ' ') return {code, false};
  for (int d = 0; d <= 9; ++d) {
    if (kShiftedDigits[d] == code) return {'0' + d, true};
  }
  for (const PunctuationKey& p : kPunctuation) {
    if (p.unshifted == code) return {p.virtualKey, false};
    if (p.shifted == code) return {p.virtualKey, true};
  }
  return {};
}

char BaseCharacterShown(const OskKey& key, int keyType) {
  return keyType == kKeyTypeShift ? key.shifted : key.unshifted;
}

// The latched or held modifiers resolve by priority: F2, then Alt, Ctrl, Shift, Link. So Shift and
// Ctrl together show the Ctrl key type.
int KeyTypeOf(unsigned modifiers) {
  if ((modifiers & kModF2) != 0) return kKeyTypeF2;
  if ((modifiers & kModAlt) != 0) return kKeyTypeAlt;
  if ((modifiers & kModCtrl) != 0) return kKeyTypeCtrl;
  if ((modifiers & kModShift) != 0) return kKeyTypeShift;
  if ((modifiers & kModLink) != 0) return kKeyTypeLink;
  return kKeyTypeNormal;
}

// Codes below 47 and the link key itself never take the link key. The Link entry must be assigned,
// not a space, and differ from the code: 'a' (97) with entry 170 gives true.
bool LinkReplaces(int code, int linkEntry, int linkKey) {
  if (code < 47 || code == linkKey) return false;
  return linkEntry != 0 && linkEntry != ' ' && linkEntry != code;
}

// Link and anything unlisted give 0, so StrokesForClick presses nothing around the key.
int VirtualKeyOfModifier(unsigned modifier) {
  switch (modifier) {
    case kModShift:
      return kVkShift;
    case kModCtrl:
      return kVkControl;
    case kModAlt:
      return kVkMenu;
    case kModF2:
      return kVkF2;
    default:
      return 0;
  }
}

// Modifier keys and keys without a virtual key send nothing. A key-type modifier the user already
// holds is neither pressed nor released, which leaves the real hold intact. Shift type on 'q'
// sends Shift, Q down, Q up, then Shift released. F2 is never sent around action keys.
std::vector<KeyStroke> StrokesForClick(const OskKey& key, const SendContext& context) {
  std::vector<KeyStroke> strokes;
  if (key.kind == KeyKind::kModifier || key.virtualKey == 0) return strokes;
  unsigned modifier = ModifierOfType(context.keyType, context.typingOn);
  if (key.kind == KeyKind::kAction && modifier == kModF2) modifier = 0;
  const int modifierKey = (modifier & context.held) == 0 ? VirtualKeyOfModifier(modifier) : 0;
  if (modifierKey != 0) strokes.push_back({modifierKey, false});
  strokes.push_back({key.virtualKey, false});
  strokes.push_back({key.virtualKey, true});
  if (modifierKey != 0) strokes.push_back({modifierKey, true});
  const bool link = context.keyType == kKeyTypeLink && context.typingOn &&
                    key.kind == KeyKind::kCharacter && context.linkKey != 0 &&
                    context.linkReplaces;
  // For the Link type, the link key's press and release follow the character only when
  // LinkReplaces found a replacement.
  if (link) {
    strokes.push_back({context.linkKey, false});
    strokes.push_back({context.linkKey, true});
  }
  return strokes;
}

}  // namespace kestrova::osk
