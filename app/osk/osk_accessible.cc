// The on-screen keyboard as a screen reader reads it: every key a push
// button named by its key and the character it types ("Key k, Code 170 ª"),
// the modifiers by their names, pressed while latched and checked besides
// while locked. Invoking a button presses its key.
#include <algorithm>

#include "app/osk/onscreen_keyboard_form.h"
#include "shared/key_types.h"

namespace kestrova::osk {

namespace {

platform::PixelRect RectOf(const Control& c) {
  return {static_cast<int>(c.left), static_cast<int>(c.top), static_cast<int>(c.width),
          static_cast<int>(c.height)};
}

// The code a character key types under the key type: the layout's entry
// when it assigns one (a space counts only on the space bar), else the base
// character itself, which the hook library passes on untranslated.
int TypedCode(int baseCode, int entry, bool typingOn) {
  if (!typingOn || entry == 0 || (entry == ' ' && baseCode != ' ')) return baseCode;
  return entry;
}

}  // namespace

std::string OnScreenKeyboardForm::AccessibleKeyTitle(std::size_t keyIndex) {
  const OskKey& key = KeyboardKeys()[keyIndex];
  if (key.kind != KeyKind::kCharacter) return key.caption;
  const char base = BaseCharacterShown(key, shownType_);
  const std::string face = FaceText(keyIndex);
  const int entry = face.empty() ? 0 : static_cast<unsigned char>(face[0]);
  const int code = TypedCode(static_cast<unsigned char>(base), entry, typingOn_);
  const bool textFont = code == static_cast<unsigned char>(base) ||
                        fontMemo_.IsText(Context().platform.fonts, layout_.font);
  return AccessibleKeyName(base) + ", " + AccessibleCharacterName(static_cast<std::uint8_t>(code), textFont);
}

// The keys' labels and frames leave the tree; a button per key takes their
// place, in the keyboard's order, after the title.
void OnScreenKeyboardForm::DescribeForReaders(platform::AccessibleNode& root) {
  std::erase_if(root.children, [this](const platform::AccessibleNode& n) {
    for (ControlArray* a : {&Label1, &Label2, &Shape1}) {
      for (std::int16_t i : a->Indices()) {
        if (i != 0 && AccessibleIdOf(*a, i) == n.id) return true;
      }
    }
    return false;
  });
  for (std::size_t k = 0; k < KeyboardKeys().size(); ++k) {
    const auto i = static_cast<std::int16_t>(k + 1);
    const Control* face = Label2.Get(i);
    if (face == nullptr || !face->visible) continue;
    platform::AccessibleNode button;
    button.id = AccessibleIdOf(Label2, i);
    button.role = platform::AccessibleRole::kPushButton;
    button.name = AccessibleKeyTitle(k);
    button.defaultAction = "Press";
    button.location = RectOf(*face);
    const OskKey& key = KeyboardKeys()[k];
    if (key.kind == KeyKind::kModifier) {
      const ModifierState state = modifiers_.StateOf(key.modifier);
      if (state != ModifierState::kOff) button.states |= platform::kStatePressed;
      if (state == ModifierState::kLocked) button.states |= platform::kStateChecked;
    }
    root.children.push_back(std::move(button));
  }
}

}  // namespace kestrova::osk
