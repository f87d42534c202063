// Font charts in the table FONTCHART.
#include "app/store/font_charts.h"

#include "app/store/layout_database.h"
#include "app/store/recordset.h"

namespace kestrova::store {
namespace {

// The chart table's recordset, positioned on the font's row when it has one;
// null when the table does not exist (yet).
std::unique_ptr<Recordset> OpenAtFont(StoreContext& context, std::string_view fontName,
                                      std::string* error = nullptr) {
  // Without a database this returns null, the same as a missing table, so every caller reads it as
  // "no charts".
  if (!context.database) return nullptr;
  auto charts = Recordset::Open(*context.database, kSelectFontCharts, error);
  // The result of FindFirst is ignored on purpose: callers check NoMatch to learn whether the
  // recordset sits on the font's row.
  if (charts) (void)charts->FindFirst("FONTNAME", FieldValue(std::string(fontName)));
  return charts;
}

}  // namespace

std::optional<convert::FontChart> ReadFontChart(StoreContext& context, std::string_view fontName) {
  auto charts = OpenAtFont(context, fontName);
  // A null recordset (no database or no table) and a missing row both mean there is no chart.
  if (!charts || charts->NoMatch()) return std::nullopt;
  const std::string text = SafeText(ReadFieldValue(*charts, "CHART"));
  // The text is copied out first, so the recordset can close before the slower parse.
  charts->Close();
  auto read = convert::ReadChartText(text);
  // A stored text that does not parse as a chart gives no chart, not an error.
  if (!std::holds_alternative<convert::FontChart>(read)) return std::nullopt;
  return std::get<convert::FontChart>(std::move(read));
}

std::vector<std::string> FontsWithCharts(StoreContext& context) {
  std::vector<std::string> fonts;
  if (!context.database) return fonts;
  auto charts = Recordset::Open(*context.database, kSelectFontCharts);
  if (!charts) return fonts;
  for (; !charts->Eof(); (void)charts->MoveNext()) {
    fonts.push_back(SafeText(ReadFieldValue(*charts, "FONTNAME")));
  }
  charts->Close();
  return fonts;
}

bool WriteFontChart(StoreContext& context, const std::string& fontName,
                    const convert::FontChart& chart, std::string& error) {
  if (!context.database) return false;
  auto charts = OpenAtFont(context, fontName);
  // A null recordset here means the table did not open. Creating it with IF NOT EXISTS cannot harm
  // an existing table, and the second open passes &error so its failure text reaches the caller.
  if (!charts) {
    // A database from before charts: the table comes with the first chart.
    if (!context.database->Execute(kCreateFontChartTable)) {
      error = context.database->LastError();
      return false;
    }
    charts = OpenAtFont(context, fontName, &error);
    if (!charts) return false;
  }
  // NoMatch from the FindFirst in OpenAtFont decides the case: a new font adds a row, and a known
  // font edits its row in place.
  const bool adding = charts->NoMatch();
  // The && chain stops at the first failing step, and that step's text is read from LastError
  // below.
  bool ok = (adding ? charts->AddNew() : charts->Edit()) &&
            charts->SetField("FONTNAME", FieldValue(fontName)) &&
            charts->SetField("CHART", FieldValue(convert::WriteChartText(chart, false, "\n"))) &&
            charts->Update();
  if (!ok) {
    error = charts->LastError();
    // CancelUpdate drops the pending add or edit, so a failure leaves the stored row unchanged.
    charts->CancelUpdate();
  }
  charts->Close();
  return ok;
}

bool DeleteFontChart(StoreContext& context, std::string_view fontName, std::string& error) {
  auto charts = OpenAtFont(context, fontName);
  // No table or no row means there is nothing to remove, which counts as success.
  if (!charts || charts->NoMatch()) return true;
  const bool ok = charts->Delete();
  if (!ok) error = charts->LastError();
  charts->Close();
  return ok;
}

}  // namespace kestrova::store
