// The chart of the sample font "Kestrova Tamil", made from the very table
// the font is built from (tools/sample_font/glyph_codes.tsv: each code's
// glyph and the Unicode text that glyph is), so it is exact by construction.
#pragma once

#include <string_view>

#include "app/convert/font_chart.h"

namespace kestrova::convert {

inline constexpr std::string_view kSampleFontName = "Kestrova Tamil";

// The sample font's chart: every code of the table from 33 up, each with the
// placement its text suggests (Tamil ெ ே ை are stored before their consonant).
const FontChart& SampleFontChart();

// The font's code table as the build embedded it (the TSV text).
std::string_view SampleFontTable();

// A chart from a table in that form: "<code>\t<glyph>\t<text>" lines, '#'
// comments; codes below 33 and lines that do not read are left out.
FontChart ChartFromGlyphTable(std::string_view table);

}  // namespace kestrova::convert
