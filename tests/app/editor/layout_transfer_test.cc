// Layouts that travel: "Export..." writes the shown stored layout through the
// save dialog, "Import..." shows a layout file as a new, unsaved layout that
// the usual save stores; refused files and cancelled dialogs change nothing.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/layout_file/layout_file.h"
#include "app/store/font_charts.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

namespace fs = std::filesystem;

// A name as the editor stores it, with a quote, %, a backslash, a letter
// beyond ASCII and double quotes.
const StoredLayout kOdd{"It's 100% \\ Caf\xE9 \"Q\"",
                        "Quillmarsh-K02",
                        {{1, 'k', 170}, {1, ' ', 200}, {2, 'K', 255}, {2, '#', 33},
                         {3, 'a', 181}, {4, 'z', 182}, {5, '1', 183}, {6, 'k', 184}},
                        'M'};
// A second layout, stored beside kOdd, so that after a delete Rows() still holds one row to
// compare.
const StoredLayout kOther{"Other", "Symbol", {{1, 'a', 192}}, 0};

// Box texts are "title|text", and \r separates the lines within a box.
const std::string kExported = "Export|Layout Successfully Exported.";
const std::string kSaveQuestion = "Save|Do You Want To Save\rThis Layout ?";
const std::string kNameBox = "|Enter Keyboard Layout Name ";
const std::string kLinkKeyBox = "|Define Link Key ";
const std::string kAdded = "Data Added|Record Successfully Added!";

// One stored row as read back; the defaulted == compares all five fields, so any change to name,
// values, font or link fails a comparison.
struct KblRow {
  std::string name, values, values1, font;
  std::int64_t link = 0;
  bool operator==(const KblRow&) const = default;
};

class LayoutTransferTest : public EditorTest {
 protected:
  // The folder exists, so exports into it succeed, while a subfolder that is never made serves as
  // an unwritable place.
  void SetUp() override {
    EditorTest::SetUp();
    files = folder / "layout files";
    fs::create_directories(files);
  }

  // Reads every row in name order; if the recordset cannot be opened, the result is empty.
  std::vector<KblRow> Rows() {
    std::vector<KblRow> rows;
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKblByName);
    if (!rs) return rows;
    // The loop stops on a failed move or at Eof, whichever comes first.
    for (bool more = rs->MoveFirst(); more && !rs->Eof(); more = rs->MoveNext()) {
      rows.push_back({Text(*rs, "NAME"), Text(*rs, "VALUES"), Text(*rs, "VALUES1"),
                      Text(*rs, "FONTNAME"), store::SafeLong(store::ReadFieldValue(*rs, "LINKKEY"))});
    }
    return rows;
  }
  static std::string Text(const store::Recordset& rs, const char* field) {
    return store::SafeText(store::ReadFieldValue(rs, field));
  }

  // Clicks a bottom-bar button with the boxes' replies queued.
  void Press(std::int16_t button, std::vector<BoxReply> replies) {
    // The number of dialog requests is taken before the click so that the check afterwards proves
    // this button opened no file dialog.
    const std::size_t dialogs = headless.fileDialogRequests.size();
    Reply(std::move(replies));
    ClickBottom(button);
    EXPECT_EQ(headless.PendingModalDrivers(), 0u) << "fewer boxes than answers";
    EXPECT_EQ(headless.fileDialogRequests.size(), dialogs) << "a file dialog shown";
  }
  // The same with the file dialog's answer (none: cancelled) queued too.
  void Press(std::int16_t button, std::optional<fs::path> chosen, std::vector<BoxReply> replies) {
    // Passing nullopt answers the dialog as cancelled; an answer still queued afterwards means no
    // dialog took it.
    headless.fileDialogAnswers.push_back(std::move(chosen));
    Reply(std::move(replies));
    ClickBottom(button);
    EXPECT_EQ(headless.PendingModalDrivers(), 0u) << "fewer boxes than answers";
    EXPECT_TRUE(headless.fileDialogAnswers.empty()) << "no file dialog shown";
  }

  std::string Banner() { return LabelText(TopBar(), kBannerIndex); }
  std::string NameField() { return LabelText(BottomBar(), kNameFieldIndex); }

  fs::path files;
};

// Export, delete, import and save bring the stored rows back exactly equal to the rows read before
// the export.
TEST_F(LayoutTransferTest, ExportedLayoutDeletedImportedAndSavedIsTheSameRecord) {
  StoreLayouts({kOdd, kOther});
  StoreDefaultName(kOdd.name);
  OpenEditor();
  const std::vector<KblRow> before = Rows();
  const fs::path file = files / "odd.kestrova";

  Press(kButtonExport, file, {Enter()});
  EXPECT_EQ(boxes, std::vector<std::string>{kExported});
  ASSERT_EQ(headless.fileDialogRequests.size(), 1u);
  const auto& request = headless.fileDialogRequests[0];
  EXPECT_TRUE(request.save);
  EXPECT_EQ(request.request.title, "Export Keyboard Layout");
  EXPECT_EQ(request.request.extension, "kestrova");
  EXPECT_EQ(request.request.fileTypeName, "Kestrova layout");
  // In the suggested name the backslash and the double quotes become underscores, the apostrophe
  // and % stay, the letter beyond ASCII is given in other bytes than in the stored name, and the
  // extension is appended.
  EXPECT_EQ(request.request.suggestedName, "It's 100% _ Caf\xC3\xA9 _Q_.kestrova");
  ASSERT_TRUE(fs::exists(file));

  // Yes confirms the delete, which leaves only kOther.
  Press(kButtonDelete, {Yes()});
  ASSERT_EQ(Rows().size(), 1u);

  boxes.clear();
  // No unsaved work is shown, so the import asks nothing and no reply is queued.
  Press(kButtonImport, file, {});
  EXPECT_TRUE(boxes.empty());
  EXPECT_FALSE(headless.fileDialogRequests.back().save);
  EXPECT_EQ(headless.fileDialogRequests.back().request.title, "Import Keyboard Layout");
  // Shown as a new, unsaved layout; nothing stored yet.
  EXPECT_TRUE(Editor().IsNewLayout);
  EXPECT_TRUE(Editor().IsChanged);
  // The empty stored name and the single row show the import stored nothing.
  EXPECT_EQ(Editor().StoredName, "");
  EXPECT_EQ(Editor().EditedName, kOdd.name);
  EXPECT_EQ(Editor().LayoutFont, kOdd.font);
  EXPECT_EQ(Editor().LinkKeyCode, 'M');
  EXPECT_EQ(store::FromKeyTables(Editor().keyTables), Tables(kOdd));
  EXPECT_EQ(Banner(), "New Keyboard Layout Creation(" + kOdd.name + ")");
  EXPECT_EQ(NameField(), kOdd.name);
  EXPECT_EQ(LabelText(TopBar(), kFontFieldIndex), kOdd.font);
  EXPECT_EQ(Rows().size(), 1u);

  // The usual save, its name and link key offered from the file.
  Press(kButtonSave, {Yes(), Enter(), Enter(), Enter()});
  // The usual save asks in this order, and the replies queued at the press answer each box in
  // turn.
  EXPECT_EQ(boxes, (std::vector<std::string>{kSaveQuestion, kNameBox, kLinkKeyBox, kAdded}));
  EXPECT_EQ(Rows(), before);
}

// The font's chart travels in the file: an export carries it, and the save
// of the imported layout stores it where the database has none for the
// font (a chart the database has stays as it is).
TEST_F(LayoutTransferTest, TheFontsChartTravelsWithTheLayout) {
  StoreLayouts({kOdd});
  StoreDefaultName(kOdd.name);  // the editor opens on it
  convert::FontChart chart, other;
  ASSERT_FALSE(convert::SetChartEntry(chart, 170, U"\u0B95", convert::Placement::kLogical));
  ASSERT_FALSE(convert::SetChartEntry(other, 170, U"A", convert::Placement::kLogical));
  OpenEditor();
  std::string error;
  // The chart is written after the editor opens; the file read below must carry it.
  ASSERT_TRUE(store::WriteFontChart(Shell().store, kOdd.font, chart, error)) << error;
  const fs::path file = files / "odd.kestrova";
  Press(kButtonExport, file, {Enter()});
  const auto read = layout_file::ReadLayoutFile(file);
  ASSERT_TRUE(std::holds_alternative<layout_file::LayoutRecord>(read));
  // The chart read back from the file equals the one written to the database.
  EXPECT_EQ(std::get<layout_file::LayoutRecord>(read).chart, chart);

  struct Case {
    const char* label;
    std::optional<convert::FontChart> stored;  // the database's chart at the import
    convert::FontChart after;
  };
  const Case cases[] = {{"no chart stored: the file's is kept", std::nullopt, chart},
                        {"a chart stored: it stays", other, other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Each round first deletes the shown stored layout and the font's chart, so the import and
    // save start from a database without either.
    Press(kButtonDelete, {Yes()});
    ASSERT_TRUE(store::DeleteFontChart(Shell().store, kOdd.font, error));
    // In the second case a different chart is stored before the import, and the save must leave it
    // in place rather than the file's chart.
    if (c.stored) {
      ASSERT_TRUE(store::WriteFontChart(Shell().store, kOdd.font, *c.stored, error));
    }
    Press(kButtonImport, file, {});
    Press(kButtonSave, {Yes(), Enter(), Enter(), Enter()});
    EXPECT_EQ(store::ReadFontChart(Shell().store, kOdd.font), c.after);
    // The next round's delete acts on the shown stored layout, so the stored layout must be the
    // one shown.
    Press(kButtonPrev, {});  // back to the stored layout
  }
}

// The unsaved key edit made before the loop must survive each import: the rows, the key tables and
// the name stay the same, and IsChanged stays true.
TEST_F(LayoutTransferTest, RefusedFilesAndCancelledDialogsChangeNothing) {
  StoreLayouts({kOther});
  StoreDefaultName("Other");
  OpenEditor();
  ClickKey('k');
  ClickCharacter(201);  // unsaved work on the shown layout
  const std::vector<KblRow> rows = Rows();
  const store::KeyTables tables = Editor().keyTables;
  struct Case {
    const char* label;
    std::optional<std::string> content;  // none: the dialog is cancelled
    std::string message;                 // "" when no box is shown
  };
  const Case cases[] = {
      {"cancelled", std::nullopt, ""},
      {"key of another key type",
       "Kestrova Layout 1\nName \"x\"\nFont \"Arial\"\n[Normal Keys]\nA 200\n",
       "Import|Could Not Import The Layout File.\rLine 5: The Key \"A\" Is Not One Of The [Normal Keys]."},
      {"letter beyond the code page shown as ?",
       "Kestrova Layout 1\nName \"\xE0\xAE\x85\"\n",
       "Import|Could Not Import The Layout File.\rLine 2: The Letter \"?\" Of The Name Has No Place "
       "In The Program's Western (Windows-1252) Text."},
      {"not a layout file", "PK\x03\x04", 
       "Import|Could Not Import The Layout File.\rLine 1: Not A Text File: The Line Holds The Control Byte 0x03."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boxes.clear();
    std::optional<fs::path> chosen;
    if (c.content) {
      chosen = files / "bad.kestrova";
      // Binary mode writes the content's bytes unchanged, including the control bytes of the last
      // case.
      std::ofstream(*chosen, std::ios::binary) << *c.content;
    }
    // One Enter answers the error box, and a cancelled dialog needs none. No save question is
    // expected, although there is unsaved work.
    Press(kButtonImport, chosen, c.message.empty() ? std::vector<BoxReply>{} : std::vector{Enter()});
    EXPECT_EQ(boxes, c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
    EXPECT_EQ(Rows(), rows);
    EXPECT_EQ(Editor().keyTables, tables);
    EXPECT_EQ(Editor().EditedName, "Other");
    EXPECT_FALSE(Editor().IsNewLayout);
    EXPECT_TRUE(Editor().IsChanged);
  }
  boxes.clear();
  // This file was never written, so the read fails; only the start of the message is compared.
  Press(kButtonImport, files / "gone.kestrova", {Enter()});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].starts_with("Import|Could Not Import The Layout File.\rThe File Could Not Be Read"));
}

// With unsaved work, importing first asks whether to save it.
TEST_F(LayoutTransferTest, ImportOffersToSaveUnsavedWorkFirst) {
  StoreLayouts({kOther});
  StoreDefaultName("Other");
  OpenEditor();
  ClickKey('k');
  ClickCharacter(201);
  const fs::path file = files / "odd.kestrova";
  // The file is written directly rather than through Export.
  ASSERT_TRUE(layout_file::WriteLayoutFile(
      file, {kOdd.name, kOdd.font, kOdd.link, Tables(kOdd)}));
  // The save wanted and cancelled at its name: the unsaved work stays.
  Press(kButtonImport, file, {Yes(), Escape()});
  EXPECT_EQ(Editor().EditedName, "Other");
  EXPECT_FALSE(Editor().IsNewLayout);
  // Declined: the file's layout is shown.
  boxes.clear();
  // Declining the save shows only the question, and then the file's layout appears while the
  // database keeps its one row.
  Press(kButtonImport, file, {No()});
  EXPECT_EQ(boxes, std::vector<std::string>{kSaveQuestion});
  EXPECT_EQ(Editor().EditedName, kOdd.name);
  EXPECT_TRUE(Editor().IsNewLayout);
  EXPECT_EQ(Rows().size(), 1u);
}

// The file's name differs from the stored "Other" only in case, and the save still refuses it as a
// duplicate.
TEST_F(LayoutTransferTest, AnImportedNameInUseIsRefusedByTheSave) {
  StoreLayouts({kOther});
  OpenEditor();
  const fs::path file = files / "other.kestrova";
  ASSERT_TRUE(layout_file::WriteLayoutFile(file, {"OTHER", "Arial", 0, Tables(kOdd)}));
  Press(kButtonImport, file, {});
  Press(kButtonSave, {Yes(), Enter(), Enter(), Enter()});
  EXPECT_EQ(boxes.back(),
            "Duplicate Layout Name|Duplicate Layout Name Not Allowed!\rCould Not Save Entry.");
  ASSERT_EQ(Rows().size(), 1u);
  // The stored row keeps its own font, not the file's.
  EXPECT_EQ(Rows()[0].font, "Symbol");
  // The refused save leaves the imported layout unsaved.
  EXPECT_TRUE(Editor().IsChanged);
}

TEST_F(LayoutTransferTest, ExportNeedsAStoredLayoutAndAWritableFile) {
  // The overload without a dialog answer also checks that no file dialog was requested.
  OpenEditor();  // no layouts: a new layout
  Press(kButtonExport, {Enter()});
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "Export|Only A Stored Layout Can Be Exported.\rPlease Save It First."});
  EXPECT_TRUE(headless.fileDialogRequests.empty());
}

TEST_F(LayoutTransferTest, ExportToAnUnwritablePlaceIsReported) {
  StoreLayouts({kOther});
  StoreDefaultName("Other");
  OpenEditor();
  // The dialog returns a path inside a folder that does not exist, so the write fails after the
  // dialog.
  Press(kButtonExport, files / "no such folder" / "x.kestrova", {Enter()});
  EXPECT_EQ(boxes, std::vector<std::string>{
                       "System Message|The Layout File Could Not Be Written.\rCould Not Export Layout."});
  // The count stays at one, so a cancelled export shows no box.
  Press(kButtonExport, std::nullopt, {});  // cancelled: nothing
  EXPECT_EQ(boxes.size(), 1u);
}

// ImportLayoutFile is called after Start and without OpenEditor, and it opens the editor on the
// file's layout as a new, unsaved layout.
TEST_F(LayoutTransferTest, AFileOpenedWhileTheEditorIsClosedOpensIt) {
  StoreLayouts({kOther});
  Start();
  const fs::path file = files / "odd.kestrova";
  ASSERT_TRUE(layout_file::WriteLayoutFile(file, {kOdd.name, kOdd.font, kOdd.link, Tables(kOdd)}));
  ImportLayoutFile(Editor(), file);
  ASSERT_TRUE(Editor().isOpen);
  EXPECT_EQ(Editor().EditedName, kOdd.name);
  EXPECT_TRUE(Editor().IsNewLayout && Editor().IsChanged);
  EXPECT_EQ(Banner(), "New Keyboard Layout Creation(" + kOdd.name + ")");
}

}  // namespace
}  // namespace kestrova::editor::testing
