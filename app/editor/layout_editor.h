// The layout editor as the rest of the program reaches it: its handlers in
// the routing table, opening it (editor_screen.h), closing its pick list
// (pick_lists.h) and showing a layout file in it (layout_transfer.h). The
// editor's state and its files are described in editor_state.h.
#pragma once

#include "app/editor/editor_screen.h"
#include "app/editor/editor_state.h"
#include "app/editor/layout_transfer.h"
#include "app/editor/pick_lists.h"

namespace kestrova::editor {

// Puts the handlers of the editor's six window tags into the routing table
// (and takes them out).
void RegisterLayoutEditor(LayoutEditor& editor);
void UnregisterLayoutEditor(LayoutEditor& editor);

}  // namespace kestrova::editor
