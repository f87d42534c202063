// Text encodings of the converter's files: marks, every encoding both ways,
// sequences cut by chunks, and faults counted.
#include "app/convert/text_encoding.h"

#include <gtest/gtest.h>

#include "app/layout_file/single_byte_text.h"

namespace kestrova::convert {
namespace {

TEST(TextEncodingTest, EveryEncodingGoesBothWaysInChunksOfAnySize) {
  const CodePage western = CodePage::Western();
  const std::u32string text = U"a\u00E9\u20AC\u0B95\u0BCA\U0001F600 z";
  for (Encoding encoding : {Encoding::kUtf8, Encoding::kUtf16LE, Encoding::kUtf16BE}) {
    SCOPED_TRACE(std::string(EncodingName(encoding)));
    TextEncoder encoder(encoding, western);
    std::string bytes;
    encoder.Feed(text, bytes);
    for (std::size_t chunk = 1; chunk <= 5; ++chunk) {
      TextDecoder decoder(encoding, western);
      std::u32string back;
      for (std::size_t at = 0; at < bytes.size(); at += chunk) decoder.Feed(bytes.substr(at, chunk), back);
      decoder.Finish(back);
      EXPECT_EQ(back, text);
      EXPECT_EQ(decoder.Faults(), 0u);
    }
  }
  // The code page holds é and € but not Tamil.
  TextEncoder encoder(Encoding::kCodePage, western);
  std::string bytes;
  encoder.Feed(U"a\u00E9\u20AC\u0B95", bytes);
  EXPECT_EQ(bytes, "a\xE9\x80?");
  EXPECT_EQ(encoder.Faults(), 1u);
}

TEST(TextEncodingTest, MarksNameTheirEncoding) {
  EXPECT_EQ(DetectByteOrderMark("\xEF\xBB\xBFx")->encoding, Encoding::kUtf8);
  EXPECT_EQ(DetectByteOrderMark("\xFF\xFEx")->encoding, Encoding::kUtf16LE);
  EXPECT_EQ(DetectByteOrderMark("\xFE\xFFx")->markLength, 2u);
  EXPECT_FALSE(DetectByteOrderMark("\xEF\xBB"));
  EXPECT_EQ(EncodingOfName("UTF16BE"), Encoding::kUtf16BE);
  EXPECT_FALSE(EncodingOfName("latin1"));
}

TEST(TextEncodingTest, FaultyInputIsCounted) {
  const CodePage western = CodePage::Western();
  struct Case {
    const char* label;
    Encoding encoding;
    std::string bytes;
    std::u32string text;
  };
  const Case cases[] = {
      {"stray continuation byte", Encoding::kUtf8, "a\x80z", U"a\uFFFDz"},
      {"overlong form", Encoding::kUtf8, "\xC0\xAF", U"\uFFFD\uFFFD"},
      {"cut at the end", Encoding::kUtf8, "a\xE0\xAE", U"a\uFFFD"},
      {"lone low surrogate", Encoding::kUtf16LE, std::string("\x00\xDC" "a\x00", 4), U"\uFFFDa"},
      {"high surrogate without its pair", Encoding::kUtf16BE, std::string("\xD8\x00\x00" "a", 4), U"\uFFFDa"},
      {"odd byte at the end", Encoding::kUtf16LE, std::string("a\x00" "b", 3), U"a\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TextDecoder decoder(c.encoding, western);
    std::u32string text;
    decoder.Feed(c.bytes, text);
    decoder.Finish(text);
    EXPECT_EQ(text, c.text);
    EXPECT_GT(decoder.Faults(), 0u);
  }
}

// UTF-8 read eight bytes at a time the quick way gives what reading each
// character with the full check gives: faulty and rarer sequences placed at
// every offset among ASCII and Tamil, fed whole and in chunks.
TEST(TextEncodingTest, Utf8ReadQuicklyGivesWhatTheFullCheckGives) {
  const CodePage western = CodePage::Western();
  const std::string sequences[] = {
      "\xED\xA0\x80",      // a surrogate
      "\xE0\x80\xAF",      // an overlong three-byte form
      "\xE0\xAE" "a",      // a three-byte sequence cut short
      "\x80",              // a stray continuation byte
      "\xF5\x80",          // a byte that leads nothing
      "\xC3\xA9",          // é
      "\xF0\x9F\x98\x80",  // an emoji
      "\xEF\xBF\xBF",      // U+FFFF
  };
  const std::string around = "a \xE0\xAE\x95\xE0\xAF\x8A";  // a, space, க, ொ
  for (const std::string& sequence : sequences) {
    for (std::size_t offset = 0; offset < 8; ++offset) {
      const std::string bytes = around + std::string(offset, 'x') + sequence + around + around;
      std::u32string expected;
      std::uint64_t faults = 0;
      for (std::size_t at = 0; at < bytes.size();) {
        const auto c = layout_file::DecodeUtf8At(bytes, at);
        expected.push_back(c.length == 0 ? U'\uFFFD' : c.codePoint);
        faults += c.length == 0;
        at += c.length == 0 ? 1 : c.length;
      }
      for (std::size_t chunk : {std::size_t{1}, std::size_t{5}, bytes.size()}) {
        SCOPED_TRACE(::testing::PrintToString(sequence) + " after " + std::to_string(offset) +
                     ", chunks of " + std::to_string(chunk));
        TextDecoder decoder(Encoding::kUtf8, western);
        std::u32string text;
        for (std::size_t at = 0; at < bytes.size(); at += chunk) decoder.Feed(bytes.substr(at, chunk), text);
        decoder.Finish(text);
        EXPECT_EQ(text, expected);
        EXPECT_EQ(decoder.Faults(), faults);
      }
    }
  }
}

// UTF-8 made by block gives what one character at a time gives, at every
// length's edges and across the encoder's blocks.
TEST(TextEncodingTest, Utf8MadeByBlockGivesEachCharactersBytes) {
  const CodePage western = CodePage::Western();
  const std::u32string edges = U"\u0001\u007F\u0080\u07FF\u0800\u0B95\uFFFF\U00010000\U0010FFFF";
  std::u32string text;
  while (text.size() < 3000) text += edges;
  std::string expected;
  for (char32_t cp : text) layout_file::AppendUtf8(expected, cp);
  TextEncoder encoder(Encoding::kUtf8, western);
  std::string bytes;
  encoder.Feed(text, bytes);
  EXPECT_EQ(bytes, expected);
}

}  // namespace
}  // namespace kestrova::convert
