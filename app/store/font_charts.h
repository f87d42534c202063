// Font charts in the layout database: the table FONTCHART, one row per font
// (FONTNAME, compared without regard to ASCII letter case as layout names
// are; CHART, the chart's text, app/convert/font_chart.h). A database made
// before charts existed has no such table: it opens unchanged, reads as
// holding no charts, and gains the table at its first chart write.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/convert/font_chart.h"
#include "app/store/store_context.h"

namespace kestrova::store {

inline constexpr char kSelectFontCharts[] = "SELECT * From FONTCHART";
inline constexpr char kCreateFontChartTable[] =
    "CREATE TABLE IF NOT EXISTS FONTCHART (FONTNAME TEXT(50) COLLATE NOCASE, CHART MEMO)";

// The chart stored for a font; none when the database has no chart table,
// no row for the font, or a stored text that does not read as a chart.
std::optional<convert::FontChart> ReadFontChart(StoreContext& context, std::string_view fontName);

// The fonts that have a chart, in the order stored.
std::vector<std::string> FontsWithCharts(StoreContext& context);

// Stores a font's chart, replacing one it had; makes the table first when
// the database has none. False with `error` saying why; nothing changes then.
[[nodiscard]] bool WriteFontChart(StoreContext& context, const std::string& fontName,
                                  const convert::FontChart& chart, std::string& error);

// Removes a font's chart; true when there is none afterwards.
[[nodiscard]] bool DeleteFontChart(StoreContext& context, std::string_view fontName,
                                   std::string& error);

}  // namespace kestrova::store
