// The converters between legacy codes and Unicode: round trips over the
// sample font's chart, words of every placement class, unknown codes and
// characters, and text fed in chunks of any size.
#include "app/convert/conversion.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "app/convert/sample_chart.h"
#include "app/convert/text_encoding.h"
#include "app/layout_file/single_byte_text.h"
#include "shared/key_types.h"
#include "tools/provision/sample_layouts.h"

namespace kestrova::convert {
namespace {

std::string Utf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) layout_file::AppendUtf8(out, cp);
  return out;
}

std::u32string FromUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto c = layout_file::DecodeUtf8At(text, at);
    EXPECT_NE(c.length, 0u);
    if (c.length == 0) break;
    out.push_back(c.codePoint);
    at += c.length;
  }
  return out;
}

std::string Codes(std::initializer_list<int> codes) {
  std::string out;
  for (int c : codes) out.push_back(static_cast<char>(c));
  return out;
}

// A small Devanagari chart with a pre-base sign, a half form and a repha.
FontChart DevanagariChart() {
  const auto read = ReadChartText(
      "33 U+0915\n"            // क
      "34 U+092E\n"            // म
      "35 U+0930\n"            // र
      "36 U+093F pre-base\n"   // ि
      "37 U+093E\n"            // ा
      "38 U+0930 U+094D repha\n"  // र्
      "39 U+0938 U+094D\n"     // स् (half form)
      "40 U+0940\n");          // ी
  EXPECT_TRUE(std::holds_alternative<FontChart>(read));
  return std::get<FontChart>(read);
}

TEST(ConversionTest, EveryCodeOfTheSampleChartGoesToUnicodeAndBack) {
  const FontChart& chart = SampleFontChart();
  ASSERT_GT(chart.KnownCount(), 180);
  for (int code = kChartFirstCode; code <= kChartLastCode; ++code) {
    const auto& entry = chart.At(static_cast<std::uint8_t>(code));
    if (!entry.Known()) continue;
    SCOPED_TRACE("code " + std::to_string(code));
    const std::string legacy(1, static_cast<char>(code));
    ConversionMarks marks;
    const auto unicode = ToUnicode(chart, legacy, &marks);
    EXPECT_EQ(unicode, entry.Text());
    EXPECT_EQ(ToLegacy(chart, unicode, &marks), legacy);
    EXPECT_EQ(marks.count, 0u);
    // Between spaces, as in running text.
    EXPECT_EQ(ToLegacy(chart, ToUnicode(chart, " " + legacy + " ")), " " + legacy + " ");
  }
}

TEST(ConversionTest, WordsOfEveryPlacementClassGoBothWays) {
  const FontChart& tamil = SampleFontChart();
  const FontChart devanagari = DevanagariChart();
  struct Case {
    const char* label;
    const FontChart& chart;
    std::string legacy;
    const char* unicode;
  };
  const Case cases[] = {
      {"logical: codes in Unicode order", tamil, Codes({97, 83, 116, 78, 131}), "வணக்கம்"},
      {"pre-base sign before its consonant", tamil, Codes({112, 78}), "கெ"},
      {"pre-base sign after a pulli form", tamil, Codes({116, 112, 78}), "க்கெ"},
      {"pre-base sign before a conjunct code", tamil, Codes({113, 106}), "க்ஷே"},
      {"two-part vowel o", tamil, Codes({112, 78, 107}), "கொ"},
      {"two-part vowel oo", tamil, Codes({113, 84, 107}), "தோ"},
      {"two-part vowel au", tamil, Codes({112, 86, 115}), "பௌ"},
      {"a word with both", tamil, Codes({112, 86, 107, 117, 78, 134, 32, 114, 84}), "பொங்கல் தை"},
      {"orphan pre-base sign stays", tamil, Codes({32, 112, 32}), " ெ "},
      {"pre-base sign before a half form and its consonant", devanagari,
       Codes({36, 39, 33}), "स्कि"},
      {"repha after its consonant", devanagari, Codes({34, 38}), "र्म"},
      {"repha after the sign of its syllable", devanagari, Codes({34, 37, 38}), "र्मा"},
      {"repha and pre-base sign", devanagari, Codes({36, 34, 38}), "र्मि"},
      {"lone repha stays", devanagari, Codes({38, 32}), "र् "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ConversionMarks toUnicode, toLegacy;
    const auto unicode = ToUnicode(c.chart, c.legacy, &toUnicode);
    EXPECT_EQ(Utf8(unicode), c.unicode);
    EXPECT_EQ(ToLegacy(c.chart, FromUtf8(c.unicode), &toLegacy), c.legacy);
    EXPECT_EQ(toUnicode.count + toLegacy.count, 0u);
  }
}

// The keys the README gives, typed through the sample layout, give the
// codes it lists, and those codes are the sentence it shows.
TEST(ConversionTest, TheReadmeSampleKeysGiveTheSentenceThroughTheChart) {
  std::ifstream file(KESTROVA_README);
  std::stringstream whole;
  whole << file.rdbuf();
  const std::string readme = whole.str();
  const auto keysAt = readme.find("`v` `Shift+N`");
  ASSERT_NE(keysAt, std::string::npos);
  const std::string keyLine = readme.substr(keysAt, readme.find('\n', keysAt) - keysAt);

  std::map<std::pair<int, char>, int> layout;
  for (const auto& key : provision::TamilPhoneticKeys()) layout[{key.keyType, key.key}] = key.code;
  const std::pair<const char*, int> modifiers[] = {
      {"Shift+", kKeyTypeShift}, {"Ctrl+", kKeyTypeCtrl}, {"Alt+", kKeyTypeAlt}, {"F2+", kKeyTypeF2}};
  std::string codes;
  char lastKey = 0;
  std::istringstream tokens(keyLine);
  for (std::string token; tokens >> token;) {
    token = token.substr(1, token.size() - 2);  // the backticks
    int type = kKeyTypeNormal;
    for (const auto& [prefix, keyType] : modifiers) {
      if (token.rfind(prefix, 0) == 0) type = keyType, token.erase(0, std::string(prefix).size());
    }
    char key = token == "Space" ? ' ' : token[0];
    if (type == kKeyTypeShift && key >= 'a' && key <= 'z') key = static_cast<char>(key - 32);
    if (type == kKeyTypeShift && key == '1') key = '!';
    if (type == kKeyTypeNormal && key == 'f') {  // the link key: the last consonant with pulli
      codes.back() = static_cast<char>(layout.at({kKeyTypeLink, lastKey}));
      continue;
    }
    const auto found = layout.find({type, key});
    codes.push_back(static_cast<char>(found == layout.end() ? key : found->second));
    lastKey = key;
  }
  std::string listed;
  for (char c : codes) listed += (listed.empty() ? "" : " ") + std::to_string(static_cast<unsigned char>(c));
  EXPECT_NE(readme.find("send the codes " + listed + ","), std::string::npos) << listed;
  const std::string sentence = "வணக்கம், தமிழ் இனிது!";
  EXPECT_NE(readme.find("**" + sentence + "**"), std::string::npos);
  EXPECT_EQ(Utf8(ToUnicode(SampleFontChart(), codes)), sentence);
  EXPECT_EQ(ToLegacy(SampleFontChart(), FromUtf8(sentence)), codes);
}

TEST(ConversionTest, UnknownCodesAndCharactersAreMarkedAndCounted) {
  const FontChart& tamil = SampleFontChart();
  ConversionMarks marks;
  // 250 and 141 are codes the sample font has no glyph for.
  EXPECT_EQ(Utf8(ToUnicode(tamil, Codes({78, 250, 32, 141}), &marks)), "க\uFFFD \uFFFD");
  EXPECT_EQ(marks.count, 2u);
  EXPECT_EQ(marks.positions, (std::vector<std::uint64_t>{1, 3}));
  // Latin letters and a Devanagari letter have no code in the Tamil font.
  EXPECT_EQ(ToLegacy(tamil, FromUtf8("கa கि"), &marks), Codes({78, '?', 32, 78, '?'}));
  EXPECT_EQ(marks.count, 2u);
  EXPECT_EQ(marks.positions, (std::vector<std::uint64_t>{1, 4}));
}

TEST(ConversionTest, ChunksOfAnySizeGiveTheSameResult) {
  const FontChart& tamil = SampleFontChart();
  std::string legacy;
  for (int i = 0; i < 20; ++i) {
    legacy += Codes({112, 86, 107, 117, 78, 134, 32, 114, 84, 250, 13, 10, 97, 83, 116, 78, 131, 113});
  }
  const std::u32string unicode = ToUnicode(tamil, legacy);
  const std::string back = ToLegacy(tamil, unicode);
  for (std::size_t chunk = 1; chunk <= 9; ++chunk) {
    SCOPED_TRACE("chunk " + std::to_string(chunk));
    LegacyToUnicode decoder(tamil);
    std::u32string gotUnicode;
    for (std::size_t at = 0; at < legacy.size(); at += chunk) {
      decoder.Feed(std::string_view(legacy).substr(at, chunk), gotUnicode);
    }
    decoder.Finish(gotUnicode);
    EXPECT_EQ(gotUnicode, unicode);
    EXPECT_EQ(decoder.Marks().count, 20u);

    UnicodeToLegacy encoder(tamil);
    std::string gotLegacy;
    for (std::size_t at = 0; at < unicode.size(); at += chunk) {
      encoder.Feed(std::u32string_view(unicode).substr(at, chunk), gotLegacy);
    }
    encoder.Finish(gotLegacy);
    EXPECT_EQ(gotLegacy, back);
  }
}

// Kept syllables: tables of one slot (every new syllable replaces the last),
// two slots (syllables share slots) and the usual size give what a
// converter keeping nothing gives, fed whole or in chunks, text seen twice.
TEST(ConversionTest, KeptSyllablesGiveWhatWorkingThemOutGives) {
  const FontChart& tamil = SampleFontChart();
  const FontChart devanagari = DevanagariChart();
  struct Case {
    const char* label;
    const FontChart& chart;
    const char* text;
  };
  const Case cases[] = {
      {"Tamil words", tamil, "வணக்கம், தமிழ் இனிது! பொங்கல் தை தேன் கொ கோ கௌ"},
      {"a chart text longer than the cluster", tamil, "க்ஷே க்ஷ க்க க் க்ஷௌ"},
      {"signs and characters without a code", tamil, "கि கa கௌௌ ஔ"},
      {"repha, pre-base sign and half form", devanagari, "र्मि र्मा स्कि मि र्म"},
      {"joiners and a nukta", devanagari, "क\u200Dम क\u093Cि म\u200C"},
      {"a syllable longer than a table key", devanagari, "स्स्स्स्क स्स्स्स्क"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::u32string word = FromUtf8(c.text);
    const std::u32string text = word + U" " + word + U"\n" + word;
    UnicodeToLegacy keepingNothing(c.chart, 0);
    std::string expected;
    keepingNothing.Feed(text, expected);
    keepingNothing.Finish(expected);
    for (std::size_t slots : {std::size_t{1}, std::size_t{2}, kSyllableCacheSlots}) {
      for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, text.size()}) {
        SCOPED_TRACE(std::to_string(slots) + " slots, chunks of " + std::to_string(chunk));
        UnicodeToLegacy converter(c.chart, slots);
        std::string got;
        for (std::size_t at = 0; at < text.size(); at += chunk) {
          converter.Feed(std::u32string_view(text).substr(at, chunk), got);
        }
        converter.Finish(got);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(converter.Marks().count, keepingNothing.Marks().count);
        EXPECT_EQ(converter.Marks().positions, keepingNothing.Marks().positions);
      }
    }
  }
}

// A syllable that waits at the end of one chunk (here after a chunk too
// long to hold) still takes the signs the next chunk brings.
TEST(ConversionTest, ASyllableCutAfterALongChunkTakesItsSigns) {
  const FontChart& tamil = SampleFontChart();
  std::u32string middle;
  for (int i = 0; i < 100; ++i) middle += FromUtf8("கெ ");
  middle += FromUtf8("க");
  const std::u32string parts[] = {FromUtf8("க"), middle, FromUtf8("ெ")};
  UnicodeToLegacy converter(tamil);
  std::string got;
  for (const auto& part : parts) converter.Feed(part, got);
  converter.Finish(got);
  EXPECT_EQ(got, ToLegacy(tamil, parts[0] + parts[1] + parts[2]));
}

// The legacy codes of UTF-8 in chunks of `chunk` bytes, with the decoder's
// faults and the converter's marks: read straight, or decoded first.
struct Utf8Result {
  std::string codes;
  std::uint64_t faults = 0;
  ConversionMarks marks;
  bool operator==(const Utf8Result& o) const {
    return codes == o.codes && faults == o.faults && marks.count == o.marks.count &&
           marks.positions == o.marks.positions;
  }
};
Utf8Result ConvertUtf8(const FontChart& chart, std::size_t slots, std::string_view text,
                       std::size_t chunk, bool straight) {
  const CodePage western = CodePage::Western();
  TextDecoder decoder(Encoding::kUtf8, western);
  UnicodeToLegacy converter(chart, slots);
  Utf8Result result;
  std::u32string decoded;
  for (std::size_t at = 0; at < text.size(); at += chunk) {
    if (straight) {
      converter.FeedUtf8(text.substr(at, chunk), decoder, result.codes);
      continue;
    }
    decoded.clear();
    decoder.Feed(text.substr(at, chunk), decoded);
    converter.Feed(decoded, result.codes);
  }
  decoded.clear();
  decoder.Finish(decoded);
  converter.Feed(decoded, result.codes);
  converter.Finish(result.codes);
  result.faults = decoder.Faults();
  result.marks = converter.Marks();
  return result;
}

// UTF-8 converted straight from the bytes gives what decoding it and then
// converting the code points gives: output, marks and faults, fed whole or
// in chunks that cut sequences and syllables, with and without kept
// syllables, faulty and rarer sequences where the quick reading stops.
TEST(ConversionTest, Utf8ReadStraightGivesWhatDecodingFirstGives) {
  const FontChart& tamil = SampleFontChart();
  const FontChart devanagari = DevanagariChart();
  struct Case {
    const char* label;
    const FontChart& chart;
    std::string text;
  };
  std::string manySigns = "\xE0\xAE\x95";  // க, then ா and ெ by turns
  for (int i = 0; i < 150; ++i) manySigns += "\xE0\xAE\xBE\xE0\xAF\x86";
  const Case cases[] = {
      {"Tamil words", tamil, "வணக்கம், தமிழ் இனிது! பொங்கல் தை தேன் கொ கோ கௌ\r\n"},
      {"a chart text longer than the cluster", tamil, "க்ஷே க்ஷ க்க க் க்ஷௌ க\u200Dக்ஷ"},
      {"signs and characters without a code", tamil, "கि கa கௌௌ ஔ க\u0E01 க\U0001F600 க\u2014ா"},
      {"faulty bytes after and inside syllables", tamil,
       "க\xE0\xAE க\xBEா க\xE0\x80\x80 க\xFFா க\xE0\xAE\x20ா க\xC3 \xE0\xAE\xBF"},
      {"repha, pre-base sign and half form", devanagari, "र्मि र्मा स्कि मि र्म"},
      {"joiners and a nukta", devanagari, "क\u200Dम क\u093Cि म\u200C क\u200Cि"},
      {"a syllable longer than a table key", devanagari, "स्स्स्स्क स्स्स्स्क"},
      {"a row of signs longer than is held", tamil, manySigns},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string text = c.text + " " + c.text + "\n" + c.text;
    const Utf8Result whole = ConvertUtf8(c.chart, 0, text, text.size(), false);
    for (std::size_t slots : {std::size_t{0}, std::size_t{1}, kSyllableCacheSlots}) {
      for (std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{29}, text.size()}) {
        SCOPED_TRACE(std::to_string(slots) + " slots, chunks of " + std::to_string(chunk));
        const Utf8Result decodedFirst = ConvertUtf8(c.chart, slots, text, chunk, false);
        EXPECT_TRUE(ConvertUtf8(c.chart, slots, text, chunk, true) == decodedFirst);
        // Only a syllable longer than is held depends on where chunks end.
        if (c.text != manySigns) {
          EXPECT_TRUE(decodedFirst == whole);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrova::convert
