// What screens add to their forms' accessible trees, shared by the editor
// and the viewer: characters of a layout's 8-bit font named by their code,
// titled fields read as one named value, the chosen button of a row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/forms/form.h"
#include "platform/fonts.h"

namespace kestrova {

// "Code 65 A": the code, and the character as the ANSI code page shows it
// when the font is a text font (a symbol font's glyphs are not those
// characters). Blanks, DEL and codes the code page leaves undefined get no
// character.
std::string AccessibleCharacterName(std::uint8_t code, bool textFont);
// A key by its base character: "Key a", "Key Space".
std::string AccessibleKeyName(char baseCharacter);
// The codes of `text` named one by one and joined by ", " (spaces skipped).
std::string AccessibleCharactersName(std::string_view text, bool textFont);
// False when the face is installed only in the symbol or OEM set (its codes
// draw pictures, not the code page's letters); true for every other face.
bool IsTextFont(const platform::Fonts& fonts, std::string_view faceName);
// IsTextFont remembered for the last face asked about: a tree is built at
// every idle moment and names hundreds of cells, the installed fonts are
// enumerated once per face.
class TextFontMemo {
 public:
  bool IsText(const platform::Fonts& fonts, std::string_view faceName);

 private:
  bool known_ = false;
  std::string face_;
  bool text_ = true;
};

// The titled field `index` (RunTitledField): its value label becomes a
// static text named `name` with the shown value, the title label leaves the
// tree and the field's button is named `buttonName`.
void DescribeTitledField(Form& form, platform::AccessibleNode& root, std::int16_t index,
                         std::string_view name, std::string_view buttonName);
// The drawn button `index` of set 1 shows the chosen one of its row:
// pressed and selected.
void MarkButtonChosen(Form& form, platform::AccessibleNode& root, std::int16_t index);
// Names the element of a control; adds nothing when the control is not in the tree.
void NameAccessible(Form& form, platform::AccessibleNode& root, ControlArray& array,
                    std::int16_t index, std::string_view name, std::string_view value);

}  // namespace kestrova
