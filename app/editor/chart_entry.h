// The font chart entry of a character of the chooser: what its code stands
// for in Unicode and how it is placed, asked in the program's input box and
// stored at once in the chart of the layout's font. A chart belongs to the
// font and is shared by every layout in it, so an entry is no part of the
// layout's unsaved work: it is written when the user confirms it.
// Writes: the font's row of FONTCHART (app/store/font_charts.h). Reads:
// LayoutFont and the chosen character (character_chooser.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/convert/font_chart.h"
#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Reads the box's answer for `code` as the rest of a chart line: code points
// ("U+0BC6", or hexadecimal without "U+", as "bc6"), then a placement
// ("pre-base", "repha" or "logical"), then an optional "# comment". Without
// a placement the entry takes SuggestedPlacement; an empty answer forgets the
// code. The chart reader's message when the answer cannot be an entry.
std::optional<std::string> ReadChartEntryAnswer(int code, std::string_view answer,
                                                convert::ChartEntry& entry);

// The entry as the box offers it for editing ("U+0BC6 pre-base"); "" for a
// code the chart does not know.
std::string ChartEntryAnswer(const convert::ChartEntry& entry);

// The entry for the user's eyes, in UTF-8: "ெ (U+0BC6, pre-base)"; and for
// a screen reader, in the code page: "U+0BC6, pre-base". "Not In The Chart"
// for a code the chart does not know.
std::string ChartEntryShown(const convert::ChartEntry& entry);
std::string ChartEntrySpoken(const convert::ChartEntry& entry);

// Asks for the chart entry of the character chosen in the chooser and
// stores the answer in the chart of LayoutFont. A refused answer shows the
// reader's message and the box again (Cancel leaves); a write that fails
// shows the database's reason; the stored chart stays as it was in both.
void EditChosenChartEntry(LayoutEditor& editor);

}  // namespace kestrova::editor
