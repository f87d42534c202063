// A font chart: for a legacy 8-bit font, what each code 33-255 stands for in
// Unicode (up to four code points, or nothing when the chart does not know
// the code) and how the code is placed among its neighbours.
//
// Codes 0-32 are not in a chart: tab, line ends and space mean themselves in
// every font. A chart is kept as text, one line per known code:
//
//   112 U+0BC6 pre-base   # ெ
//   78 U+0B95             # க
//
// the code in decimal, its code points, then its placement when it is not
// logical, then an optional comment. The database keeps a font's chart in
// that text, and a layout file carries it under the heading [Font Chart].
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace kestrova::convert {

inline constexpr int kChartFirstCode = 33;
inline constexpr int kChartLastCode = 255;
inline constexpr std::size_t kMaxChartCodePoints = 4;

// How a code is placed, the small set of rules that legacy fonts of Indic
// scripts need. Two-part vowels need no class of their own: their parts are
// a pre-base sign and a logical sign, which the converters compose and split
// (indic_script.h).
enum class Placement : std::uint8_t {
  // Stored where Unicode has it.
  kLogical = 0,
  // A vowel sign stored before the consonant (cluster) it follows in Unicode
  // (Tamil ெ, Devanagari ि). One code point, a vowel sign.
  kPreBase = 1,
  // A repha (a consonant with virama, Devanagari र्) stored after the
  // syllable it comes before in Unicode. Two code points: consonant, virama.
  kRepha = 2,
};

// What one code stands for. Length 0: the chart does not know the code.
struct ChartEntry {
  std::array<char32_t, kMaxChartCodePoints> codePoints{};
  std::uint8_t length = 0;
  Placement placement = Placement::kLogical;

  std::u32string_view Text() const { return {codePoints.data(), length}; }
  bool Known() const { return length != 0; }
  bool operator==(const ChartEntry&) const = default;
};

struct FontChart {
  // Indexed by code; entries below kChartFirstCode stay empty.
  std::array<ChartEntry, 256> entries{};

  const ChartEntry& At(std::uint8_t code) const { return entries[code]; }
  // Number of known codes.
  int KnownCount() const;
  bool operator==(const FontChart&) const = default;
};

// Why an entry cannot be in a chart, in the program's words, or none when it
// can: code within 33-255, at most four code points, each a Unicode scalar
// value that is not a control character, and a placement its text allows.
std::optional<std::string> CheckChartEntry(int code, std::u32string_view text, Placement placement);

// Sets an entry after CheckChartEntry; an empty text forgets the code.
[[nodiscard]] std::optional<std::string> SetChartEntry(FontChart& chart, int code,
                                                       std::u32string_view text,
                                                       Placement placement);

// The placement a chart offers for a text typed in: pre-base for a sign
// that Unicode's scripts write before their consonant, logical otherwise.
Placement SuggestedPlacement(std::u32string_view text);

// The word of a placement in chart text ("" for logical) and back.
std::string_view PlacementWord(Placement placement);
std::optional<Placement> PlacementOfWord(std::string_view word);

// Why a chart text was refused: its line (1-based, counted from the first
// line given) and what is wrong.
struct ChartReadError {
  int line = 0;
  std::string message;
  std::string Describe() const;
};
using ChartReadResult = std::variant<FontChart, ChartReadError>;

// One chart line ("<code> U+XXXX ... [placement] [# comment]") into `chart`;
// blank and comment-only lines change nothing. The error of the line, if any.
std::optional<std::string> ReadChartLine(std::string_view line, FontChart& chart);

// A whole chart text (LF or CR LF line ends): every line must read.
ChartReadResult ReadChartText(std::string_view text);

// The chart as text, one line per known code in ascending order, each with
// its text in UTF-8 as a comment when `withComments`; lines end with
// `lineEnd`.
std::string WriteChartText(const FontChart& chart, bool withComments = true,
                           std::string_view lineEnd = "\r\n");

}  // namespace kestrova::convert
