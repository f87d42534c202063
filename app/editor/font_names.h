// The names of the installed font families for the font list.
// Writes: FontNames. Reads: the platform's font enumeration.
#pragma once

#include <string>
#include <vector>

#include "app/editor/editor_state.h"

namespace kestrova::editor {

// Collects the face names of the ANSI, symbol and OEM families, each once,
// at most 750, into FontNames (unsorted).
void EnumerateFonts(LayoutEditor& editor);
// Quicksort of a[lo..hi] into ascending ordinal order.
void SortStrings(std::vector<std::string>& a, long lo, long hi);
void SwapStrings(std::vector<std::string>& a, long i, long j);

}  // namespace kestrova::editor
