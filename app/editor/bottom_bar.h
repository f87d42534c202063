// The editor's bottom bar: the name field and the editor's actions.
// Writes: bottomBar (built here). Reads: EditedName, StoredName, IsNewLayout,
// IsChanged, ShownKeyType. Its buttons run the actions of layout_actions.h
// and layout_transfer.h, open the layout list (pick_lists.h), the viewer and
// the chosen character's chart entry (chart_entry.h).
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Procedure-name tag of the bottom bar.
inline constexpr char kBottomBarTag[] = "KBLFORMBOTPROC";

// Bottom-bar controls: the name field (value label 1, its button 1) and the
// action buttons 2 to 9, and below them the chosen character's font chart
// entry (12) and the layout file buttons 10 and 11.
inline constexpr std::int16_t kNameFieldIndex = 1;
enum BottomBarButton : std::int16_t {
  kButtonPrev = 2,
  kButtonNext = 3,
  kButtonSave = 4,
  kButtonDelete = 5,
  kButtonNew = 6,
  kButtonSetDefault = 7,
  kButtonView = 8,
  kButtonExit = 9,
  kButtonExport = 10,
  kButtonImport = 11,
  kButtonChartEntry = 12,
};

void BuildBottomBar(LayoutEditor& editor);
void KBLFormBotProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

}  // namespace kestrova::editor
