// Writing a layout file, and the names of keys and key types in it.
#include <cstdio>

#include "app/layout_file/layout_file.h"
#include "app/layout_file/single_byte_text.h"

namespace kestrova::layout_file {

namespace {

constexpr std::string_view kHeadings[kKeyTypeCount] = {
    "Normal Keys", "Shift Keys", "Ctrl Keys", "Alt Keys", "F2 Keys", "Link Keys",
};

constexpr char kLineEnd[] = "\r\n";

// The explanation at the top of every written file.
constexpr std::string_view kPreamble =
    "# A Kestrova keyboard layout. Open it in Kestrova: double-click the file, or\r\n"
    "# \"Import\" in the layout editor. Under each key type, a line gives a key (its\r\n"
    "# character on a US keyboard, Space or Hash) and the code (33 to 255) of the\r\n"
    "# font's character it types. Lines starting with # are comments.\r\n";

constexpr std::string_view kChartPreamble =
    "# What each code of the font is in Unicode: the code, its characters, and\r\n"
    "# pre-base (a vowel sign stored before its consonant) or repha (stored after\r\n"
    "# its syllable) when the code is not stored in Unicode's order.\r\n";

// Bytes written as \xHH inside quotes: control characters and the bytes
// whose code point is a control character.
bool NeedsHexEscape(std::uint8_t byte) {
  const char32_t cp = SingleByteToUnicode(byte);
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

std::string Quoted(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (NeedsHexEscape(byte)) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      AppendUtf8(out, SingleByteToUnicode(byte));
    }
  }
  return out + "\"";
}

// The comment after a code: the character a Western text font shows for it,
// when it is a visible one.
std::string CharacterComment(int code) {
  const char32_t cp = SingleByteToUnicode(static_cast<std::uint8_t>(code));
  if (cp <= 0x20 || (cp >= 0x7F && cp <= 0xA0) || cp == 0xAD) return "";
  std::string out = "  # ";
  AppendUtf8(out, cp);
  return out;
}

std::string LinkKeyLine(std::uint8_t linkKey) {
  std::string line = "Link key " + std::to_string(linkKey);
  line += linkKey == 0 ? "  # none" : CharacterComment(linkKey);
  return line + kLineEnd;
}

// The heading and key lines of one key type; "" when nothing is assigned.
std::string KeyTypeLines(const LayoutRecord& record, int keyType) {
  std::string lines;
  const BaseCharacterOrder& order = BaseCharactersOf(keyType);
  for (int k = 0; k < kKeysPerType; ++k) {
    const int code = record.assignments[(keyType - 1) * kKeysPerType + k];
    if (code < kLowestCode) continue;
    lines += KeyName(order.codes[k]) + " " + std::to_string(code) + CharacterComment(code) +
             kLineEnd;
  }
  if (lines.empty()) return "";
  return std::string(kLineEnd) + "[" + std::string(KeyTypeHeading(keyType)) + "]" + kLineEnd +
         lines;
}

}  // namespace

std::string_view KeyTypeHeading(int keyType) {
  if (keyType < kFirstKeyType || keyType > kLastKeyType) return "";
  return kHeadings[keyType - 1];
}

std::string KeyName(int code) {
  if (code == ' ') return "Space";
  if (code == '#') return "Hash";
  return std::string(1, static_cast<char>(code));
}

std::string WriteLayoutText(const LayoutRecord& record) {
  const int version = record.chart ? kFormatVersion : kFormatVersionWithoutChart;
  std::string text = std::string(kFormatWords) + " " + std::to_string(version) + kLineEnd;
  text += kPreamble;
  text += "Name " + Quoted(record.name) + kLineEnd;
  text += "Font " + Quoted(record.fontName) + kLineEnd;
  text += LinkKeyLine(record.linkKey);
  for (int type = kFirstKeyType; type <= kLastKeyType; ++type) text += KeyTypeLines(record, type);
  if (record.chart) {
    text += std::string(kLineEnd) + "[" + std::string(kChartHeading) + "]" + std::string(kLineEnd);
    text += kChartPreamble;
    text += convert::WriteChartText(*record.chart, true, kLineEnd);
  }
  return text;
}

}  // namespace kestrova::layout_file
