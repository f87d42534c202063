// The editor's actions on stored layouts: saving (new, altered, refused,
// cancelled, failed), deleting, stepping with "Prev" and "Next", setting the
// default layout and leaving the editor, all through the bottom bar's buttons
// and the boxes they show.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/shell/typing_engine.h"
#include "shared/compiled_layout_format.h"
#include "shared/key_types.h"
#include "shared/layout_changed_message.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

// Three stored layouts in the order name, font, entries as {key type, key, code}, link key. Their
// fonts and their 'k' codes (170, 180, 190) differ, so a row, the editor or the compiled file
// shows which record it came from. kGamma has link key 0.
const StoredLayout kAlpha{"Alpha", "Quillmarsh-K02", {{1, 'k', 170}, {2, 'K', 171}}, 'A'};
const StoredLayout kBeta{"Beta", "Quillmarsh-K03", {{1, 'k', 180}, {6, 'a', 181}}, 'Q'};
const StoredLayout kGamma{"Gamma", "Quillmarsh-K04", {{1, 'k', 190}}, 0};

// The boxes of a save, as the fixture records them ("title|text").
const std::string kSaveQuestion = "Save|Do You Want To Save\rThis Layout ?";
// These boxes are recorded with nothing before the '|', so expectations must keep the leading bar.
const std::string kNameBox = "|Enter Keyboard Layout Name ";
const std::string kLinkKeyBox = "|Define Link Key ";
const std::string kAdded = "Data Added|Record Successfully Added!";
const std::string kAltered = "Data Altered|Record Successfully Altered!";
// The '\r' inside these texts is part of what the fixture records, so an expected text must carry
// it at the same places.
const std::string kDuplicate =
    "Duplicate Layout Name|Duplicate Layout Name Not Allowed!\rCould Not Save Entry.";
const std::string kDeleteQuestion = "Delete|Really Want To Delete\rThis Layout ?";
const std::string kTopOfFile = "System Message|Top of File!";
// Set as default while no 32-bit side runs: only 64-bit programs hear of it.
const std::string kSetDone =
    "Set|Successfully Set.\rThe Layout Is Active Now In Your Running 64-Bit Applications.\r"
    "It Does Not Reach 32-Bit Applications.";
// The main window's caption is this prefix followed by the default layout's name. With no default,
// the caption is the prefix alone, as DeletingALayout expects.
const std::string kCaptionPrefix = "Quillmarsh Kestrova 2005 - Default Keyboard - ";

// Builds the Set question for a layout name. For example, SetQuestion("Beta") gives "Set|Do You
// Really Want To Set \r'Beta'\rAs a Default Keyboard Layout ?".
std::string SetQuestion(const std::string& name) {
  return "Set|Do You Really Want To Set \r'" + name + "'\rAs a Default Keyboard Layout ?";
}

// One KBL record as read back: the text columns go through SafeText and LINKKEY through SafeLong.
// The defaulted == lets whole row vectors be compared, for example to prove a refused save left
// every row as it was.
struct KblRow {
  std::string name, values, values1, font;
  std::int64_t link = 0;
  bool operator==(const KblRow&) const = default;
};

// Adds helpers that read the database behind the editor directly, make its writes fail, read the
// compiled file and count layout-changed broadcasts.
class LayoutActionsTest : public EditorTest {
 protected:
  // Starts afresh (for tables of cases) with these layouts and default.
  void Fresh(const std::vector<StoredLayout>& layouts, const std::string& defaultLayout) {
    // Rebuilding the fixture lets each case of a table start from a new program. The user settings
    // and the recorded boxes are then emptied too, so nothing from the previous case remains.
    TearDown();
    SetUp();
    headless.userSettings.clear();  // the user's own settings start empty too
    boxes.clear();
    // Zeroed first so that Broadcasts() returns the raw count, which then becomes the baseline.
    // After this, Broadcasts() stays 0 until a new layout-changed message is sent.
    broadcastsBefore = 0;
    broadcastsBefore = Broadcasts();
    StoreLayouts(layouts);
    StoreDefaultName(defaultLayout);
  }

  // The KBL rows of the program's open database, by name.
  std::vector<KblRow> Rows() {
    std::vector<KblRow> rows;
    // Uses the program's own open connection, so it sees exactly what the editor wrote. The rows
    // come back in name order: Alpha, Omega, Zeta, whatever order they were added in.
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKblByName);
    // A recordset that cannot be opened gives no rows, so a later size check fails instead of
    // dereferencing null.
    if (!rs) return rows;
    // MoveFirst returns false on an empty table, which ends the loop before any read. The Eof
    // check stops it after the last row.
    for (bool more = rs->MoveFirst(); more && !rs->Eof(); more = rs->MoveNext()) {
      rows.push_back({Text(*rs, "NAME"), Text(*rs, "VALUES"), Text(*rs, "VALUES1"),
                      Text(*rs, "FONTNAME"),
                      store::SafeLong(store::ReadFieldValue(*rs, "LINKKEY"))});
    }
    return rows;
  }
  // The names in the same name order as Rows().
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const KblRow& row : Rows()) names.push_back(row.name);
    return names;
  }
  // Every text column is read and converted the same way, so rows compare as the program itself
  // would see them.
  static std::string Text(const store::Recordset& rs, const char* field) {
    return store::SafeText(store::ReadFieldValue(rs, field));
  }

  // DEFKBLNAME of the program's open database: the machine-wide default a
  // user with no default of their own starts from.
  std::string SystemDefault() {
    // Returns "<no row>" when SYSTEM cannot be opened or has no current row. The SYSTEM-row case
    // uses this to show that a set default never adds a row.
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectSystem);
    return rs && rs->HasCurrent() ? Text(*rs, "DEFKBLNAME") : "<no row>";
  }
  // The user's default as stored: their own setting, or SYSTEM's for a user
  // who has none yet.
  std::string UsersDefault() {
    // An entry in the user's own settings wins even when it holds an empty string. That is how a
    // deleted default reads back as "" rather than as SYSTEM's value.
    const auto own = headless.userSettings.find(platform::kUserDefaultLayout);
    return own != headless.userSettings.end() ? own->second : SystemDefault();
  }

  std::string Rvx() {
    // The whole compiled file as bytes. A missing file fails to open and yields an empty string,
    // because both iterators are then at end.
    std::ifstream in(folder / "RVX.KBL", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Makes every write of a table fail as a full disk would.
  void RefuseWrites(const std::string& table, const std::string& operation) {
    // A SQLite trigger that aborts every statement of this operation on the table with the message
    // "The Disk Is Full.". The save or delete shows that message in its Database Error box. The
    // trigger is named from the table and the operation, so AllowWrites must be called with the
    // same pair.
    const std::string sql = "CREATE TRIGGER refuse_" + table + "_" + operation + " BEFORE " +
                            operation + " ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'The Disk Is Full.'); END;";
    // LastError is streamed so a refused CREATE TRIGGER shows why.
    ASSERT_TRUE(Shell().store.database->Execute(sql)) << Shell().store.database->LastError();
  }
  void AllowWrites(const std::string& table, const std::string& operation) {
    ASSERT_TRUE(Shell().store.database->Execute("DROP TRIGGER refuse_" + table + "_" + operation));
  }

  // Selects the key in the key type shown, then clicks the character. With Normal Keys shown,
  // Assign('k', 200) makes Entry(1, 'k') 200 and marks the editor changed.
  void Assign(char key, std::uint8_t code) {
    ClickKey(key);
    ClickCharacter(code);
  }
  // The replies are queued before the click because every box is modal and is answered by the next
  // queued driver as it opens. A driver left over afterwards means fewer boxes appeared than
  // answers were given.
  void Press(std::int16_t button, std::vector<BoxReply> replies) {
    Reply(std::move(replies));
    ClickBottom(button);
    EXPECT_EQ(headless.PendingModalDrivers(), 0u) << "fewer boxes than answers";
  }
  // The save question, the name and the link key, answered.
  static std::vector<BoxReply> SaveAs(const std::string& name, BoxReply link = Enter()) {
    // Yes to the save question, then the typed name, then the link-key reply. Enter there accepts
    // the key the box offers: the stored one, or the one typed at a failed attempt.
    return {Yes(), Type(name), link};
  }
  static std::vector<BoxReply> Then(std::vector<BoxReply> replies, BoxReply last) {
    // Usually the Enter that closes the result box shown after the answers.
    replies.push_back(last);
    return replies;
  }

  std::string Caption() { return MainWindow().Caption(); }
  std::string TrayTip() {
    const auto& calls = headless.trayCalls;
    // The tip of the last tray call, cut at its first NUL. It is empty while the tray has not been
    // called.
    return calls.empty() ? "" : calls.back().tip.substr(0, calls.back().tip.find('\0'));
  }
  // Layout-changed broadcasts since the last Fresh().
  int Broadcasts() {
    // Counts only the default-layout-changed message among all broadcasts, less the baseline
    // Fresh() took. A test that never calls Fresh() counts from the start, since the baseline is
    // then 0.
    int count = 0;
    for (const std::string& b : headless.broadcasts) count += b == kDefaultLayoutChangedMessage;
    return count - broadcastsBefore;
  }
  int broadcastsBefore = 0;
};

// A word starts at the beginning of the text or after a space, '.', ',', '(', '[', '-' or '&'.
// After ';', an apostrophe, '/', a double quote or a backslash no word starts. Only an ASCII first
// letter is raised; nothing else is lowered or trimmed.
TEST(CapitalizeWords, UpperCasesTheFirstLetterOfEachWordAndNothingElse) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"hindi phonetic (new-style)", "Hindi Phonetic (New-Style)"},
      {"a.b,c(d[e-f&g;h'i/j", "A.B,C(D[E-F&G;h'i/j"},
      {"ALREADY upper", "ALREADY Upper"},    // nothing is lower-cased
      {"  two  spaces ", "  Two  Spaces "},  // nothing is trimmed
      {"", ""},
      {"\xe9t\xe9 caf\xe9", "\xe9t\xe9 Caf\xe9"},  // letters beyond ASCII stay as typed
      {"o'neil's \"x\" 100% y\\z", "O'neil's \"x\" 100% Y\\z"},
  };
  // The input is streamed so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(CapitalizeWords(c.text), c.want) << c.text;
}

// How a box was shown: its members as the box form received them.
struct BoxLook {
  // The title, button style, default button and the two colours that the box form received.
  std::string title;
  std::int16_t style, defaultButton;
  Color fore, back;
  bool operator==(const BoxLook&) const = default;
};

TEST_F(LayoutActionsTest, QuestionsAndBoxesAreShownAsTheSystemShowsThem) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Beta");
  OpenEditor();
  std::vector<BoxLook> looks;
  std::vector<std::string> nameBox;
  // Records how each box is shown, then answers it.
  auto look = [&](BoxReply reply) {
    // Runs when the next modal box opens and reads the shared mbibForm before answering. An input
    // box is recorded as title, offered text and maximum length. Any other box is recorded as a
    // BoxLook, and its position, width and font are checked.
    headless.PushModalDriver([&, reply](HeadlessWindow& w) {
      const MBIBFormModal& box = *Shell().ui.mbibForm;
      if (box.glOpenFormAs == "INPUTBOX") {
        nameBox.push_back(box.glIBTitle + "|" + box.glIBDefStr + "|" +
                          std::to_string(box.glIBMaxLen));
      } else {
        looks.push_back(
            {box.glTitle, box.glButtonStyle, box.glDefButton, box.glForeColor, box.glBackColor});
        EXPECT_EQ(box.glTop, 240);
        EXPECT_EQ(box.glWidth, 250);
        // The font name, size and glBUI are compared as one concatenated string.
        EXPECT_EQ(box.glFontName + std::to_string(box.glFontSize) + box.glBUI, "ARIAL101");
      }
      Answer(w, reply);
    });
  };
  // An assignment is needed: without unsaved work, Save and Exit show no box.
  Assign('k', 215);
  // Drivers answer boxes in the order they were pushed: Yes to the question, then Escape cancels
  // the name box, so no link-key box follows.
  for (BoxReply r : {Yes(), Escape()}) look(r);
  ClickBottom(kButtonSave);  // the save question, then the name box cancelled
  // Each click below gets exactly one queued No, which answers its single question.
  look(No());
  ClickBottom(kButtonSetDefault);
  look(No());
  ClickBottom(kButtonDelete);
  look(No());
  // With the assignment still unsaved, Exit asks its question as a System Message.
  ClickBottom(kButtonExit);
  // Every box uses style 2. Only the save question has default button 0; the other three have 1.
  EXPECT_EQ(looks, (std::vector<BoxLook>{{"Save", 2, 0, kYellow, 9151329},
                                         {"Set", 2, 1, kBlack, kLightGrey},
                                         {"Delete", 2, 1, kYellow, 210},
                                         {"System Message", 2, 1, kBlack, kLightGrey}}));
  // Only one input box appears, because the cancelled name box ended the save. It offered the
  // stored name "Beta" with a limit of 30 characters.
  EXPECT_EQ(nameBox, std::vector<std::string>{"Quillmarsh Kestrova (Save)|Beta|30"});
}

TEST_F(LayoutActionsTest, SavingANewLayoutStoresItAndStartsANewOne) {
  StoreLayouts({kAlpha});
  OpenEditor();
  Assign('k', 200);
  // The name is typed in lower case and the link key as 'm'. The stored row shows the capitalised
  // name and 'M'.
  Press(kButtonSave, Then(SaveAs("my layout (new-style)", Type("m")), Enter()));
  EXPECT_EQ(boxes, (std::vector<std::string>{kSaveQuestion, kNameBox, kLinkKeyBox, kAdded}));
  const std::vector<KblRow> rows = Rows();
  ASSERT_EQ(rows.size(), 2u);
  const KblRow& saved = rows[1];
  EXPECT_EQ(saved.name, "My Layout (New-Style)");
  // The Normal entry for 'k' sits at AssignmentIndex(1, 'k') within VALUES.
  EXPECT_EQ(saved.values.size(), 240u);
  EXPECT_EQ(saved.values[AssignmentIndex(1, 'k')], static_cast<char>(200));
  EXPECT_EQ(saved.values1, "") << "no Link key assigned: all spaces, read as blank";
  EXPECT_EQ(saved.font, kStartingFont);
  EXPECT_EQ(saved.link, 'M');
  // The editor goes on with a new layout that starts from the saved one.
  LayoutEditor& e = Editor();
  // After a successful save the editor moves on to a new layout but keeps the saved assignments as
  // its starting point, unchanged.
  EXPECT_TRUE(e.IsNewLayout);
  EXPECT_FALSE(e.IsChanged);
  EXPECT_EQ(e.EditedName, "");
  EXPECT_EQ(e.LinkKeyCode, 0);
  EXPECT_EQ(e.Entry(1, 'k'), 200);
  EXPECT_EQ(LabelText(BottomBar(), kNameFieldIndex), "");
  EXPECT_EQ(LabelText(TopBar(), kBannerIndex), "New Keyboard Layout Creation");
  // "Save" does nothing until a key is assigned again.
  Press(kButtonSave, {});
  EXPECT_EQ(boxes.size(), 4u);
}

TEST_F(LayoutActionsTest, SavingAStoredLayoutAltersItsRecord) {
  struct Case {
    const char* label;
    BoxReply name;
    std::string stored;
  } cases[] = {
      {"its own name, offered as the default answer", Enter(), "Beta"},
      {"its own name in other letter case with spaces", Type("  bETA "), "BETA"},
      {"a name no other layout has", Type("beta prime"), "Beta Prime"},
  };
  // Each case first steps from the default Alpha to Beta with Next. Next asks nothing because
  // nothing is unsaved yet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    OpenEditor();
    Press(kButtonNext, {});
    ASSERT_EQ(Editor().StoredName, "Beta");
    Assign('k', 212);
    // Yes, the name reply, Enter to keep the offered link key 'Q', then Enter to close the Altered
    // box.
    Press(kButtonSave, {Yes(), c.name, Enter(), Enter()});
    EXPECT_EQ(boxes, (std::vector<std::string>{kSaveQuestion, kNameBox, kLinkKeyBox, kAltered}));
    const std::vector<KblRow> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Trimmed but not lowered: "  bETA " is stored as "BETA", since CapitalizeWords only raises
    // the already-upper first letter. The rename still counts as Beta's own name.
    EXPECT_EQ(rows[0].name, "Alpha");
    EXPECT_EQ(rows[1].name, c.stored);
    EXPECT_EQ(rows[1].values[AssignmentIndex(1, 'k')], static_cast<char>(212));
    // Link entries the user did not touch are kept: Link 'a' is still 181.
    EXPECT_EQ(rows[1].values1[KeyIndexInType(6, 'a')], static_cast<char>(181));
    EXPECT_EQ(rows[1].link, 'Q') << "the link key box offered the stored key";
    EXPECT_EQ(rows[1].font, "Quillmarsh-K03");
    EXPECT_TRUE(Editor().IsNewLayout);
    // Beta is not the default, so altering it changes no default and sends no broadcast.
    EXPECT_EQ(UsersDefault(), "Alpha");
    EXPECT_EQ(Broadcasts(), 0);
  }
}

TEST_F(LayoutActionsTest, ANameInUseIsRefusedInAnyCaseAndWithSpaces) {
  struct Case {
    const char* label;
    bool fromStored;  // rename the stored Beta, or save a new layout
    std::string answer;
  } cases[] = {
      {"new layout, same letters", false, "Alpha"},
      {"new layout, other case and spaces", false, "  aLPHA   "},
      {"stored layout renamed to another's name", true, "alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Beta");
    OpenEditor();
    // Beta is the default and the last layout in name order, so Next from it opens a new layout.
    if (!c.fromStored) Press(kButtonNext, {});  // Beta is last: a new layout
    ASSERT_EQ(Editor().IsNewLayout, !c.fromStored);
    const std::vector<KblRow> before = Rows();
    Assign('k', 213);
    // The link key is typed as 'z'. The editor keeps 'Z' even though the save is refused.
    Press(kButtonSave, Then(SaveAs(c.answer, Type("z")), Enter()));
    EXPECT_EQ(boxes.back(), kDuplicate);
    EXPECT_EQ(Rows(), before);
    LayoutEditor& e = Editor();
    EXPECT_TRUE(e.IsChanged);
    // The answer is kept exactly as typed, spaces and letter case included, ready for another
    // attempt.
    EXPECT_EQ(e.EditedName, c.answer);
    EXPECT_EQ(e.LinkKeyCode, 'Z');
    EXPECT_EQ(e.Entry(1, 'k'), 213);
    if (c.fromStored) {
      // The check did not move the editor's records off the layout shown.
      EXPECT_EQ(store::SafeText(store::ReadFieldValue(*e.LayoutRecords, "NAME")), "Beta");
    }
  }
}

TEST_F(LayoutActionsTest, ALayoutWithoutAFontIsNotSaved) {
  // A font of spaces only counts as empty.
  StoredLayout noFont = kAlpha;
  noFont.font = "  ";
  StoreLayouts({noFont});
  StoreDefaultName("Alpha");
  OpenEditor();
  Assign('k', 201);
  Press(kButtonSave, Then(SaveAs("Alpha"), Enter()));
  EXPECT_EQ(boxes.back(), "Empty Font Name|Empty Font Name Not Allowed!\rCould Not Save Entry.");
  // The stored record still holds its old 'k' code, 170.
  EXPECT_EQ(Rows()[0].values[AssignmentIndex(1, 'k')], static_cast<char>(170));
  EXPECT_TRUE(Editor().IsChanged);
}

TEST_F(LayoutActionsTest, DecliningOrCancellingTheSaveStopsSilently) {
  struct Case {
    const char* label;
    std::vector<BoxReply> replies;
  } cases[] = {
      {"No to the save question", {No()}},
      {"name box cancelled", {Yes(), Escape()}},
      {"blank name", {Yes(), Type("   ")}},
      {"link key box cancelled", {Yes(), Type("Delta"), Escape()}},
  };
  // Each case stops at its last answered box: a blank "   " name ends the save just as a cancelled
  // box does. The editor stays on Alpha with its link key 'A'.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha}, "Alpha");
    OpenEditor();
    Assign('k', 214);
    Press(kButtonSave, c.replies);
    EXPECT_EQ(boxes.size(), c.replies.size()) << "no message follows";
    EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"});
    EXPECT_TRUE(Editor().IsChanged);
    EXPECT_FALSE(Editor().IsNewLayout);
    EXPECT_EQ(Editor().LinkKeyCode, 'A');
  }
}

TEST_F(LayoutActionsTest, ARecordGoneSinceItWasLoadedIsReported) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  Assign('k', 202);
  // Another cursor over the same records deletes the layout shown.
  auto other = Editor().LayoutRecords->Clone();
  ASSERT_TRUE(other->FindFirst("NAME", store::FieldValue(std::string("Alpha"))));
  ASSERT_TRUE(other->Delete());
  // The save still asks everything; only the write finds the record gone, and Beta is left alone.
  Press(kButtonSave, Then(SaveAs("Alpha"), Enter()));
  EXPECT_EQ(boxes.back(), "System Message|Record Not Found!\rCould Not Save Entry.");
  EXPECT_EQ(Names(), std::vector<std::string>{"Beta"});
  EXPECT_TRUE(Editor().IsChanged);
}

// Another user's copy of the program, on the same database, changes the
// layout shown (its font) after this editor read it: a save or a delete of it
// is refused with the conflict's notice, the other user's change stays, and
// the editor keeps its unsaved assignments. Told, the user may save again,
// which then replaces the layout as the other user left it.
TEST_F(LayoutActionsTest, ALayoutAnotherUserChangedMeanwhileIsNotOverwritten) {
  struct Case {
    const char* label;
    std::int16_t button;
    std::vector<BoxReply> replies;
    std::string notice;
  } cases[] = {
      {"save", kButtonSave, Then(SaveAs("Alpha"), Enter()),
       "System Message|Layout Changed Meanwhile By Another User!\rCould Not Save Entry."},
      {"delete", kButtonDelete, {Yes(), Enter()},
       "System Message|Layout Changed Meanwhile By Another User!\rCould Not Delete Entry."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    OpenEditor();
    Assign('k', 202);
    // A separate StoreContext with its own connection acts as the other user's copy of the
    // program.
    store::StoreContext otherUser;
    otherUser.databaseDirectory = folder;
    otherUser.databasePassword = shell::testing::kPassword;
    ASSERT_EQ(store::OpenLayoutDatabase(otherUser), "OK");
    auto theirs = store::Recordset::Open(*otherUser.database, store::kSelectKbl);
    // FindFirstMatch returns 1 when a record with that name was found.
    ASSERT_EQ(store::FindFirstMatch(*theirs, "NAME", store::FieldValue(std::string("Alpha"))), 1);
    ASSERT_TRUE(theirs->Edit() &&
                theirs->SetField("FONTNAME", store::FieldValue(std::string("Their Font"))) &&
                theirs->Update());
    // Closed before the click, so only the committed font change is left for the editor to meet.
    store::CloseLayoutDatabase(otherUser);

    Press(c.button, c.replies);
    EXPECT_EQ(boxes.back(), c.notice);
    const std::vector<KblRow> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The other user's font and Alpha's original 'k' code 170 both survive the refused action.
    EXPECT_EQ(rows[0].font, "Their Font");
    EXPECT_EQ(rows[0].values[AssignmentIndex(1, 'k')], static_cast<char>(170));
    EXPECT_TRUE(Editor().IsChanged);
    EXPECT_EQ(Editor().Entry(1, 'k'), 202);
    // Only the save case goes on: a second save now succeeds and replaces the record, writing 202.
    if (c.button != kButtonSave) continue;
    Press(kButtonSave, Then(SaveAs("Alpha"), Enter()));
    EXPECT_EQ(boxes.back(), kAltered);
    EXPECT_EQ(Rows()[0].values[AssignmentIndex(1, 'k')], static_cast<char>(202));
  }
}

// Layouts another user's copy stored after the editor opened: "Next" reaches
// them, and a new layout under such a name is a duplicate.
TEST_F(LayoutActionsTest, LayoutsAnotherUserStoredMeanwhileAreSeen) {
  StoreLayouts({kAlpha});
  StoreDefaultName("Alpha");
  OpenEditor();
  // Adds a row that has only a name and a font, through another connection.
  auto storeElsewhere = [this](const std::string& name) {
    store::StoreContext otherUser;
    otherUser.databaseDirectory = folder;
    otherUser.databasePassword = shell::testing::kPassword;
    ASSERT_EQ(store::OpenLayoutDatabase(otherUser), "OK");
    auto theirs = store::Recordset::Open(*otherUser.database, store::kSelectKbl);
    ASSERT_TRUE(theirs->AddNew() && theirs->SetField("NAME", store::FieldValue(name)) &&
                theirs->SetField("FONTNAME", store::FieldValue(std::string("Symbol"))) &&
                theirs->Update());
  };
  storeElsewhere("Zeta");
  // "Next" from Alpha reaches Zeta, which was added after the editor opened.
  Press(kButtonNext, {});
  EXPECT_EQ(Editor().StoredName, "Zeta");
  // Zeta is last, so the next step opens a new layout.
  Press(kButtonNext, {});
  ASSERT_TRUE(Editor().IsNewLayout);
  storeElsewhere("Omega");
  Assign('k', 202);
  // "omega" matches "Omega", stored by the other copy after the editor opened, and is refused.
  Press(kButtonSave, Then(SaveAs("omega"), Enter()));
  EXPECT_EQ(boxes.back(), kDuplicate);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Omega", "Zeta"}));
}

// A database that refuses the write: the save reports it, never a success,
// and the editor keeps the unsaved assignments; once the database accepts
// writes again the same layout saves.
TEST_F(LayoutActionsTest, AFailedDatabaseWriteIsReportedAndTheWorkKept) {
  struct Case {
    const char* label;
    bool stored;
    const char* operation;
    std::string savedAs;
    std::string success;
  } cases[] = {
      {"new layout, insert refused", false, "INSERT", "Delta", kAdded},
      {"stored layout, update refused", true, "UPDATE", "Alpha", kAltered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // With no default, the editor opens on a new layout; with Alpha as default, it opens on Alpha.
    Fresh({kAlpha}, c.stored ? "Alpha" : "");
    OpenEditor();
    ASSERT_EQ(Editor().IsNewLayout, !c.stored);
    // Kept for later: a failed save of the default layout must not recompile the file.
    const std::string rvx = Rvx();
    RefuseWrites("KBL", c.operation);
    Assign('k', 203);
    Press(kButtonSave, Then(SaveAs(c.savedAs, Type("x")), Enter()));
    EXPECT_EQ(boxes.back(),
              "System Message|Database Error!\rThe Disk Is Full.\rCould Not Save Entry.");
    // Question, name, link key and error: four boxes, with no success message after them.
    EXPECT_EQ(boxes.size(), 4u) << "no success message follows";
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows()[0].values[AssignmentIndex(1, 'k')], static_cast<char>(170));
    LayoutEditor& e = Editor();
    EXPECT_TRUE(e.IsChanged);
    EXPECT_EQ(e.IsNewLayout, !c.stored);
    EXPECT_EQ(e.EditedName, c.savedAs);
    // 'X' was typed; the failed save still leaves it in the editor.
    EXPECT_EQ(e.LinkKeyCode, 'X');
    EXPECT_EQ(e.Entry(1, 'k'), 203);
    EXPECT_EQ(Rvx(), rvx);
    EXPECT_EQ(Broadcasts(), 0);

    AllowWrites("KBL", c.operation);
    boxes.clear();
    // Enter in the link-key box accepts the 'X' kept from the failed attempt, which the row then
    // shows.
    Press(kButtonSave, Then(SaveAs(c.savedAs, Enter()), Enter()));
    EXPECT_EQ(boxes.back(), c.success);
    const std::vector<KblRow> rows = Rows();
    // A new layout adds a second row; the stored case alters Alpha in place.
    ASSERT_EQ(rows.size(), c.stored ? 1u : 2u);
    EXPECT_EQ(rows.back().values[AssignmentIndex(1, 'k')], static_cast<char>(203));
    EXPECT_EQ(rows.back().link, 'X');
  }
}

TEST_F(LayoutActionsTest, PrevAndNextStepThroughTheStoredLayouts) {
  struct Case {
    const char* label;
    std::string start;  // "" = a new layout
    std::int16_t button;
    std::string shown;  // "" = a new layout
    std::vector<std::string> boxes;
  } cases[] = {
      {"Prev on the first layout", "Alpha", kButtonPrev, "Alpha", {kTopOfFile}},
      {"Prev in the middle", "Beta", kButtonPrev, "Alpha", {}},
      {"Next in the middle", "Beta", kButtonNext, "Gamma", {}},
      {"Next on the last layout", "Gamma", kButtonNext, "", {}},
      {"Prev on a new layout", "", kButtonPrev, "Gamma", {}},
      {"Next on a new layout", "", kButtonNext, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The layouts are stored out of order, yet the steps go by name: Alpha, Beta, Gamma.
    Fresh({kGamma, kAlpha, kBeta}, c.start);
    OpenEditor();
    ASSERT_EQ(Editor().EditedName, c.start);
    // An Enter is queued only for the Top of File box. A step that shows no box gets no reply, so
    // the check on leftover drivers holds.
    Press(c.button, c.boxes.empty() ? std::vector<BoxReply>{} : std::vector<BoxReply>{Enter()});
    EXPECT_EQ(boxes, c.boxes);
    LayoutEditor& e = Editor();
    EXPECT_EQ(e.EditedName, c.shown);
    EXPECT_EQ(e.IsNewLayout, c.shown.empty());
    EXPECT_EQ(LabelText(BottomBar(), kNameFieldIndex), c.shown);
    // Besides the name shown, the editor's cursor must sit on the same record.
    if (!c.shown.empty()) {
      EXPECT_EQ(store::SafeText(store::ReadFieldValue(*e.LayoutRecords, "NAME")), c.shown);
    }
  }
}

TEST_F(LayoutActionsTest, StepsWithNoStoredLayoutDoNothing) {
  OpenEditor();
  Assign('k', 204);
  // With no stored layout, neither step asks about the unsaved work nor shows anything.
  Press(kButtonPrev, {});
  Press(kButtonNext, {});
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(Editor().IsChanged);
}

TEST_F(LayoutActionsTest, StepsWithUnsavedAssignmentsOfferTheSaveFirst) {
  struct Case {
    const char* label;
    std::string start;
    std::int16_t button;
    std::vector<BoxReply> replies;
    std::string shown;    // "" = a new layout
    bool keptAssignment;  // the unsaved 'k' = 205 still in the editor
    bool changed;
  } cases[] = {
      {"saved, then Prev shows the last stored layout",
       "",
       kButtonPrev,
       {Yes(), Type("Delta"), Enter(), Enter()},
       "Delta",
       true,
       false},
      {"saved, then Next does nothing",
       "",
       kButtonNext,
       {Yes(), Type("Delta"), Enter(), Enter()},
       "",
       true,
       false},
      {"not saved by choice, the step goes on", "Alpha", kButtonNext, {No()}, "Beta", false, false},
      {"name box cancelled: the step stops with the work kept",
       "Alpha",
       kButtonNext,
       {Yes(), Escape()},
       "Alpha",
       true,
       true},
      {"name refused: the step stops with the work kept",
       "Alpha",
       kButtonPrev,
       {Yes(), Type("beta"), Enter(), Enter()},
       "Alpha",
       true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts with an unsaved 'k' = 205, so every step first asks the save question.
    Fresh({kAlpha, kBeta}, c.start);
    OpenEditor();
    Assign('k', 205);
    Press(c.button, c.replies);
    // The step asks before it moves, whatever the answer.
    EXPECT_EQ(boxes.front(), kSaveQuestion);
    LayoutEditor& e = Editor();
    EXPECT_EQ(e.IsNewLayout, c.shown.empty());
    // A new layout is named by EditedName and a stored one by StoredName.
    EXPECT_EQ(e.IsNewLayout ? e.EditedName : e.StoredName, c.shown);
    EXPECT_EQ(e.Entry(1, 'k') == 205, c.keptAssignment);
    EXPECT_EQ(e.IsChanged, c.changed);
  }
}

TEST_F(LayoutActionsTest, AFailedSaveStopsTheStepWithTheWorkKept) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  RefuseWrites("KBL", "UPDATE");
  Assign('k', 206);
  // Next asks to save; the refused UPDATE then stops the step on Alpha.
  Press(kButtonNext, Then(SaveAs("Alpha"), Enter()));
  EXPECT_EQ(boxes.back(),
            "System Message|Database Error!\rThe Disk Is Full.\rCould Not Save Entry.");
  EXPECT_EQ(Editor().StoredName, "Alpha");
  EXPECT_EQ(Editor().Entry(1, 'k'), 206);
  EXPECT_TRUE(Editor().IsChanged);
}

TEST_F(LayoutActionsTest, DeletingALayout) {
  struct Case {
    const char* label;
    std::string shown;
    BoxReply answer;
    std::vector<std::string> left;
    std::string defaultAfter;
  } cases[] = {
      {"the default: its name is cleared", "Alpha", Yes(), {"Beta"}, ""},
      {"another layout: the default stays", "Beta", Yes(), {"Alpha"}, "Alpha"},
      {"No keeps it", "Beta", No(), {"Alpha", "Beta"}, "Alpha"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    OpenEditor();
    // Beta is reached with Next from the default Alpha.
    if (c.shown == "Beta") Press(kButtonNext, {});
    const std::string rvx = Rvx();
    const std::string caption = Caption();
    Press(kButtonDelete, {c.answer});
    EXPECT_EQ(boxes, std::vector<std::string>{kDeleteQuestion});
    EXPECT_EQ(Names(), c.left);
    EXPECT_EQ(UsersDefault(), c.defaultAfter);
    EXPECT_EQ(Shell().store.defaultLayoutName, c.defaultAfter);
    EXPECT_EQ(Rvx(), rvx) << "the compiled layout file is left as it was";
    EXPECT_EQ(Broadcasts(), 0);
    LayoutEditor& e = Editor();
    // One layout left means the answer was Yes.
    const bool deleted = c.left.size() == 1;
    // After a delete, the editor shows a new layout that still holds the deleted layout's
    // assignments.
    EXPECT_EQ(e.IsNewLayout, deleted);
    EXPECT_EQ(e.EditedName, deleted ? "" : c.shown);
    EXPECT_EQ(e.Entry(1, 'k'), c.shown == "Alpha" ? 170 : 180) << "the assignments stay";
    // Deleting the default leaves the caption as the prefix alone; otherwise the caption is
    // unchanged.
    EXPECT_EQ(Caption(), c.defaultAfter.empty() ? kCaptionPrefix : caption);
  }
}

TEST_F(LayoutActionsTest, ADeleteTheDatabaseRefusesIsReported) {
  StoreLayouts({kAlpha});
  StoreDefaultName("Alpha");
  OpenEditor();
  RefuseWrites("KBL", "DELETE");
  // Yes to the question, then Enter to close the error box.
  Press(kButtonDelete, {Yes(), Enter()});
  EXPECT_EQ(boxes.back(),
            "System Message|Database Error!\rThe Disk Is Full.\rCould Not Delete Entry.");
  EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"});
  EXPECT_EQ(UsersDefault(), "Alpha");
  EXPECT_FALSE(Editor().IsNewLayout);
}

TEST_F(LayoutActionsTest, SetDefaultCompilesTheLayoutAndTellsRunningPrograms) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  Press(kButtonNext, {});
  ASSERT_EQ(Editor().StoredName, "Beta");
  // Yes to the Set question, then Enter to close the notice.
  Press(kButtonSetDefault, {Yes(), Enter()});
  EXPECT_EQ(boxes, (std::vector<std::string>{SetQuestion("Beta"), kSetDone}));
  EXPECT_EQ(UsersDefault(), "Beta");
  EXPECT_EQ(Shell().store.defaultLayoutName, "Beta");
  const std::string rvx = Rvx();
  ASSERT_EQ(rvx.size(), 539u);
  EXPECT_EQ(rvx[kMarkerOffset], static_cast<char>(kMarkerByteValue));
  // The compiled file takes the link key of the record being set, Beta's 'Q'.
  EXPECT_EQ(rvx[kLinkKeyOffset], 'Q') << "the link key of the record compiled";
  EXPECT_EQ(rvx[CompiledEntryOffset(1, 'k')], static_cast<char>(180));
  EXPECT_EQ(rvx[CompiledEntryOffset(6, 'a')], static_cast<char>(181));
  // An entry with no code assigned is written as a space.
  EXPECT_EQ(rvx[CompiledEntryOffset(1, 'a')], ' ');
  // Exactly one layout-changed broadcast follows a successful set.
  EXPECT_EQ(Broadcasts(), 1);
  EXPECT_EQ(Caption(), kCaptionPrefix + "Beta");
  EXPECT_EQ(TrayTip(), std::string(shell::kEnabledTipPrefix) + "Beta");
  // The editor keeps showing the layout.
  EXPECT_EQ(Editor().StoredName, "Beta");
  EXPECT_FALSE(Editor().IsNewLayout);
}

// The notice says the layout is active only where the announcement was
// delivered, and names the programs it does not reach.
TEST_F(LayoutActionsTest, SetDefaultNoticeSaysHowFarTheNewLayoutReached) {
  struct Case {
    const char* label;
    bool delivered;
    bool thirtyTwoBitSide;
    std::string notice;
  } cases[] = {
      {"delivered, no 32-bit side", true, false, kSetDone},
      {"delivered, 32-bit side running", true, true,
       "Set|Successfully Set.\rThe Layout Is Active Now In Your Running Applications."},
      {"not delivered", false, true,
       "Set|Successfully Set.\rRestart Your Applications Currently You Are Working In"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    // Decides whether the broadcast reaches running programs, and with it which notice the set
    // shows.
    headless.broadcastSucceeds = c.delivered;
    services.thirtyTwoBitSide = c.thirtyTwoBitSide;
    OpenEditor();
    Press(kButtonNext, {});
    Press(kButtonSetDefault, {Yes(), Enter()});
    EXPECT_EQ(boxes, (std::vector<std::string>{SetQuestion("Beta"), c.notice}));
    EXPECT_EQ(UsersDefault(), "Beta");
  }
}

// Set as default while the 32-bit side's start waits for its answer: the
// notice waits too, then says what the answer made true (a host that starts
// reads the new layout as it starts). A release of the engine meanwhile
// answers "not started".
TEST_F(LayoutActionsTest, SetDefaultNoticeWaitsForTheThirtyTwoBitSidesAnswer) {
  const std::string everywhere =
      "Set|Successfully Set.\rThe Layout Is Active Now In Your Running Applications.";
  struct Case {
    const char* label;
    bool hostStarts;
    const char* meanwhile;  // "", "switch off", "exit"
    std::string notice;     // "" for none
  } cases[] = {
      {"the host starts", true, "", everywhere},
      {"the host cannot start", false, "", kSetDone},
      {"typing switched off before the answer", true, "switch off", kSetDone},
      {"the program ends before the answer", true, "exit", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    // The 32-bit side's answer is held back until AnswerHostStart(), so the notice can wait for
    // it.
    services.answerLater = true;
    services.hostStarts = c.hostStarts;
    services.thirtyTwoBitSide = false;
    OpenEditor();
    Press(kButtonNext, {});
    // Only Yes is queued, because no notice may appear before the answer.
    Press(kButtonSetDefault, {Yes()});
    EXPECT_EQ(boxes, std::vector<std::string>{SetQuestion("Beta")}) << "no notice before the answer";
    EXPECT_EQ(UsersDefault(), "Beta");
    // The default and the caption change at once, before the answer arrives.
    EXPECT_EQ(Caption(), kCaptionPrefix + "Beta");
    const std::string meanwhile = c.meanwhile;
    std::vector<std::string> expected{SetQuestion("Beta")};
    // An Enter is queued only when a notice is expected. A notice that never comes leaves no
    // driver behind.
    if (!c.notice.empty()) {
      Reply({Enter()});
      expected.push_back(c.notice);
    }
    // The switch-off happens before the answer, so the notice falls back to kSetDone. An exit
    // leaves no notice at all.
    if (meanwhile == "switch off") shell::SwitchTypingKeepingWindow(Shell());
    if (meanwhile == "exit") program->MainForm().Unload();
    // After the answer, the 32-bit side runs only if the host started and nothing intervened.
    services.thirtyTwoBitSide = c.hostStarts && meanwhile.empty();  // the host runs once started
    (void)services.AnswerHostStart();
    EXPECT_EQ(boxes, expected);
    // No driver is left over: a notice was shown exactly when one was expected.
    EXPECT_EQ(headless.PendingModalDrivers(), 0u);
  }
}

TEST_F(LayoutActionsTest, SetDefaultAnsweredNoChangesNothing) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  Press(kButtonNext, {});
  const std::string rvx = Rvx();
  const std::string caption = Caption();
  // No to the Set question: the file, the caption, the default and the broadcasts all stay as they
  // were.
  Press(kButtonSetDefault, {No()});
  EXPECT_EQ(boxes, std::vector<std::string>{SetQuestion("Beta")});
  EXPECT_EQ(UsersDefault(), "Alpha");
  EXPECT_EQ(Shell().store.defaultLayoutName, "Alpha");
  EXPECT_EQ(Rvx(), rvx);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(Broadcasts(), 0);
}

TEST_F(LayoutActionsTest, SetDefaultWithoutTheCompiledFileStillSetsTheDefault) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  Press(kButtonNext, {});
  std::filesystem::remove(folder / "RVX.KBL");
  // Three replies: Yes, Enter to close File Not Found, then Enter to close the short notice.
  Press(kButtonSetDefault, {Yes(), Enter(), Enter()});
  EXPECT_EQ(boxes, (std::vector<std::string>{SetQuestion("Beta"), "System Message|File Not Found.",
                                             "Set|Successfully Set."}));
  EXPECT_EQ(UsersDefault(), "Beta");
  EXPECT_EQ(Caption(), kCaptionPrefix + "Beta");
  // Nothing was compiled, so no broadcast is sent.
  EXPECT_EQ(Broadcasts(), 0) << "nothing new to read";
}

// The default is the user's own setting: the shared SYSTEM row is neither
// added nor changed, so another user's start is not affected.
TEST_F(LayoutActionsTest, SetDefaultStoresTheUsersOwnAndLeavesSystemAlone) {
  struct Case {
    const char* label;
    bool systemRow;
  } cases[] = {{"a SYSTEM row naming Beta", true}, {"no SYSTEM row", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Beta");
    OpenEditor();
    if (!c.systemRow) {
      // Removes the SYSTEM row so that a set default is seen not to add one back.
      ASSERT_TRUE(Shell().store.database->Execute("DELETE FROM SYSTEM"));
    }
    // Beta is the default and Prev moves to Alpha, which then becomes the user's own default.
    Press(kButtonPrev, {});
    ASSERT_EQ(Editor().StoredName, "Alpha");
    Press(kButtonSetDefault, {Yes(), Enter()});
    EXPECT_EQ(boxes.back(), kSetDone);
    EXPECT_EQ(headless.userSettings[platform::kUserDefaultLayout], "Alpha");
    EXPECT_EQ(SystemDefault(), c.systemRow ? "Beta" : "<no row>");
  }
}

TEST_F(LayoutActionsTest, ADefaultThatCannotBeWrittenIsReportedNotSet) {
  StoreLayouts({kAlpha, kBeta});
  StoreDefaultName("Alpha");
  OpenEditor();
  Press(kButtonNext, {});
  // Makes the write to the user's own settings fail.
  headless.userSettingsWritable = false;
  const std::string rvx = Rvx();
  const std::string caption = Caption();
  Press(kButtonSetDefault, {Yes(), Enter()});
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       SetQuestion("Beta"),
                       "System Message|Settings Error!\rYour Own Settings Could Not Be Written.\r"
                       "Could Not Set Default."}));
  EXPECT_EQ(UsersDefault(), "Alpha");
  EXPECT_EQ(Shell().store.defaultLayoutName, "Alpha");
  EXPECT_EQ(Rvx(), rvx);
  EXPECT_EQ(Caption(), caption);
  EXPECT_EQ(Broadcasts(), 0);
}

TEST_F(LayoutActionsTest, SavingTheDefaultLayoutRecompilesItWithoutAQuestion) {
  struct Case {
    const char* label;
    BoxReply name;
    std::string defaultAfter;
  } cases[] = {
      {"under its own name", Enter(), "Alpha"},
      {"under a new name: the default moves with it", Type("alpha prime"), "Alpha Prime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha, kBeta}, "Alpha");
    OpenEditor();
    Assign('k', 207);
    // Saving the default layout asks no Set question. The link key is typed as 'w' and compiled as
    // 'W'.
    Press(kButtonSave, {Yes(), c.name, Type("w"), Enter()});
    EXPECT_EQ(boxes, (std::vector<std::string>{kSaveQuestion, kNameBox, kLinkKeyBox, kAltered}));
    // A rename of the default moves the default to the new name: "alpha prime" becomes "Alpha
    // Prime".
    EXPECT_EQ(UsersDefault(), c.defaultAfter);
    EXPECT_EQ(Shell().store.defaultLayoutName, c.defaultAfter);
    const std::string rvx = Rvx();
    EXPECT_EQ(rvx[CompiledEntryOffset(1, 'k')], static_cast<char>(207));
    EXPECT_EQ(rvx[kLinkKeyOffset], 'W');
    // The recompile is announced once, just as a set would be.
    EXPECT_EQ(Broadcasts(), 1);
    EXPECT_EQ(Caption(), kCaptionPrefix + c.defaultAfter);
  }
}

// Quotes, %, backslashes and letters beyond ASCII are data, never syntax:
// such a layout is saved, found, stepped to, set as default and opened again
// under exactly its name.
TEST_F(LayoutActionsTest, NamesWithQuotesAndLettersBeyondAsciiAreKeptExactly) {
  const std::string names[] = {"O'Brien's Keys",  "Say \"Hi\"",       "100% Pure",   "Back\\Slash",
                               "Caf\xe9 No\xebl", "\xe9t\xe9 Layout", "A' OR '1'='1"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Fresh({kAlpha}, "Alpha");
    OpenEditor();
    // Alpha is the only layout, so Next opens a new layout.
    Press(kButtonNext, {});  // a new layout
    Assign('k', 208);
    Press(kButtonSave, Then(SaveAs(name, Type("n")), Enter()));
    ASSERT_EQ(boxes.back(), kAdded);
    // Both lists are sorted so the check does not depend on where the name falls in the database's
    // order.
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    std::vector<std::string> want{"Alpha", name};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(names, want);
    // Stepped to: it is the last stored layout.
    Press(kButtonPrev, {});
    ASSERT_EQ(Editor().StoredName, name);
    EXPECT_EQ(LabelText(TopBar(), kBannerIndex), "Keyboard Layout Alteration(" + name + ")");
    // Saved again under its own name: not a duplicate of itself.
    Assign('k', 209);
    Press(kButtonSave, Then(SaveAs(name), Enter()));
    EXPECT_EQ(boxes.back(), kAltered);
    // After the save the editor is on a new layout, so Prev reaches the saved layout again.
    Press(kButtonPrev, {});
    ASSERT_EQ(Editor().StoredName, name);
    Press(kButtonSetDefault, {Yes(), Enter()});
    EXPECT_EQ(boxes.back(), kSetDone);
    EXPECT_EQ(UsersDefault(), name);
    EXPECT_EQ(Rvx()[CompiledEntryOffset(1, 'k')], static_cast<char>(209));
    // The 'n' typed at the first save, raised to 'N', was kept by the second save's Enter.
    EXPECT_EQ(Rvx()[kLinkKeyOffset], 'N');
    EXPECT_EQ(Caption(), kCaptionPrefix + name);
    // A new layout under the same name is refused.
    Press(kButtonNext, {});
    Assign('k', 210);
    Press(kButtonSave, Then(SaveAs(name), Enter()));
    EXPECT_EQ(boxes.back(), kDuplicate);
    // The editor opens on it again.
    Press(kButtonExit, {Yes()});
    Shell().screens.openLayoutEditor();
    // Reopened, the editor loads the default by its exact name, with the saved 209 and not the
    // discarded 210.
    EXPECT_EQ(Editor().StoredName, name);
    EXPECT_EQ(Editor().Entry(1, 'k'), 209);
  }
}

TEST_F(LayoutActionsTest, ExitAsksOnlyAboutUnsavedAssignments) {
  struct Case {
    const char* label;
    bool assign;
    std::vector<BoxReply> replies;
    bool open;
  } cases[] = {
      {"nothing unsaved: closes at once", false, {}, false},
      {"unsaved, No: stays open with the work", true, {No()}, true},
      {"unsaved, Yes: closes", true, {Yes()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh({kAlpha}, "Alpha");
    OpenEditor();
    if (c.assign) Assign('k', 211);
    // Without an assignment, no reply is queued and no box may appear.
    Press(kButtonExit, c.replies);
    EXPECT_EQ(boxes, c.assign ? std::vector<std::string>{"System Message|Really Want To Exit ?"}
                              : std::vector<std::string>{});
    EXPECT_EQ(Editor().isOpen, c.open);
    if (c.open) {
      EXPECT_EQ(Editor().Entry(1, 'k'), 211);
      EXPECT_TRUE(Editor().IsChanged);
    }
    // No exit path saves: Alpha is still the only row.
    EXPECT_EQ(Names(), std::vector<std::string>{"Alpha"});
  }
}

}  // namespace
}  // namespace kestrova::editor::testing
