// The key list: the on-screen keyboard of the shown key type (the key-list
// engine instance), four keys to a row.
// Writes: nothing of the state (the engine holds the selected key). Reads:
// ShownKeyType. A change of the selected key shows what it types
// (character_chooser.h).
#pragma once

#include <cstdint>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Procedure-name tag of the key list.
inline constexpr char kKeyListTag[] = "KBLMENUCLASS2PROC";

// Builds the list of the keys of the shown key type, titled with its name.
void BuildKeyList(LayoutEditor& editor);
// True for the routed keys that move a grid's highlight (arrows, Home, End,
// the page keys) pressed without a modifier.
bool IsGridMoveKey(int key, int shift);
// A key on the key list's window (see key_list.cc).
void KeyListKeyDown(LayoutEditor& editor, std::int16_t& key, std::int16_t shift);
void KBLMenuClass2Proc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                       std::int16_t button, std::int16_t& key, std::int16_t& shift, float& x, float& y);

}  // namespace kestrova::editor
