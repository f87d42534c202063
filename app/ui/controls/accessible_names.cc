// Shared additions to the forms' accessible trees.
#include "app/ui/controls/accessible_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kestrova {

namespace {

constexpr int kSymbolCharSet = 2;
constexpr int kOemCharSet = 255;

// Compares case-insensitively: the lengths must match and each byte must match after tolower, so
// "Arial" matches "ARIAL".
bool SameFace(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Rounds the control's fractional geometry to whole pixels with lround, which rounds halves away
// from zero: a left of 10.5 becomes 11.
platform::PixelRect RectOf(const Control& c) {
  return {static_cast<int>(std::lround(c.left)), static_cast<int>(std::lround(c.top)),
          static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
}

// Strips only spaces from both ends, not tabs; an empty text or one of spaces alone gives an empty
// string.
std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

std::string AccessibleCharacterName(std::uint8_t code, bool textFont) {
  std::string name = "Code " + std::to_string(code);
  // Blanks, DEL and the codes the ANSI code page (Windows-1252) leaves
  // undefined show no character.
  constexpr std::uint8_t kUndefined[] = {127, 129, 141, 143, 144, 157, 160};
  // Every code above 32 that is not in kUndefined counts as printable, so 161 to 255 get their
  // character too.
  const bool printable =
      code > 32 && std::find(std::begin(kUndefined), std::end(kUndefined), code) == std::end(kUndefined);
  // Code 65 in a text font gives "Code 65 A"; in a symbol font it gives only "Code 65", and code
  // 32 gives "Code 32" in any font.
  if (textFont && printable) {
    name += ' ';
    name += static_cast<char>(code);
  }
  return name;
}

std::string AccessibleKeyName(char baseCharacter) {
  return baseCharacter == ' ' ? std::string("Key Space") : "Key " + std::string(1, baseCharacter);
}

// In a text font, "ab c" gives "Code 97 a, Code 98 b, Code 99 c". The separator goes in only after
// something is written, so a text of spaces alone gives an empty string.
std::string AccessibleCharactersName(std::string_view text, bool textFont) {
  std::string out;
  for (char c : text) {
    if (c == ' ') continue;
    out += (out.empty() ? "" : ", ") + AccessibleCharacterName(static_cast<std::uint8_t>(c), textFont);
  }
  return out;
}

bool IsTextFont(const platform::Fonts& fonts, std::string_view faceName) {
  bool found = false;
  // Every family with the matching face is examined, since one face can be installed in several
  // character sets. A single set other than symbol or OEM makes it a text font.
  for (const platform::FontFamily& family : fonts.EnumerateFontFamilies()) {
    if (!SameFace(family.faceName, faceName)) continue;
    found = true;
    if (family.charSet != kSymbolCharSet && family.charSet != kOemCharSet) return true;
  }
  // Reached when no matching family is in a text set: false if the face was found only in symbol
  // or OEM sets, true if it is not installed at all.
  return !found;
}

bool TextFontMemo::IsText(const platform::Fonts& fonts, std::string_view faceName) {
  // Only one face is cached, and the comparison is exact. Alternating two faces, or asking for one
  // face in a different case, enumerates the fonts again each time.
  if (!known_ || face_ != faceName) {
    face_ = std::string(faceName);
    text_ = IsTextFont(fonts, faceName);
    known_ = true;
  }
  return text_;
}

void DescribeTitledField(Form& form, platform::AccessibleNode& root, std::int16_t index,
                         std::string_view name, std::string_view buttonName) {
  ControlArray* labels = form.Array("Label1");
  ControlArray* buttons = form.Array("ButLabel1");
  if (labels == nullptr || buttons == nullptr) return;
  const Control* value = labels->Get(index);
  if (value == nullptr || !value->visible) return;
  const int valueId = form.AccessibleIdOf(*labels, index);
  // The title label is the element after the value label, matching how RunTitledField creates it
  // at index + 1.
  const int titleId = form.AccessibleIdOf(*labels, static_cast<std::int16_t>(index + 1));
  // Only root's direct children are searched, so a title node nested deeper stays in the tree.
  std::erase_if(root.children, [&](const platform::AccessibleNode& n) { return n.id == titleId; });
  platform::AccessibleNode* node = platform::FindAccessibleNode(root, valueId);
  if (node == nullptr) {
    // An empty field is no element of the generic tree; it still is a field.
    platform::AccessibleNode field;
    field.id = valueId;
    field.role = platform::AccessibleRole::kStaticText;
    root.children.push_back(std::move(field));
    // The pointer is taken after push_back, which may move the vector's elements. Nothing is added
    // to root.children afterwards, so the pointer stays valid.
    node = &root.children.back();
    node->location = RectOf(*value);
    node->states = platform::kStateReadOnly;
  }
  node->name = std::string(name);
  // The node's value is the label's caption with the surrounding spaces removed.
  node->value = Trimmed(value->caption);
  if (platform::AccessibleNode* button = platform::FindAccessibleNode(root, form.AccessibleIdOf(*buttons, index))) {
    button->name = std::string(buttonName);
  }
}

void MarkButtonChosen(Form& form, platform::AccessibleNode& root, std::int16_t index) {
  ControlArray* buttons = form.Array("ButLabel1");
  if (buttons == nullptr) return;
  if (platform::AccessibleNode* button = platform::FindAccessibleNode(root, form.AccessibleIdOf(*buttons, index))) {
    // The OR keeps any states the node already has.
    button->states |= platform::kStatePressed | platform::kStateSelected;
  }
}

void NameAccessible(Form& form, platform::AccessibleNode& root, ControlArray& array,
                    std::int16_t index, std::string_view name, std::string_view value) {
  // Both name and value are overwritten, including with an empty value.
  if (platform::AccessibleNode* node = platform::FindAccessibleNode(root, form.AccessibleIdOf(array, index))) {
    node->name = std::string(name);
    node->value = std::string(value);
  }
}

}  // namespace kestrova
