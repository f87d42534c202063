// Conversion between a legacy font's codes and Unicode through the font's
// chart, both ways, as streams: text is fed in chunks of any size (a
// syllable may span two chunks) and the converter keeps only the syllable
// it is building, so a file of any size converts in constant memory.
//
// Legacy to Unicode: each code's text in Unicode order. A pre-base sign
// waits for its consonant cluster and follows it; a pre-base sign followed
// by the second part of a two-part vowel becomes that vowel (ெ க ா: கொ); a
// repha goes before the syllable it follows. Unicode to legacy: the reverse,
// each piece taking the code of the longest chart text that matches.
//
// Codes 0-32 are the same in both: tab, line ends and space. Anything the
// chart cannot say is marked (U+FFFD in Unicode, '?' in the font) and
// counted, never dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/convert/font_chart.h"

namespace kestrova::convert {

class TextDecoder;

// What a Unicode result shows for a code the chart does not know.
inline constexpr char32_t kUnknownCodeMark = 0xFFFD;
// What a legacy result shows for a character the chart has no code for.
inline constexpr std::uint8_t kUnknownCharacterMark = '?';
// Most positions of marks a conversion lists (the count goes on).
inline constexpr std::size_t kMaxListedMarks = 10000;
// How many converted syllables a Unicode-to-legacy converter keeps for reuse.
inline constexpr std::size_t kSyllableCacheSlots = 1024;

// The marks a conversion made: how many, and where the first ones are in its
// output (code points of a Unicode result, bytes of a legacy result).
struct ConversionMarks {
  std::uint64_t count = 0;
  std::vector<std::uint64_t> positions;
};

class LegacyToUnicode {
 public:
  explicit LegacyToUnicode(const FontChart& chart);
  ~LegacyToUnicode();
  LegacyToUnicode(const LegacyToUnicode&) = delete;
  LegacyToUnicode& operator=(const LegacyToUnicode&) = delete;

  // Converts the codes of one chunk, appending what is complete to `out`.
  void Feed(std::string_view codes, std::u32string& out);
  // Appends what the last chunk left waiting; the stream may then start over.
  void Finish(std::u32string& out);
  const ConversionMarks& Marks() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

class UnicodeToLegacy {
 public:
  // `syllableCacheSlots`: how many converted syllables are kept for reuse
  // (rounded up to a power of two); 0 works every syllable out anew. The
  // result is the same whatever it is.
  explicit UnicodeToLegacy(const FontChart& chart,
                           std::size_t syllableCacheSlots = kSyllableCacheSlots);
  ~UnicodeToLegacy();
  UnicodeToLegacy(const UnicodeToLegacy&) = delete;
  UnicodeToLegacy& operator=(const UnicodeToLegacy&) = delete;

  void Feed(std::u32string_view text, std::string& out);
  // UTF-8 bytes read through `decoder` (a UTF-8 one) and converted: the same
  // as the decoder's Feed followed by Feed, but the common syllables and
  // single characters go from the bytes to codes with no code points
  // between. The decoder counts the faults as ever; at the end, the
  // decoder's Finish goes to Feed, then Finish.
  void FeedUtf8(std::string_view bytes, TextDecoder& decoder, std::string& out);
  void Finish(std::string& out);
  const ConversionMarks& Marks() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Whole texts at once, for short texts (the screen, the clipboard).
std::u32string ToUnicode(const FontChart& chart, std::string_view codes,
                         ConversionMarks* marks = nullptr);
std::string ToLegacy(const FontChart& chart, std::u32string_view text,
                     ConversionMarks* marks = nullptr);

}  // namespace kestrova::convert
