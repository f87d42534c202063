// Font charts in the layout database: a database from before charts opens
// as it is and gains the table at its first chart; a failed write changes
// nothing.
#include "app/store/font_charts.h"

#include "app/convert/sample_chart.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {
namespace {

class FontChartsTest : public StoreTest {};

convert::FontChart SmallChart() {
  convert::FontChart chart;
  EXPECT_FALSE(convert::SetChartEntry(chart, 65, U"\u0B95", convert::Placement::kLogical));
  EXPECT_FALSE(convert::SetChartEntry(chart, 66, U"\u0BC6", convert::Placement::kPreBase));
  return chart;
}

TEST_F(FontChartsTest, AnOlderDatabaseOpensUnchangedAndGainsTheTableAtTheFirstWrite) {
  const std::string before = ReadBytes(DatabaseFile());
  OpenStore();
  EXPECT_FALSE(ReadFontChart(context, "Kestrova Tamil"));
  EXPECT_TRUE(FontsWithCharts(context).empty());
  CloseLayoutDatabase(context);
  EXPECT_EQ(ReadBytes(DatabaseFile()), before);  // reading wrote nothing

  OpenStore();
  std::string error;
  ASSERT_TRUE(WriteFontChart(context, "Kestrova Tamil", convert::SampleFontChart(), error)) << error;
  ASSERT_TRUE(WriteFontChart(context, "Other", SmallChart(), error)) << error;
  EXPECT_EQ(ReadFontChart(context, "KESTROVA TAMIL"), convert::SampleFontChart());
  EXPECT_EQ(FontsWithCharts(context), (std::vector<std::string>{"Kestrova Tamil", "Other"}));

  // A second write replaces the font's row; the other stays.
  ASSERT_TRUE(WriteFontChart(context, "kestrova tamil", SmallChart(), error)) << error;
  CloseLayoutDatabase(context);
  OpenStore();
  EXPECT_EQ(ReadFontChart(context, "Kestrova Tamil"), SmallChart());
  EXPECT_EQ(FontsWithCharts(context).size(), 2u);
  ASSERT_TRUE(DeleteFontChart(context, "Other", error));
  EXPECT_FALSE(ReadFontChart(context, "Other"));
  EXPECT_TRUE(DeleteFontChart(context, "Other", error));  // none left is fine
}

TEST_F(FontChartsTest, AFailedWriteKeepsTheStoredChart) {
  OpenStore();
  std::string error;
  ASSERT_TRUE(WriteFontChart(context, "Kestrova Tamil", SmallChart(), error)) << error;
  ASSERT_TRUE(context.database->Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE ON FONTCHART BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
  EXPECT_FALSE(WriteFontChart(context, "Kestrova Tamil", convert::SampleFontChart(), error));
  EXPECT_NE(error.find("disk full"), std::string::npos) << error;
  EXPECT_EQ(ReadFontChart(context, "Kestrova Tamil"), SmallChart());
}

}  // namespace
}  // namespace kestrova::store::testing
