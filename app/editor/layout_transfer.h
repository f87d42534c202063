// Layouts that travel: the shown stored layout exported to a layout file
// (.kestrova, app/layout_file/) and a layout file imported as a new layout.
// Writes (on import): EditedName, StoredName, LayoutFont, LinkKeyCode,
// IsNewLayout, keyTables, IsChanged, through the screen's own show
// operations. Reads: StoredName, IsNewLayout, IsChanged, LayoutRecords.
#pragma once

#include <filesystem>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// "Export...": the shown stored layout to a layout file chosen in the save dialog.
void ExportLayout(LayoutEditor& editor);
// "Import...": a layout file chosen in the open dialog, shown as a new layout.
void ImportLayout(LayoutEditor& editor);
// Shows a layout file's layout as a new, unsaved layout (opening the editor
// when it is closed), or says why the file is refused and changes nothing.
void ImportLayoutFile(LayoutEditor& editor, const std::filesystem::path& path);

}  // namespace kestrova::editor
