// The program's texts are single-byte (a layout name is bytes 0-255, drawn
// by the system in its ANSI code page); a layout file is UTF-8. These map one
// to the other through Windows-1252, the Western code page: every byte has
// exactly one code point (the five bytes 1252 leaves undefined stand for the
// control characters U+0081, U+008D, U+008F, U+0090 and U+009D, as Windows
// itself maps them), so any name goes to UTF-8 and back byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::layout_file {

// The code point a single byte stands for.
char32_t SingleByteToUnicode(std::uint8_t byte) noexcept;
// The single byte of a code point, or none when the code page has no byte for it.
std::optional<std::uint8_t> UnicodeToSingleByte(char32_t codePoint) noexcept;

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);
// Single-byte text as UTF-8.
std::string SingleByteToUtf8(std::string_view bytes);

// One code point read from UTF-8 text; length 0 when the bytes at the
// position are not a well-formed UTF-8 sequence (stray continuation byte,
// truncated or overlong sequence, surrogate, beyond U+10FFFF).
struct Utf8Char {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Utf8Char DecodeUtf8At(std::string_view text, std::size_t position) noexcept;

// Position of the first byte of `text` that does not begin a well-formed
// UTF-8 sequence, or none when the whole text is UTF-8.
std::optional<std::size_t> FirstInvalidUtf8(std::string_view text) noexcept;

}  // namespace kestrova::layout_file
