// The font chart reader and both converters: any bytes give a chart or a
// refusal, and any text converts without fault; text fed in chunks gives
// what the whole text gives, whatever syllables the converter keeps; UTF-8
// read straight by the converter gives what decoding it first gives.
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
#include "app/convert/text_encoding.h"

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

// The codes of UTF-8 fed in chunks, read straight by the converter or
// decoded first, with the faults and marks.
std::string ConvertUtf8(const FontChart& chart, std::size_t slots, std::string_view bytes,
                        std::size_t chunk, bool straight) {
  static const CodePage western = CodePage::Western();
  TextDecoder decoder(Encoding::kUtf8, western);
  UnicodeToLegacy converter(chart, slots);
  std::string codes;
  std::u32string decoded;
  for (std::size_t at = 0; at < bytes.size(); at += chunk) {
    if (straight) {
      converter.FeedUtf8(bytes.substr(at, chunk), decoder, codes);
      continue;
    }
    decoded.clear();
    decoder.Feed(bytes.substr(at, chunk), decoded);
    converter.Feed(decoded, codes);
  }
  decoded.clear();
  decoder.Finish(decoded);
  converter.Feed(decoded, codes);
  converter.Finish(codes);
  codes += '|' + std::to_string(decoder.Faults()) + '|' + std::to_string(converter.Marks().count);
  for (std::uint64_t at : converter.Marks().positions) codes += ',' + std::to_string(at);
  return codes;
}

// UTF-8 read straight gives what decoding it first gives: codes, faults, marks.
void CheckUtf8(const FontChart& chart, std::string_view bytes, std::size_t chunk) {
  for (std::size_t slots : {kSyllableCacheSlots, std::size_t{1}, std::size_t{0}}) {
    if (ConvertUtf8(chart, slots, bytes, chunk, true) !=
        ConvertUtf8(chart, slots, bytes, chunk, false)) {
      std::abort();
    }
  }
}

std::string AsUtf8(std::u32string_view text) {
  static const CodePage western = CodePage::Western();
  TextEncoder encoder(Encoding::kUtf8, western);
  std::string out;
  encoder.Feed(text, out);
  return out;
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
  CheckUtf8(chart, text, chunk);
  CheckUtf8(chart, AsUtf8(AsUnicode(text)), chunk * 3 - 1);
  CheckUtf8(chart, AsUtf8(ToUnicode(chart, text)), chunk + 8);
  return 0;
}
