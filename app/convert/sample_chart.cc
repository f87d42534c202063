// The sample font's chart from its glyph table.
#include "app/convert/sample_chart.h"

#include "app/layout_file/single_byte_text.h"

namespace kestrova::convert {
namespace {

// The text of a UTF-8 cell as code points; empty when it is not UTF-8.
std::u32string DecodeCell(std::string_view cell) {
  std::u32string text;
  for (std::size_t at = 0; at < cell.size();) {
    const auto decoded = layout_file::DecodeUtf8At(cell, at);
    if (decoded.length == 0) return {};
    text.push_back(decoded.codePoint);
    at += decoded.length;
  }
  return text;
}

// One table line into the chart.
void ReadTableLine(std::string_view line, FontChart& chart) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return;
  const auto tab1 = line.find('\t');
  const auto tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
  if (tab2 == std::string_view::npos) return;
  int code = 0;
  for (char c : line.substr(0, tab1)) {
    if (c < '0' || c > '9' || code > 255) return;
    code = code * 10 + (c - '0');
  }
  const auto text = DecodeCell(line.substr(tab2 + 1));
  if (code < kChartFirstCode || code > kChartLastCode || text.empty()) return;
  (void)SetChartEntry(chart, code, text, SuggestedPlacement(text));
}

}  // namespace

FontChart ChartFromGlyphTable(std::string_view table) {
  FontChart chart;
  std::size_t start = 0;
  while (start < table.size()) {
    std::size_t end = table.find('\n', start);
    if (end == std::string_view::npos) end = table.size();
    ReadTableLine(table.substr(start, end - start), chart);
    start = end + 1;
  }
  return chart;
}

const FontChart& SampleFontChart() {
  static const FontChart chart = ChartFromGlyphTable(SampleFontTable());
  return chart;
}

}  // namespace kestrova::convert
