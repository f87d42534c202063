// The font chart reader and both converters: any bytes give a chart or a
// refusal, and any text converts without fault; text fed in chunks gives
// what the whole text gives, whatever syllables the converter keeps.
//
// Input: a chart text, a zero byte, then the text to convert (without the
// zero byte the whole input is the text and the sample font's chart is used).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/convert/conversion.h"
#include "app/convert/sample_chart.h"

using namespace kestrova::convert;

namespace {

// Text bytes as code points around Tamil and Devanagari, so syllables,
// two-part vowels and repha occur often.
std::u32string AsUnicode(std::string_view bytes) {
  std::u32string text;
  for (unsigned char b : bytes) {
    text.push_back(b < 0x40 ? char32_t(b) : b < 0xC0 ? char32_t(0x0B80 + (b & 0x7F))
                                                      : char32_t(0x0900 + (b & 0x7F)));
  }
  return text;
}

void CheckLegacy(const FontChart& chart, std::string_view codes, std::size_t chunk) {
  const std::u32string whole = ToUnicode(chart, codes);
  LegacyToUnicode converter(chart);
  std::u32string pieces;
  for (std::size_t at = 0; at < codes.size(); at += chunk) converter.Feed(codes.substr(at, chunk), pieces);
  converter.Finish(pieces);
  if (pieces != whole) std::abort();
}

// Also with a table of one kept syllable, which every new syllable replaces:
// what is kept never changes the result.
void CheckUnicode(const FontChart& chart, std::u32string_view text, std::size_t chunk) {
  const std::string whole = ToLegacy(chart, text);
  for (std::size_t slots : {kSyllableCacheSlots, std::size_t{1}}) {
    UnicodeToLegacy converter(chart, slots);
    std::string pieces;
    for (std::size_t at = 0; at < text.size(); at += chunk) converter.Feed(text.substr(at, chunk), pieces);
    converter.Finish(pieces);
    if (pieces != whole) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  FontChart chart = SampleFontChart();
  std::string_view text = input;
  if (zero != std::string_view::npos) {
    auto read = ReadChartText(input.substr(0, zero));
    if (auto* readChart = std::get_if<FontChart>(&read)) chart = *readChart;
    text = input.substr(zero + 1);
  }
  const std::size_t chunk = 1 + size % 7;
  CheckLegacy(chart, text, chunk);
  CheckUnicode(chart, AsUnicode(text), chunk);
  CheckUnicode(chart, ToUnicode(chart, text), chunk);
  return 0;
}
