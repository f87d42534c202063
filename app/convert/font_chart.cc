// The font chart model and its text form.
#include "app/convert/font_chart.h"

#include <cstdio>

#include "app/convert/indic_script.h"
#include "app/layout_file/single_byte_text.h"

namespace kestrova::convert {
namespace {

// Only space and tab separate words; ReadChartText takes a line's CR off before the line gets
// here.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next blank-separated word of `rest`, taken off it.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  // Leading blanks are dropped first. The word then runs to the next blank or the end. An empty
  // result means no words are left, and that ends ReadChartLine's loop.
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  const auto word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

// Case folding covers ASCII only, so "Pre-Base", "PRE-BASE" and "pre-base" all read as the same
// placement word.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// At most six digits keeps the value below 1,000,000, well within int. A sign or any other
// non-digit refuses the word, and the caller checks the range 33-255.
std::optional<int> ParseDecimal(std::string_view word) {
  if (word.empty() || word.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : word) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// "U+XXXX" with four to six hexadecimal digits.
std::optional<char32_t> ParseCodePoint(std::string_view word) {
  // The size limits allow four to six hex digits after the prefix, so "U+0B95" gives 0x0B95. The
  // value is not range-checked here, because CheckChartEntry refuses surrogates and anything past
  // U+10FFFF.
  if (word.size() < 6 || word.size() > 8 || (word[0] != 'U' && word[0] != 'u') || word[1] != '+') {
    return std::nullopt;
  }
  char32_t value = 0;
  for (char c : word.substr(2)) {
    int digit = c >= '0' && c <= '9' ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return value;
}

std::string CodePointName(char32_t cp) {
  char text[16];
  // %04X pads to four digits but writes more when needed: 0x0B95 gives "U+0B95" and 0x1F600 gives
  // "U+1F600", and ParseCodePoint reads both back.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

bool IsAllowedCodePoint(char32_t cp) {
  // This refuses C0 controls, DEL and C1 controls, while space (U+0020) is allowed.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return false;   // control characters
  if (cp >= 0xD800 && cp <= 0xDFFF) return false;              // surrogates
  return cp <= 0x10FFFF;
}

}  // namespace

// Only entries with a nonzero length count. Codes below 33 are never set, because CheckChartEntry
// refuses them.
int FontChart::KnownCount() const {
  int count = 0;
  for (const auto& entry : entries) count += entry.Known() ? 1 : 0;
  return count;
}

std::optional<std::string> CheckChartEntry(int code, std::u32string_view text, Placement placement) {
  if (code < kChartFirstCode || code > kChartLastCode) {
    return "A Chart Code Must Be From 33 To 255.";
  }
  if (text.size() > kMaxChartCodePoints) return "A Code Stands For At Most Four Characters.";
  for (char32_t cp : text) {
    if (!IsAllowedCodePoint(cp)) {
      return "The Character " + CodePointName(cp) + " Cannot Be In A Chart.";
    }
  }
  // A pre-base entry must be exactly one code point that the script tables class as a vowel sign
  // or modifier.
  if (placement == Placement::kPreBase &&
      (text.size() != 1 || !IsIndicVowelSignOrModifier(text[0]))) {
    return "Only A Single Vowel Sign Can Be Placed Before Its Consonant.";
  }
  // A repha must be a consonant followed by a virama, such as U+0930 U+094D.
  if (placement == Placement::kRepha &&
      (text.size() != 2 || !IsIndicConsonant(text[0]) || !IsIndicVirama(text[1]))) {
    return "A Repha Is A Consonant Followed By A Virama.";
  }
  return std::nullopt;
}

std::optional<std::string> SetChartEntry(FontChart& chart, int code, std::u32string_view text,
                                         Placement placement) {
  // An empty text forgets the code, so its placement is reset to logical first. Otherwise the
  // check would refuse a pre-base or repha entry with no text.
  if (text.empty()) placement = Placement::kLogical;
  if (auto fault = CheckChartEntry(code, text, placement)) return fault;
  ChartEntry entry;
  // Only `length` code points are written, and the rest stay zero from ChartEntry's initializer.
  // That way the defaulted == compares charts exactly.
  for (std::size_t i = 0; i < text.size(); ++i) entry.codePoints[i] = text[i];
  entry.length = static_cast<std::uint8_t>(text.size());
  entry.placement = placement;
  chart.entries[code] = entry;
  return std::nullopt;
}

Placement SuggestedPlacement(std::u32string_view text) {
  // Pre-base is suggested only for a lone pre-base sign, and a repha is never suggested.
  return text.size() == 1 && IsPreBaseVowelSign(text[0]) ? Placement::kPreBase
                                                          : Placement::kLogical;
}

std::string_view PlacementWord(Placement placement) {
  switch (placement) {
    case Placement::kPreBase: return "pre-base";
    case Placement::kRepha: return "repha";
    case Placement::kLogical: break;
  }
  // Logical has no word in chart text, so WriteChartText writes nothing for it.
  return "";
}

std::optional<Placement> PlacementOfWord(std::string_view word) {
  for (auto p : {Placement::kLogical, Placement::kPreBase, Placement::kRepha}) {
    // Logical is matched against "logical" because its PlacementWord is empty. An explicit
    // "logical" on a chart line therefore reads.
    if (EqualsIgnoringCase(word, p == Placement::kLogical ? "logical" : PlacementWord(p))) return p;
  }
  return std::nullopt;
}

std::string ChartReadError::Describe() const {
  return line > 0 ? "Line " + std::to_string(line) + ": " + message : message;
}

std::optional<std::string> ReadChartLine(std::string_view line, FontChart& chart) {
  // Everything from the first # on is dropped, including the UTF-8 comment that WriteChartText
  // adds.
  if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
  std::string_view rest = line;
  const auto codeWord = NextWord(rest);
  if (codeWord.empty()) return std::nullopt;
  const auto code = ParseDecimal(codeWord);
  if (!code || *code < kChartFirstCode || *code > kChartLastCode) {
    return "A Chart Line Starts With A Code From 33 To 255.";
  }
  // A second line for the same code is refused, so a code is never silently overwritten.
  if (chart.entries[*code].Known()) return "The Code " + std::to_string(*code) + " Is Given Twice.";
  std::u32string text;
  Placement placement = Placement::kLogical;
  bool placementSeen = false;
  for (auto word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
    // The placement must be the last word, and anything after it is refused.
    if (placementSeen) return "Unexpected Text After The Placement: Put Comments After #.";
    if (const auto cp = ParseCodePoint(word)) {
      if (text.size() == kMaxChartCodePoints) return "A Code Stands For At Most Four Characters.";
      text.push_back(*cp);
    } else if (const auto p = PlacementOfWord(word)) {
      placement = *p;
      placementSeen = true;
    } else {
      return "\"" + std::string(word) + "\" Is Neither A Character (U+0B95) Nor A Placement "
             "(Pre-Base Or Repha).";
    }
  }
  // A code with no code point would forget the code through SetChartEntry, so it is refused here
  // instead.
  if (text.empty()) return "The Code " + std::to_string(*code) + " Has No Character.";
  // SetChartEntry still checks the placement against the text. For example, "112 U+0B95 pre-base"
  // fails because U+0B95 is a consonant, not a vowel sign.
  return SetChartEntry(chart, *code, text, placement);
}

ChartReadResult ReadChartText(std::string_view text) {
  FontChart chart;
  int number = 0;
  // Lines are counted from 1. A final line end adds no empty line, because `start` then equals the
  // size. An empty text gives an empty chart.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    // The first bad line stops the read, and no partial chart is returned.
    if (auto fault = ReadChartLine(line, chart)) return ChartReadError{number, *fault};
    start = end + 1;
  }
  return chart;
}

std::string WriteChartText(const FontChart& chart, bool withComments, std::string_view lineEnd) {
  std::string out;
  // Known codes are written in ascending order from 33, so ReadChartText gives back an equal
  // chart.
  for (int code = kChartFirstCode; code <= kChartLastCode; ++code) {
    const auto& entry = chart.entries[code];
    if (!entry.Known()) continue;
    out += std::to_string(code);
    for (char32_t cp : entry.Text()) out += " " + CodePointName(cp);
    // Logical writes no word, which matches the default that ReadChartLine assumes.
    if (entry.placement != Placement::kLogical) out += " " + std::string(PlacementWord(entry.placement));
    if (withComments) {
      // The two spaces and "# " start the comment, which ReadChartLine cuts off at the #.
      out += "  # ";
      for (char32_t cp : entry.Text()) layout_file::AppendUtf8(out, cp);
    }
    out += lineEnd;
  }
  return out;
}

}  // namespace kestrova::convert
