// Font charts: their text form read and written, and what a chart refuses.
#include "app/convert/font_chart.h"

#include <gtest/gtest.h>

#include "app/convert/sample_chart.h"

namespace kestrova::convert {
namespace {

// Codes 112 to 114 must be the only pre-base entries: the loop below counts every entry whose
// placement is pre-base, so a fourth such entry in the sample chart would fail the count of 3.
TEST(FontChartTest, TheSampleChartIsTheFontTableWithItsPreBaseSigns) {
  const FontChart& chart = SampleFontChart();
  EXPECT_EQ(chart.At(78).Text(), U"\u0B95");
  EXPECT_EQ(chart.At(106).Text(), U"\u0B95\u0BCD\u0BB7");
  EXPECT_FALSE(chart.At(32).Known());   // space is not in a chart
  EXPECT_FALSE(chart.At(141).Known());  // no glyph
  for (int code : {112, 113, 114}) EXPECT_EQ(chart.At(code).placement, Placement::kPreBase);
  int preBase = 0;
  // The comparison gives a bool, which adds 1 for a pre-base entry and 0 for any other.
  for (const auto& entry : chart.entries) preBase += entry.placement == Placement::kPreBase;
  EXPECT_EQ(preBase, 3);
}

TEST(FontChartTest, ChartTextReadsBackAsWritten) {
  const FontChart& sample = SampleFontChart();
  // Both writer modes must read back to an equal chart, so the reader has to skip whatever the
  // comment mode adds.
  for (const bool comments : {true, false}) {
    const auto read = ReadChartText(WriteChartText(sample, comments));
    ASSERT_TRUE(std::holds_alternative<FontChart>(read));
    EXPECT_EQ(std::get<FontChart>(read), sample);
  }
  // With the flag left out, the writer adds comments; each line is the code, its U+ code points,
  // an optional placement word, two spaces, then # and the characters themselves, ended by CR LF.
  const auto written = WriteChartText(sample);
  EXPECT_NE(written.find("112 U+0BC6 pre-base  # \u0BC6\r\n"), std::string::npos);
  EXPECT_NE(written.find("106 U+0B95 U+0BCD U+0BB7  # "), std::string::npos);
}

TEST(FontChartTest, ChartTextRefusesWhatAChartCannotHold) {
  struct Case {
    const char* label;
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"code below 33", "32 U+0020", 1, "A Chart Line Starts With A Code From 33 To 255."},
      {"code above 255", "65 U+0041\n256 U+0041", 2, "A Chart Line Starts With A Code From 33 To 255."},
      {"code given twice", "65 U+0041\r\n# x\r\n65 U+0042", 3, "The Code 65 Is Given Twice."},
      {"no character", "65   # only a comment", 1, "The Code 65 Has No Character."},
      {"five characters", "65 U+0041 U+0041 U+0041 U+0041 U+0041", 1,
       "A Code Stands For At Most Four Characters."},
      {"a word that is neither", "65 A", 1,
       "\"A\" Is Neither A Character (U+0B95) Nor A Placement (Pre-Base Or Repha)."},
      {"surrogate", "65 U+D800", 1, "The Character U+D800 Cannot Be In A Chart."},
      {"beyond Unicode", "65 U+110000", 1, "The Character U+110000 Cannot Be In A Chart."},
      {"control character", "65 U+0009", 1, "The Character U+0009 Cannot Be In A Chart."},
      {"pre-base on a letter", "65 U+0B95 pre-base", 1,
       "Only A Single Vowel Sign Can Be Placed Before Its Consonant."},
      {"repha without virama", "65 U+0930 repha", 1, "A Repha Is A Consonant Followed By A Virama."},
      {"text after the placement", "65 U+0BC6 pre-base U+0041", 1,
       "Unexpected Text After The Placement: Put Comments After #."},
  };
  // The label names the failing case, since every case runs the same checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto read = ReadChartText(c.text);
    ASSERT_TRUE(std::holds_alternative<ChartReadError>(read));
    EXPECT_EQ(std::get<ChartReadError>(read).line, c.line);
    EXPECT_EQ(std::get<ChartReadError>(read).message, c.message);
  }
}

TEST(FontChartTest, PlacementWordsAndSuggestions) {
  // Placement words match whatever their case, so "Pre-Base" and "REPHA" are both accepted; an
  // unknown word gives an empty result.
  EXPECT_EQ(PlacementOfWord("Pre-Base"), Placement::kPreBase);
  EXPECT_EQ(PlacementOfWord("REPHA"), Placement::kRepha);
  EXPECT_EQ(PlacementOfWord("logical"), Placement::kLogical);
  EXPECT_FALSE(PlacementOfWord("after"));
  // Only a lone vowel sign written before its consonant is suggested as pre-base; a sign written
  // after it, or a consonant together with its sign, stays logical.
  EXPECT_EQ(SuggestedPlacement(U"\u093F"), Placement::kPreBase);   // Devanagari i
  EXPECT_EQ(SuggestedPlacement(U"\u0DD9"), Placement::kPreBase);   // Sinhala kombuva
  EXPECT_EQ(SuggestedPlacement(U"\u0BBE"), Placement::kLogical);   // Tamil aa
  EXPECT_EQ(SuggestedPlacement(U"\u0B95\u0BC6"), Placement::kLogical);
  FontChart chart;
  // A false result means the entry was accepted, as the Known check just after it shows.
  EXPECT_FALSE(SetChartEntry(chart, 65, U"A", Placement::kLogical));
  EXPECT_TRUE(chart.At(65).Known());
  // Empty text is accepted and drops the code, whatever placement is passed with it.
  EXPECT_FALSE(SetChartEntry(chart, 65, U"", Placement::kPreBase));  // forgets the code
  EXPECT_FALSE(chart.At(65).Known());
}

}  // namespace
}  // namespace kestrova::convert
