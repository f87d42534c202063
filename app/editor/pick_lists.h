// The editor's pick list in its two roles: the font list under the font
// field and the layout list over the name field (the pick-list engine
// instance), and its closing.
// Writes: PickListOpen, layoutListRecords, layoutListPort, fontListStandInRow,
// LayoutFont (a picked font); a picked layout is loaded through
// editor_screen.h. Reads:
// FontNames (font_names.h), LayoutRecords.
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Procedure-name tags of the two lists.
inline constexpr char kFontListTag[] = "KBLFONTNAMESLOCALMENUCLASSPROC";
inline constexpr char kLayoutListTag[] = "KBLKBLNAMESLOCALMENUCLASSPROC";

void OpenFontList(LayoutEditor& editor);
void OpenLayoutList(LayoutEditor& editor);
void KBLLocalMenuClassProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                           std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x,
                           float& y);
// Ends the open list by its role (glCurProcName): the picked font or layout.
void FinishLocalList(LayoutEditor& editor);
void ApplyPickedFont(LayoutEditor& editor);
void ApplyPickedLayout(LayoutEditor& editor);
// Closes the pick list (either role) and lets its clone of the records go.
void ClosePickList(LayoutEditor& editor);
// Closes an open pick list when the event came with the left mouse button
// (every editor window but the pick list does this before it acts).
void AutoClosePickList(LayoutEditor& editor, std::int16_t button);

}  // namespace kestrova::editor
