// Text encodings of the converter's files: marks, every encoding both ways,
// sequences cut by chunks, and faults counted.
#include "app/convert/text_encoding.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kestrova::convert
