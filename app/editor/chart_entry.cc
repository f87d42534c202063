// The font chart entry of a chosen character: asked, checked, stored.
#include "app/editor/chart_entry.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/editor/character_chooser.h"
#include "app/editor/layout_actions.h"
#include "app/layout_file/single_byte_text.h"
#include "app/shell/shell_context.h"
#include "app/store/font_charts.h"
#include "app/store/layout_database.h"
#include "app/store/recordset.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::editor {

namespace {

constexpr char kNoticeTitle[] = "Font Chart";
constexpr char kUnchanged[] = "The Font's Chart Is Unchanged.";
constexpr char kNotSaved[] = "Could Not Save The Font's Chart.";
constexpr char kNotInChart[] = "Not In The Chart";
// Four code points and a placement fit with room to spare.
constexpr std::int16_t kAnswerLength = 60;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    std::size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end;
  }
  return words;
}

bool IsHexDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > 6) return false;
  for (char c : digits) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A word as the chart reader spells a code point: "bc6" and "U+bc6" become
// "U+0BC6". A placement and any other word stay as typed, so the reader
// names them in its message.
std::string ChartWord(std::string_view word) {
  std::string_view digits = word;
  if (digits.size() > 2 && (digits[0] == 'U' || digits[0] == 'u') && digits[1] == '+') {
    digits.remove_prefix(2);
  }
  if (convert::PlacementOfWord(word) || !IsHexDigits(digits)) return std::string(word);
  std::string spelled = "U+";
  spelled.append(digits.size() < 4 ? 4 - digits.size() : 0, '0');
  for (char c : digits) spelled += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return spelled;
}

std::string CodePointName(char32_t cp) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(cp));
  return text;
}

// "U+0B95 U+0BCD" and, unless logical, the placement after a comma.
std::string NamesAndPlacement(const convert::ChartEntry& entry, const char* beforePlacement) {
  std::string text;
  for (char32_t cp : entry.Text()) {
    if (!text.empty()) text += ' ';
    text += CodePointName(cp);
  }
  if (entry.placement != convert::Placement::kLogical) {
    text += beforePlacement + std::string(convert::PlacementWord(entry.placement));
  }
  return text;
}

void Tell(LayoutEditor& editor, const char* title, const std::string& text) {
  (void)ShowMessageBox(editor.Ui(), title, 240, 250, text, 0, 0, kBlack, kLightGrey, "ARIAL", 10, "1");
}

// The code of the chosen character; none before a character has been
// chosen, or for the space (its cell chooses nothing, as for assigning).
std::optional<int> ChosenCode(const LayoutEditor& editor) {
  const std::string chosen = ChosenCharacter(editor);
  if (chosen.empty()) return std::nullopt;
  return static_cast<std::uint8_t>(chosen[0]);
}

bool SameFontName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// Whether the font has a row in FONTCHART; none when the table cannot be
// read (in use by another program, say), with the reason in `error`. A
// database from before charts has no table, and so no row.
std::optional<bool> HasChartRow(store::Database& database, const std::string& font, std::string& error) {
  auto rows = store::Recordset::Open(database, store::kSelectFontCharts, &error);
  if (!rows) {
    // The recordset's own words for a table the schema does not hold.
    if (error.rfind("No Such Table:", 0) == 0) return false;
    return std::nullopt;
  }
  for (; !rows->Eof(); (void)rows->MoveNext()) {
    if (SameFontName(store::SafeText(store::ReadFieldValue(*rows, "FONTNAME")), font)) return true;
  }
  return false;
}

// The chart stored for the layout's font, none when it has none. False,
// with the message shown, when the charts cannot be read or the font's
// stored text does not read as a chart: a write would lose what is stored.
bool ReadStoredChart(LayoutEditor& editor, std::optional<convert::FontChart>& chart) {
  store::StoreContext& store = editor.shell.store;
  chart = store::ReadFontChart(store, editor.LayoutFont);
  if (chart) return true;
  std::string error;
  const std::optional<bool> hasRow =
      store.database ? HasChartRow(*store.database, editor.LayoutFont, error) : std::nullopt;
  if (!hasRow) {
    Tell(editor, "System Message", FailureText(error, kNotSaved));
    return false;
  }
  if (!*hasRow) return true;
  Tell(editor, "System Message", std::string("The Font's Stored Chart Could Not Be Read.\r") + kNotSaved);
  return false;
}

// The entry box: the present entry drawn in Unicode above the prompt, the
// field offering `offered`. The answer; glIBKey says whether it was OK.
std::string AskEntry(LayoutEditor& editor, int code, const convert::ChartEntry& present,
                     const std::string& offered) {
  const std::string head = "Code " + std::to_string(code) + " Is Now: ";
  InputBoxNote note;
  note.utf8 = head + ChartEntryShown(present);
  note.spoken = head + ChartEntrySpoken(present);
  return ShowInputBox(editor.Ui(), "Font Chart - " + editor.LayoutFont, 70, 220, 360, 130, 300,
                      "Characters (U+0B95), Pre-Base Or Repha ", offered,
                      kAnswerLength, kBlack, kLightGrey, kWhite, kDarkBlue, "ARIAL", 10, "1", note);
}

// Stores `wanted` for `code` in the chart as stored now (another copy of the
// program may have changed other codes since the box opened); a chart left
// without codes is removed. The database's reason when the write fails.
void StoreEntry(LayoutEditor& editor, int code, const convert::ChartEntry& wanted) {
  std::optional<convert::FontChart> stored;
  if (!ReadStoredChart(editor, stored)) return;
  convert::FontChart chart = stored.value_or(convert::FontChart{});
  if (chart.At(static_cast<std::uint8_t>(code)) == wanted) return;
  chart.entries[code] = wanted;
  store::StoreContext& store = editor.shell.store;
  std::string error;
  const bool written = chart.KnownCount() == 0
                           ? store::DeleteFontChart(store, editor.LayoutFont, error)
                           : store::WriteFontChart(store, editor.LayoutFont, chart, error);
  if (!written) Tell(editor, "System Message", FailureText(error, kNotSaved));
}

// Why the chosen character can have no entry, or none when it can.
std::optional<std::string> RefusalBeforeAsking(const LayoutEditor& editor, std::optional<int> code) {
  if (!code) return "Please Choose A Character First.\rA Chart Code Must Be From 33 To 255.";
  if (auto fault = convert::CheckChartEntry(*code, {}, convert::Placement::kLogical)) {
    return *fault + "\r" + kUnchanged;
  }
  if (shell::TrimmedLength(editor.LayoutFont) == 0) {
    return std::string("Empty Font Name Not Allowed!\r") + kNotSaved;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ReadChartEntryAnswer(int code, std::string_view answer,
                                                convert::ChartEntry& entry) {
  if (const auto hash = answer.find('#'); hash != std::string_view::npos) answer = answer.substr(0, hash);
  const std::vector<std::string_view> words = Words(answer);
  if (auto fault = convert::CheckChartEntry(code, {}, convert::Placement::kLogical)) return fault;
  if (words.empty()) {
    entry = convert::ChartEntry{};
    return std::nullopt;
  }
  std::string line = std::to_string(code);
  bool placementGiven = false;
  for (std::string_view word : words) {
    placementGiven = placementGiven || convert::PlacementOfWord(word).has_value();
    line += ' ';
    line += ChartWord(word);
  }
  convert::FontChart read;
  if (auto fault = convert::ReadChartLine(line, read)) return fault;
  const convert::ChartEntry& given = read.At(static_cast<std::uint8_t>(code));
  const convert::Placement placement =
      placementGiven ? given.placement : convert::SuggestedPlacement(given.Text());
  if (auto fault = convert::SetChartEntry(read, code, given.Text(), placement)) return fault;
  entry = read.At(static_cast<std::uint8_t>(code));
  return std::nullopt;
}

std::string ChartEntryAnswer(const convert::ChartEntry& entry) { return NamesAndPlacement(entry, " "); }

std::string ChartEntryShown(const convert::ChartEntry& entry) {
  if (!entry.Known()) return kNotInChart;
  std::string text;
  for (char32_t cp : entry.Text()) layout_file::AppendUtf8(text, cp);
  return text + " (" + NamesAndPlacement(entry, ", ") + ")";
}

std::string ChartEntrySpoken(const convert::ChartEntry& entry) {
  return entry.Known() ? NamesAndPlacement(entry, ", ") : kNotInChart;
}

void EditChosenChartEntry(LayoutEditor& editor) {
  const std::optional<int> code = ChosenCode(editor);
  if (auto refusal = RefusalBeforeAsking(editor, code)) {
    Tell(editor, kNoticeTitle, *refusal);
    return;
  }
  std::optional<convert::FontChart> stored;
  if (!ReadStoredChart(editor, stored)) return;
  const convert::ChartEntry present =
      stored ? stored->At(static_cast<std::uint8_t>(*code)) : convert::ChartEntry{};
  std::string answer = ChartEntryAnswer(present);
  for (;;) {
    answer = AskEntry(editor, *code, present, answer);
    if (editor.Ui().glIBKey != 13) return;
    convert::ChartEntry wanted;
    const auto fault = ReadChartEntryAnswer(*code, answer, wanted);
    if (!fault) {
      StoreEntry(editor, *code, wanted);
      return;
    }
    Tell(editor, kNoticeTitle, *fault + "\r" + kUnchanged);
  }
}

}  // namespace kestrova::editor
