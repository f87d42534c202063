# Writes the sample font's glyph table into a C++ source (cmake -P, at build
# time, so the chart follows every change of the table that builds the font).
# In: TABLE (the .tsv), OUT (the .cc to write).
file(READ "${TABLE}" table)
set(delimiter "glyphs")  # a raw string delimiter: at most 16 characters
string(FIND "${table}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${TABLE} holds the raw string's delimiter")
endif()
file(WRITE "${OUT}.tmp"
"// Generated from ${TABLE} by app/convert/embed_glyph_table.cmake.
#include \"app/convert/sample_chart.h\"

namespace kestrova::convert {
std::string_view SampleFontTable() {
  static constexpr char kTable[] = R\"${delimiter}(${table})${delimiter}\";
  return {kTable, sizeof kTable - 1};
}
}  // namespace kestrova::convert
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
