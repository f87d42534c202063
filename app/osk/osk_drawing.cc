// What the on-screen keyboard draws: a face, a frame and (on character
// keys) the base character for every key, coloured by the state of the
// modifiers, and the title naming the layout and the key type shown.
#include <algorithm>

#include "app/osk/onscreen_keyboard_form.h"
#include "app/viewer/kb_view_form.h"
#include "shared/key_types.h"

namespace kestrova::osk {

namespace {

// The viewer's colours: beige window, dark blue keys with the layout's
// character in yellow; named keys light grey; a latched or held modifier
// yellow, a locked one with a thick frame besides.
constexpr Color kBackColor = 10138823;
constexpr Color kKeyColor = 9181192;
constexpr Color kCharacterColor = 65535;
constexpr Color kBaseColor = 16777215;
constexpr Color kNamedKeyColor = 12632256;
constexpr Color kActiveColor = 65535;
constexpr char kKeyFont[] = "ARIAL";
constexpr char kTypingOffNote[] = ", Typing Is Off";

// A label's caption stops at a character of code 0, as the platform's
// labels do: an unassigned key shows an empty face.
std::string FaceCaption(const std::string& text) { return text.substr(0, text.find('\0')); }

// Points for a text `pixels` high on this screen (20 twips to a point).
double PointsFor(const ProgramContext& ctx, double pixels) {
  return std::max(6.0, pixels * ctx.glTwipsPerPixelY / 20.0);
}

}  // namespace

// Per key: the face (its index + 1 in Label2), the frame (Shape1) and, in
// front, the base character (Label1) on character keys; the title (Label3).
void OnScreenKeyboardForm::CreateKeys() {
  const std::vector<OskKey>& keys = KeyboardKeys();
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const auto i = static_cast<std::int16_t>(k + 1);
    (void)Label2.Load(i);
    (void)Shape1.Load(i);
    if (keys[k].kind == KeyKind::kCharacter) (void)Label1.Load(i);
  }
  (void)Label3.Load(1);
  if (Control* title = Label3.Get(1)) {
    title->visible = true;
    title->foreColor = kCharacterColor;
    title->backColor = kKeyColor;
    title->alignment = 2;
    title->verticalCentre = true;
    title->wordWrap = false;
    title->font.name = kKeyFont;
    title->font.bold = true;
  }
  SetBackColor(kBackColor);
}

// Every key's controls on its rectangle of the client area, type sized to it.
void OnScreenKeyboardForm::PlaceKeys() {
  const KeyboardLayout layout = LayOutKeyboard(ClientSize());
  const ProgramContext& ctx = Context();
  if (Control* title = Label3.Get(1)) {
    title->left = static_cast<float>(layout.title.left);
    title->top = static_cast<float>(layout.title.top);
    title->width = static_cast<float>(layout.title.width);
    title->height = static_cast<float>(layout.title.height);
    title->font.size = PointsFor(ctx, layout.title.height * 0.6);
  }
  for (std::size_t k = 0; k < layout.keys.size(); ++k) {
    const auto i = static_cast<std::int16_t>(k + 1);
    const platform::PixelRect& r = layout.keys[k];
    for (Control* c : {Label2.Get(i), Shape1.Get(i)}) {
      if (c == nullptr) continue;
      c->left = static_cast<float>(r.left);
      c->top = static_cast<float>(r.top);
      c->width = static_cast<float>(r.width);
      c->height = static_cast<float>(r.height);
      c->visible = true;
    }
    if (Control* base = Label1.Get(i)) {
      base->left = static_cast<float>(r.left + 2);
      base->top = static_cast<float>(r.top + 1);
      base->width = std::max(1.0f, r.width * 0.4f);
      base->height = std::max(1.0f, r.height * 0.42f);
      base->font.size = PointsFor(ctx, r.height * 0.28);
      base->visible = true;
    }
  }
}

// The key type shown, then every key's face, and the title.
void OnScreenKeyboardForm::DrawKeys() {
  shownType_ = modifiers_.ShownKeyType(held_);
  for (std::size_t k = 0; k < KeyboardKeys().size(); ++k) DrawKey(k);
  if (Control* title = Label3.Get(1)) title->caption = TitleText();
  Refresh();
}

void OnScreenKeyboardForm::DrawKey(std::size_t keyIndex) {
  const OskKey& key = KeyboardKeys()[keyIndex];
  const auto i = static_cast<std::int16_t>(keyIndex + 1);
  Control* face = Label2.Get(i);
  Control* frame = Shape1.Get(i);
  if (face == nullptr || frame == nullptr) return;
  const ProgramContext& ctx = Context();
  face->alignment = 2;
  face->verticalCentre = true;
  face->wordWrap = false;
  face->caption = FaceCaption(FaceText(keyIndex));
  frame->borderColor = 0;
  frame->borderWidth = 1;
  if (key.kind == KeyKind::kCharacter) {
    face->backColor = kKeyColor;
    face->foreColor = kCharacterColor;
    face->font.name = layout_.font;
    face->font.size = PointsFor(ctx, face->height * 0.55);
    if (Control* base = Label1.Get(i)) {
      base->caption = std::string(1, BaseCharacterShown(key, shownType_));
      base->foreColor = kBaseColor;
      base->backOpaque = false;
      base->font.name = kKeyFont;
    }
    return;
  }
  const ModifierState state = modifiers_.StateOf(key.modifier);
  const bool active = key.kind == KeyKind::kModifier &&
                      (state != ModifierState::kOff || (held_ & key.modifier) != 0);
  face->backColor = active ? kActiveColor : kNamedKeyColor;
  face->foreColor = active ? kKeyColor : 0;
  face->font.name = kKeyFont;
  face->font.bold = active;
  face->font.size = PointsFor(ctx, std::min(face->height * 0.36, face->width / 5.0));
  if (state == ModifierState::kLocked) frame->borderWidth = 3;
}

// The character key's assignment under the key type shown (Shift: the
// shifted character's); an unassigned key gives code 0. Other keys: their name.
std::string OnScreenKeyboardForm::FaceText(std::size_t keyIndex) const {
  const OskKey& key = KeyboardKeys()[keyIndex];
  if (key.kind != KeyKind::kCharacter) return key.caption;
  const int code = static_cast<unsigned char>(BaseCharacterShown(key, shownType_));
  if (shownType_ < kFirstKeyType || shownType_ > kLastKeyType || code >= 128) return std::string(1, '\0');
  return std::string(1, static_cast<char>(layout_.tables[shownType_ - 1][static_cast<std::size_t>(code)]));
}

// "Layout Name : …, Font Name : …, KeyType : …" as the viewer titles it,
// and a note while typing is off (clicks then type the plain keys).
std::string OnScreenKeyboardForm::TitleText() const {
  const std::string name = viewer::IsBlank(layout_.name) ? viewer::kNoDefaultLayoutText : layout_.name;
  std::string text = "Layout Name : " + name + ", Font Name : " + layout_.font +
                     ", KeyType : " + viewer::KeyTypeCaption(shownType_);
  if (!typingOn_) text += kTypingOffNote;
  return text;
}

}  // namespace kestrova::osk
