// What the editor's windows say to a screen reader beyond their controls:
// the names of its screens, the key list's keys with their assignments, the
// chooser's characters by code, the previews, the name and font fields and
// the shown key type's button.
// Writes: the accessible names and namers of the editor's menus and the
// decorators of its bars. Reads: ShownKeyType, LayoutFont, the key tables,
// the selected key, fontListStandInRow.
#pragma once

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Names the key list, the chooser and the pick lists (their menus stay with
// the program, so once is enough; again does no harm).
void DescribeEditorMenus(LayoutEditor& editor);
// The top bar's previews, font field and key-type buttons.
void DescribeTopBar(LayoutEditor& editor);
// The bottom bar's name field.
void DescribeBottomBar(LayoutEditor& editor);

}  // namespace kestrova::editor
