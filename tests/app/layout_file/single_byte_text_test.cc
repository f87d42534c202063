// Single-byte text and UTF-8.
#include "app/layout_file/single_byte_text.h"

#include <gtest/gtest.h>

namespace kestrova::layout_file {
namespace {

TEST(SingleByteTextTest, EveryByteHasOneCodePointAndComesBack) {
  // Each of the 256 bytes maps to a code point that maps back to the same byte, and its UTF-8 form
  // decodes as one character.
  for (int b = 0; b < 256; ++b) {
    const char32_t cp = SingleByteToUnicode(static_cast<std::uint8_t>(b));
    ASSERT_EQ(UnicodeToSingleByte(cp), b) << "byte " << b;
    const std::string utf8 = SingleByteToUtf8(std::string(1, static_cast<char>(b)));
    const Utf8Char decoded = DecodeUtf8At(utf8, 0);
    // The decoded length must equal the UTF-8 size, so the decoder consumes every byte of the
    // character.
    ASSERT_EQ(decoded.length, utf8.size());
    ASSERT_EQ(decoded.codePoint, cp);
  }
}

TEST(SingleByteTextTest, WesternLetters) {
  struct Case {
    const char* label;
    std::uint8_t byte;
    char32_t codePoint;
  };
  // Bytes that have no letter in Windows-1252, such as 0x81, map to the control code point of the
  // same value.
  const Case cases[] = {
      {"e acute", 0xE9, U'é'},         {"euro sign", 0x80, U'€'},
      {"s caron", 0x9A, U'š'},         {"undefined 0x81 stays a control", 0x81, 0x81},
      {"y diaeresis", 0xFF, U'ÿ'},     {"ascii", 'A', U'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(SingleByteToUnicode(c.byte), c.codePoint);
  }
  EXPECT_FALSE(UnicodeToSingleByte(U'அ').has_value());  // Tamil letter: no Western byte
  EXPECT_FALSE(UnicodeToSingleByte(0x80).has_value());   // the euro sign's byte stands for U+20AC
}

TEST(SingleByteTextTest, RefusesMalformedUtf8) {
  struct Case {
    const char* label;
    std::string text;
    std::optional<std::size_t> firstBad;
  };
  // firstBad is the offset at which the first bad sequence starts; a truncated sequence is
  // reported at its lead byte, offset 1 in "a\xE2\x82", and overlong, surrogate and above-U+10FFFF
  // forms are reported at 0.
  const Case cases[] = {
      {"ascii", "abc", std::nullopt},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", std::nullopt},
      {"stray continuation", "ab\x80", 2},
      {"truncated sequence", "a\xE2\x82", 1},
      {"overlong slash", "\xC0\xAF", 0},
      {"surrogate", "\xED\xA0\x80", 0},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"latin-1 byte", "caf\xE9", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(FirstInvalidUtf8(c.text), c.firstBad);
  }
}

}  // namespace
}  // namespace kestrova::layout_file
