// What the editor's two bars share: building a bar and setting a label on it.
// Writes nothing of the editor's state; reads the program's screen scale.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// A bar of the editor: a template form with the tag, its controls, the bar
// colour, placed full width at `top` (reference units) and shown.
std::unique_ptr<TForm> BuildBar(LayoutEditor& editor, const char* tag,
                                void (*addControls)(LayoutEditor&, TForm&), float top, float height);

// Sets a label's text (and colour) on a bar and repaints the bar; nothing
// without the bar or the label.
void SetBarLabel(TForm* bar, std::int16_t index, const std::string& text,
                 std::optional<Color> color = std::nullopt);

}  // namespace kestrova::editor
