// Windows-1252 and UTF-8.
#include "app/layout_file/single_byte_text.h"

namespace kestrova::layout_file {

namespace {

// Code points of the bytes 0x80-0x9F; the rest of the page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// A UTF-8 continuation byte has 10 as its top two bits: 0xA9 & 0xC0 is 0x80 and passes, while a
// lead byte such as 0xC3 gives 0xC0 and fails.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

char32_t SingleByteToUnicode(std::uint8_t byte) noexcept {
  // Only bytes 0x80-0x9F go through the table; every other byte is the code point of the same
  // value, so 0xE9 gives U+00E9.
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> UnicodeToSingleByte(char32_t codePoint) noexcept {
  // Code points below 0x80 and from 0xA0 to 0xFF are their own byte; others, including
  // U+0080-U+009F, map back only where the table holds them.
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<std::uint8_t>(codePoint);
  }
  // The first table match wins, and a code point above U+FFFF can never equal a char16_t entry, so
  // it gets none.
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // The length follows the significant bits: U+00E9 is below 0x800, so it becomes 0xC0|(0xE9>>6) =
  // 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    // Nothing here checks for surrogates or a code point above U+10FFFF, so the caller must keep
    // the limit the header states.
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string SingleByteToUtf8(std::string_view bytes) {
  std::string out;
  // Two output bytes per input byte cover ASCII and Latin-1 bytes, but a table byte may take
  // three, so the string can still grow past this.
  out.reserve(bytes.size() * 2);
  for (char c : bytes) AppendUtf8(out, SingleByteToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

// Reads the lead byte's length and bits, then the continuation bytes, and
// refuses overlong forms, surrogates and code points beyond U+10FFFF.
Utf8Char DecodeUtf8At(std::string_view text, std::size_t position) noexcept {
  // The caller must pass a position inside the text, because the lead byte is read unchecked.
  const auto lead = static_cast<unsigned char>(text[position]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t smallest = 0;
  // A stray continuation lead (10xxxxxx) or 0xF8-0xFF is refused. `smallest` is the lowest code
  // point that needs this length, kept for the overlong check below.
  if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, smallest = 0x10000;
  } else {
    return {};
  }
  // A sequence cut off by the end of the text is refused before any continuation byte is read.
  if (position + length > text.size()) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[position + i]);
    if (!IsContinuation(byte)) return {};
    cp = (cp << 6) | (byte & 0x3F);
  }
  // C0 AF decodes to 0x2F, below 0x80, so it is overlong. ED A0 80 gives the surrogate 0xD800, and
  // F4 90 80 80 gives 0x110000; all three are refused.
  if (cp < smallest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, length};
}

// The walk goes one whole sequence at a time, so "a\xC3" gives 1, the lead byte's position. Empty
// text gives none.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    const Utf8Char c = DecodeUtf8At(text, i);
    if (c.length == 0) return i;
    i += c.length;
  }
  return std::nullopt;
}

}  // namespace kestrova::layout_file
