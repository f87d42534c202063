// The character chooser (every character 32 to 255 of the layout's font, the
// chooser engine instance), assigning a character to the selected key, the
// two previews and the link key.
// Writes: keyTables and IsChanged (AssignKey), LinkKeyCode (DefineLinkKey),
// ShownKeyType through SelectKeyType (a right click). Reads: the selected
// key, LayoutFont, topBar (the previews and the font field).
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Procedure-name tag of the chooser.
inline constexpr char kChooserTag[] = "KBLMENUCLASS1PROC";

void BuildCharacterChooser(LayoutEditor& editor);
void KBLMenuClass1Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);
// Assigns the chosen character to the selected key in the shown key type.
// Nothing is assigned without a character or a key, to the space key, nor
// to a key the shown key type does not hold (kept selected across a switch
// to or from Shift Keys): such an entry could never be stored.
void AssignKey(LayoutEditor& editor);
// mode "SHOWTARGET" (what the selected key gives) or "SHOWSOURCE" (which key
// gives the chosen character).
void ShowCounterpart(LayoutEditor& editor, const std::string& mode);
void ShowPreview(LayoutEditor& editor, const std::string& keyText, const std::string& charText);
// The link key's input box; LinkKeyCode takes the answer (upper case).
void DefineLinkKey(LayoutEditor& editor);
// The selected key (key list) and the chosen character (chooser), trimmed.
std::string SelectedKey(const LayoutEditor& editor);
std::string ChosenCharacter(const LayoutEditor& editor);
// Shows LayoutFont everywhere it is drawn: the font field, the character
// preview, and the chooser's cells and title.
void ShowLayoutFont(LayoutEditor& editor);

}  // namespace kestrova::editor
