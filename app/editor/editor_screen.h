// Opening and closing the editor, switching the shown key type, the banner,
// starting a new layout and loading a stored one.
// Writes: isOpen, ShownKeyType, KeyTypeTitles, LayoutRecords (opened here),
// and the layout on screen on a load or a new layout (EditedName,
// StoredName, LayoutFont, LinkKeyCode, keyTables, IsNewLayout, IsChanged).
// Reads: the shell's database and default layout name.
#pragma once

#include <cstdint>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Builds the editor's windows over the main window and shows the default
// layout (or a new one); an open editor is brought to the front instead.
void OpenLayoutEditor(LayoutEditor& editor);
// Lets every window of the editor and its records go.
void CloseLayoutEditor(LayoutEditor& editor);
// Builds the open editor's windows again at the present screen scale (the
// screen changed under them): the layout on screen, its unsaved changes,
// the shown key type and the selected key stay; an open pick list closes.
void RelayoutLayoutEditor(LayoutEditor& editor);
// Shows key type 1..6: its button highlighted, the key list titled (and
// rebuilt when the character set changes, to or from Shift).
void SelectKeyType(LayoutEditor& editor, std::int16_t keyType);
void ShowEditorBanner(LayoutEditor& editor);
// A new, unnamed layout; the assignments stay as the starting point.
void StartNewLayout(LayoutEditor& editor);
// Shows the stored layout the records stand on, after offering to save
// unsaved assignments (it stops when a wanted save did not happen).
void LoadLayoutIntoEditor(LayoutEditor& editor);
// Shows EditedName in the bottom bar's name field.
void ShowEditedName(LayoutEditor& editor);

}  // namespace kestrova::editor
