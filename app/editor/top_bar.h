// The editor's top bar: the banner, the six key-type buttons, the key and
// character previews and the font field.
// Writes: topBar (built here). Reads: LayoutFont, ShownKeyType. Its clicks
// switch the key type (editor_screen.h) and open the font list (pick_lists.h).
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Procedure-name tag of the top bar.
inline constexpr char kTopBarTag[] = "KBLFORMTOPPROC";

// Top-bar controls: the font field (value label 3, its button 3), the banner
// (label 5), the two previews (drawn buttons 4 and 5) and the key-type
// buttons (drawn buttons 6 to 11, key type + 5).
inline constexpr std::int16_t kFontFieldIndex = 3;
inline constexpr std::int16_t kBannerIndex = 5;
inline constexpr std::int16_t kKeyPreviewIndex = 4;
inline constexpr std::int16_t kCharPreviewIndex = 5;
inline constexpr std::int16_t kFirstKeyTypeButton = 6;
inline constexpr std::int16_t kLastKeyTypeButton = 11;

void BuildTopBar(LayoutEditor& editor);
void KBLFormTopProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

}  // namespace kestrova::editor
