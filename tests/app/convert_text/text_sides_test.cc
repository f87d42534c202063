// Text between the sides of a conversion, the clipboard and files.
#include "app/convert_text/text_sides.h"

#include <gtest/gtest.h>

#include "app/convert/conversion.h"
#include "app/convert/sample_chart.h"

namespace kestrova::convert_text {
namespace {

// This is the same sentence as the window tests use, so both files check one set of font codes.
const std::string kSentence = "வணக்கம், தமிழ் இனிது!";

// A side with a name and a chart is a font side; a default TextSide is the Unicode side.
TextSide Tamil() { return TextSide{std::string(convert::kSampleFontName), convert::SampleFontChart()}; }

// Windows-1252's differences from Latin-1 that matter here: 0x80 is the euro sign.
CodePageTable Western() {
  CodePageTable t{};
  // Each byte starts as the code point of equal value, so every byte except the two changed below
  // maps as in Latin-1.
  for (std::size_t b = 0; b < t.size(); ++b) t[b] = static_cast<char32_t>(b);
  t[0x80] = U'\u20AC';
  // Zero marks a byte that the page leaves undefined.
  t[0x81] = 0;  // undefined in the page
  return t;
}

SideText CodesOf(std::string_view bytes) {
  SideText out;
  // The unsigned cast keeps bytes 128 to 255 as codes 128 to 255 rather than negative values.
  for (char b : bytes) out.push_back(static_cast<unsigned char>(b));
  return out;
}

SideText SentenceCodes() { return CodesOf(convert::ToLegacy(convert::SampleFontChart(), CodePointsOfUtf8(kSentence))); }

TEST(TextSidesTest, TheSampleSentenceConvertsBothWaysAndThroughAFontToItself) {
  // The marks count is zero because every code in the sentence has a chart entry.
  const Converted unicode = ConvertBetween(Tamil(), TextSide{}, SentenceCodes());
  EXPECT_EQ(Utf8Of(unicode.text), kSentence);
  EXPECT_EQ(unicode.marks, 0u);
  EXPECT_EQ(ConvertBetween(TextSide{}, Tamil(), unicode.text).text, SentenceCodes());
  // Converting a font to itself, or Unicode to Unicode, returns the text unchanged.
  EXPECT_EQ(ConvertBetween(Tamil(), Tamil(), SentenceCodes()).text, SentenceCodes());
  EXPECT_EQ(ConvertBetween(TextSide{}, TextSide{}, unicode.text).text, unicode.text);
}

TEST(TextSidesTest, CharactersFromOutsideTheCodePagePassThroughAndMarksAreCounted) {
  // 250 is a code the sample font has no glyph for; U+4E2D came from outside.
  SideText text = SentenceCodes();
  text.push_back(250);
  // Code 250 has no glyph and becomes U+FFFD, counted as one mark; U+4E2D lies beyond any byte
  // code, so it passes through uncounted.
  text.push_back(U'\u4E2D');
  const Converted unicode = ConvertBetween(Tamil(), TextSide{}, text);
  EXPECT_EQ(Utf8Of(unicode.text), kSentence + "\uFFFD\u4E2D");
  EXPECT_EQ(unicode.marks, 1u);
  // The Tamil letter converts and the space passes through; the Latin a has no chart entry, so it
  // gives the one mark.
  const Converted back = ConvertBetween(TextSide{}, Tamil(), CodePointsOfUtf8("க a"));
  EXPECT_EQ(back.marks, 1u);
}

TEST(TextSidesTest, UnicodeTextBecomesAFontsCodesByTheCodePage) {
  struct Case {
    const char* label;
    std::u32string in;
    SideText codes;
  } cases[] = {
      {"a code page character gives its byte", U"\u20ACA", {0x80, 'A'}},
      {"a symbol font's private-use form gives its low byte", U"\uF0E1\uF020", {0xE1, 0x20}},
      {"a character the page lacks passes through", U"\u0B95", {U'\u0B95'}},
      {"a byte the page leaves undefined stands for its control character", U"\u0081", {0x81}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SideTextOfUnicode(Tamil(), c.in, Western()), c.codes) << c.label;
    // On the Unicode side the text comes back unchanged whatever the code page holds.
    EXPECT_EQ(SideTextOfUnicode(TextSide{}, c.in, Western()), c.in) << c.label << " (Unicode side)";
  }
}

TEST(TextSidesTest, AFontsTextGoesToTheClipboardAsBytesAndAsTheirCharacters) {
  // A character with no byte in the page becomes "?" in the code-page bytes, while the UTF-8 form
  // keeps it.
  const ClipboardText out = ClipboardTextOf(Tamil(), {0x80, 'k', U'\u0B95'}, Western());
  EXPECT_EQ(out.codePageBytes, "\x80k?");
  EXPECT_EQ(out.utf8, "\u20ACk\u0B95");
  const ClipboardText unicode = ClipboardTextOf(TextSide{}, CodePointsOfUtf8(kSentence), Western());
  EXPECT_EQ(unicode.utf8, kSentence);
  // A Unicode side gives no code-page bytes.
  EXPECT_EQ(unicode.codePageBytes, "");
}

TEST(TextSidesTest, TextFilesAreReadByTheirMarkOrTheEncodingGiven) {
  std::string sentenceUtf16le = "\xFF\xFE";
  for (char32_t c : CodePointsOfUtf8(kSentence)) {
    // Each code point is split into its low byte and then its high byte; this works because every
    // character in the sentence is below U+10000.
    sentenceUtf16le += static_cast<char>(c & 0xFF);
    sentenceUtf16le += static_cast<char>(c >> 8);
  }
  std::string sentenceUtf16be = "\xFE\xFF";
  // Starting past the two-byte mark, each pair is written high byte first, under the big-endian
  // mark.
  for (std::size_t i = 2; i < sentenceUtf16le.size(); i += 2) {
    sentenceUtf16be += sentenceUtf16le[i + 1];
    sentenceUtf16be += sentenceUtf16le[i];
  }
  const std::string codes = convert::ToLegacy(convert::SampleFontChart(), CodePointsOfUtf8(kSentence));
  struct Case {
    const char* label;
    TextSide side;
    std::string bytes;
    FileEncoding unmarked;
    std::optional<SideText> expected;
  } cases[] = {
      {"UTF-8 with its mark", TextSide{}, "\xEF\xBB\xBF" + kSentence, FileEncoding::kCodePage,
       CodePointsOfUtf8(kSentence)},
      {"UTF-16 little endian", TextSide{}, sentenceUtf16le, FileEncoding::kCodePage, CodePointsOfUtf8(kSentence)},
      {"UTF-16 big endian", TextSide{}, sentenceUtf16be, FileEncoding::kCodePage, CodePointsOfUtf8(kSentence)},
      {"unmarked UTF-8 as asked", TextSide{}, kSentence, FileEncoding::kUtf8, CodePointsOfUtf8(kSentence)},
      {"a font's codes saved as bytes", Tamil(), codes, FileEncoding::kCodePage, CodesOf(codes)},
      {"a font's codes saved by a Unicode editor", Tamil(), "\xEF\xBB\xBF\xE2\x82\xAC", FileEncoding::kCodePage,
       SideText{0x80}},
      {"not UTF-8", TextSide{}, "\xC3(", FileEncoding::kUtf8, std::nullopt},
      {"a zero byte", Tamil(), std::string("ab\0c", 4), FileEncoding::kCodePage, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string error;
    // The error text is filled only when reading fails.
    EXPECT_EQ(ReadTextFile(c.side, c.bytes, c.unmarked, Western(), error), c.expected) << c.label;
    // The error is empty exactly when text comes back, so no failure passes silently and no
    // success carries a message.
    EXPECT_EQ(error.empty(), c.expected.has_value()) << c.label << ": " << error;
  }
}

TEST(TextSidesTest, SavedFilesAreUtf8WithItsMarkOrTheFontsCodes) {
  // A Unicode side saves as UTF-8 with its mark; a font side saves its raw codes with no mark.
  EXPECT_EQ(FileBytesOf(TextSide{}, CodePointsOfUtf8(kSentence), Western()), "\xEF\xBB\xBF" + kSentence);
  EXPECT_EQ(FileBytesOf(Tamil(), SentenceCodes(), Western()),
            convert::ToLegacy(convert::SampleFontChart(), CodePointsOfUtf8(kSentence)));
}

TEST(TextSidesTest, OnlyAsciiNeedsNoQuestionAboutItsEncoding) {
  // CR LF line endings still count as plain ASCII.
  EXPECT_TRUE(IsPlainAscii("plain text\r\n"));
  EXPECT_FALSE(IsPlainAscii("caf\xE9"));
  // Only a byte order mark decides the encoding; with no mark there is no answer.
  EXPECT_EQ(MarkedEncoding("\xEF\xBB\xBFx"), FileEncoding::kUtf8);
  EXPECT_EQ(MarkedEncoding("x"), std::nullopt);
}

}  // namespace
}  // namespace kestrova::convert_text
