// The chosen character's font chart entry, made and corrected in the editor:
// set, changed and cleared through "Chart..." and F4, refused answers (the
// reader's message, the box again, nothing written), a write the database
// refuses (its reason shown, the stored chart kept), and what the box and
// the button say to the user and to a screen reader.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/editor/chart_entry.h"
#include "app/store/font_charts.h"
#include "platform/headless/headless_platform.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

namespace p = platform;
using convert::Placement;

const StoredLayout kTamil{"Tamil", "Quillmarsh-K02", {{1, 'k', 170}}, 0};

convert::ChartEntry Entry(std::u32string_view text, Placement placement = Placement::kLogical) {
  convert::FontChart chart;
  EXPECT_FALSE(convert::SetChartEntry(chart, 100, text, placement));
  return chart.At(100);
}

// What an input box showed: its field's offered text and its Unicode note.
struct ShownBox {
  std::string title;
  std::string offered;
  std::string note;
  std::string spokenNote;
};

class ChartEntryTest : public EditorTest {
 protected:
  void OpenOnTamil() {
    StoreLayouts({kTamil});
    StoreDefaultName(kTamil.name);
    OpenEditor();
  }
  store::StoreContext& Store() { return Shell().store; }
  std::optional<convert::FontChart> Stored() { return store::ReadFontChart(Store(), kTamil.font); }
  void StoreChart(const convert::FontChart& chart) {
    std::string error;
    ASSERT_TRUE(store::WriteFontChart(Store(), kTamil.font, chart, error)) << error;
  }

  // Answers the next boxes in order; each input box is recorded in `shown`,
  // each message box in `boxes` ("title|text").
  void ReplyRecording(std::vector<BoxReply> replies) {
    for (BoxReply& reply : replies) {
      headless.PushModalDriver([this, reply](HeadlessWindow& w) {
        MBIBFormModal* box = Shell().ui.mbibForm;
        if (box != nullptr && box->glOpenFormAs == "INPUTBOX") {
          shown.push_back({box->glIBTitle, box->glIBDefStr, box->glIBNote.utf8, box->glIBNote.spoken});
        }
        Answer(w, reply);
        // Answer records every box; `boxes` keeps the messages only.
        if (box != nullptr && box->glOpenFormAs == "INPUTBOX" && !boxes.empty()) boxes.pop_back();
      });
    }
  }
  // "Chart..." on the bottom bar for character `code`, the boxes answered.
  void EditEntry(std::uint8_t code, std::vector<BoxReply> replies) {
    ClickCharacter(code);
    ReplyRecording(std::move(replies));
    ClickBottom(kButtonChartEntry);
    EXPECT_EQ(headless.PendingModalDrivers(), 0u) << "fewer boxes than answers";
  }
  void RefuseWrites(const std::string& operation) {
    ASSERT_TRUE(Store().database->Execute("CREATE TRIGGER refuse_" + operation + " BEFORE " + operation +
                                          " ON FONTCHART BEGIN SELECT RAISE(ABORT, 'The Disk Is Full.'); END;"))
        << Store().database->LastError();
  }

  std::vector<ShownBox> shown;
};

TEST_F(ChartEntryTest, AnEntryIsSetChangedAndClearedAndStoredAtOnce) {
  OpenOnTamil();
  convert::FontChart other;
  ASSERT_FALSE(convert::SetChartEntry(other, 78, U"\u0B95", Placement::kLogical));
  struct Step {
    const char* label;
    std::uint8_t code;
    std::string answer;
    std::string offered;  // what the box offered before the answer
    std::string note;
    std::optional<convert::ChartEntry> stored;  // none: the font has no chart
  };
  const Step steps[] = {
      {"a vowel sign takes the suggested pre-base", 112, "U+0BC6", "", "Code 112 Is Now: Not In The Chart",
       Entry(U"\u0BC6", Placement::kPreBase)},
      {"changed: hex without U+, placement given", 112, "bc6 logical", "U+0BC6 pre-base",
       "Code 112 Is Now: \xE0\xAF\x86 (U+0BC6, pre-base)", Entry(U"\u0BC6")},
      {"three characters, a comment", 112, "0B95 u+bcd U+0BB7  # ksha", "U+0BC6",
       "Code 112 Is Now: \xE0\xAF\x86 (U+0BC6)", Entry(U"\u0B95\u0BCD\u0BB7")},
      {"the same again writes nothing new", 112, "U+0B95 U+0BCD U+0BB7", "U+0B95 U+0BCD U+0BB7",
       "Code 112 Is Now: \xE0\xAE\x95\xE0\xAF\x8D\xE0\xAE\xB7 (U+0B95 U+0BCD U+0BB7)",
       Entry(U"\u0B95\u0BCD\u0BB7")},
      {"cleared: the font's chart goes with its last code", 112, "", "U+0B95 U+0BCD U+0BB7", "",
       std::nullopt},
      {"a repha", 200, "U+0930 U+094D repha", "", "Code 200 Is Now: Not In The Chart",
       Entry(U"\u0930\u094D", Placement::kRepha)},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.label);
    shown.clear();
    EditEntry(step.code, {Type(step.answer)});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Font Chart - Quillmarsh-K02");
    EXPECT_EQ(shown[0].offered, step.offered);
    if (!step.note.empty()) {
      EXPECT_EQ(shown[0].note, step.note);
    }
    const auto chart = Stored();
    EXPECT_EQ(chart.has_value(), step.stored.has_value());
    if (chart && step.stored) {
      EXPECT_EQ(chart->At(step.code), *step.stored);
    }
    EXPECT_TRUE(boxes.empty()) << boxes.front();
  }
  EXPECT_FALSE(Editor().IsChanged);  // a chart is no part of the layout's unsaved work

  // Another code of the stored chart stays when one is cleared.
  StoreChart(other);
  EditEntry(112, {Type("U+0BC6")});
  EditEntry(112, {Type("")});
  EXPECT_EQ(Stored(), other);
  // Cancel changes nothing.
  EditEntry(78, {Escape()});
  EXPECT_EQ(Stored(), other);
}

TEST_F(ChartEntryTest, ARefusedAnswerIsToldAndAskedAgainAndNothingIsWritten) {
  OpenOnTamil();
  convert::FontChart before;
  ASSERT_FALSE(convert::SetChartEntry(before, 112, U"\u0BC6", Placement::kPreBase));
  StoreChart(before);
  struct Case {
    const char* label;
    std::string answer;
    std::string message;
  };
  const Case cases[] = {
      {"a word that is neither", "U+0BC6 zz",
       "\"zz\" Is Neither A Character (U+0B95) Nor A Placement (Pre-Base Or Repha)."},
      {"U+ without digits", "U+", "\"U+\" Is Neither A Character (U+0B95) Nor A Placement (Pre-Base Or Repha)."},
      {"a placement alone", "pre-base", "The Code 112 Has No Character."},
      {"more than four", "B95 BCD BB7 BBF BC0", "A Code Stands For At Most Four Characters."},
      {"pre-base for a consonant", "U+0B95 pre-base",
       "Only A Single Vowel Sign Can Be Placed Before Its Consonant."},
      {"repha for a vowel sign", "U+0BC6 repha", "A Repha Is A Consonant Followed By A Virama."},
      {"a control character", "9", "The Character U+0009 Cannot Be In A Chart."},
      {"a surrogate", "U+D800", "The Character U+D800 Cannot Be In A Chart."},
      {"beyond U+10FFFF", "110000", "The Character U+110000 Cannot Be In A Chart."},
      {"seven digits", "U+0010FFF", "\"U+0010FFF\" Is Neither A Character (U+0B95) Nor A Placement (Pre-Base Or Repha)."},
      {"text after the placement", "U+0BC6 pre-base x",
       "Unexpected Text After The Placement: Put Comments After #."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    boxes.clear();
    shown.clear();
    EditEntry(112, {Type(c.answer), Enter(), Escape()});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Font Chart|" + c.message + "\rThe Font's Chart Is Unchanged.");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].offered, c.answer);  // asked again with the answer to mend
    EXPECT_EQ(Stored(), before);
  }
  // A mended answer is then stored.
  EditEntry(112, {Type("zz"), Enter(), Type("U+0BC7")});
  EXPECT_EQ(Stored()->At(112), Entry(U"\u0BC7", Placement::kPreBase));
}

TEST_F(ChartEntryTest, AWriteTheDatabaseRefusesKeepsTheStoredChartAndSaysWhy) {
  OpenOnTamil();
  convert::FontChart before;
  ASSERT_FALSE(convert::SetChartEntry(before, 112, U"\u0BC6", Placement::kPreBase));
  StoreChart(before);
  struct Case {
    const char* label;
    const char* operation;
    std::string answer;
  };
  const Case cases[] = {
      {"a change", "UPDATE", "U+0BC7"},
      {"the last code cleared", "DELETE", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RefuseWrites(c.operation);
    boxes.clear();
    EditEntry(112, {Type(c.answer), Enter()});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "System Message|Database Error!\rThe Disk Is Full.\rCould Not Save The Font's Chart.");
    EXPECT_EQ(Stored(), before);
  }
  // A stored chart that does not read is not written over.
  ASSERT_TRUE(Store().database->Execute("DROP TRIGGER refuse_UPDATE"));
  ASSERT_TRUE(Store().database->Execute("UPDATE FONTCHART SET CHART = '112 zz'"));
  boxes.clear();
  shown.clear();
  EditEntry(113, {Enter()});
  EXPECT_EQ(boxes, (std::vector<std::string>{"System Message|The Font's Stored Chart Could Not Be Read.\r"
                                             "Could Not Save The Font's Chart."}));
  EXPECT_TRUE(shown.empty());  // not asked
}

// Another program holds the database while the box is open (past the busy
// wait): the chart read again before the write fails, the database's reason
// is shown, and the stored chart of two codes is as it was.
TEST_F(ChartEntryTest, ADatabaseHeldByAnotherProgramKeepsTheStoredChart) {
  OpenOnTamil();
  convert::FontChart before;
  ASSERT_FALSE(convert::SetChartEntry(before, 112, U"\u0BC6", Placement::kPreBase));
  ASSERT_FALSE(convert::SetChartEntry(before, 78, U"\u0B95", Placement::kLogical));
  StoreChart(before);
  store::StoreContext other;
  other.databaseDirectory = folder;
  other.databasePassword = shell::testing::kPassword;
  ASSERT_EQ(store::OpenLayoutDatabase(other), "OK");
  ClickCharacter(113);
  headless.PushModalDriver([&](HeadlessWindow& w) {
    ASSERT_TRUE(other.database->Execute("BEGIN EXCLUSIVE"));
    Answer(w, Type("U+0BC7"));
  });
  ReplyRecording({Enter()});
  ClickBottom(kButtonChartEntry);
  ASSERT_TRUE(other.database->Execute("COMMIT"));
  store::CloseLayoutDatabase(other);
  ASSERT_EQ(boxes.size(), 2u);  // the input box as Answer recorded it, then the message
  EXPECT_EQ(boxes[1].rfind("System Message|Database Error!\r", 0), 0u) << boxes[1];
  EXPECT_NE(boxes[1].find("\rCould Not Save The Font's Chart."), std::string::npos) << boxes[1];
  EXPECT_EQ(Stored(), before);
}

// The space cell chooses nothing, as it assigns nothing.
TEST_F(ChartEntryTest, TheSpaceAndNoChosenCharacterAreRefusedBeforeAsking) {
  OpenOnTamil();
  ReplyRecording({Enter()});
  ClickBottom(kButtonChartEntry);  // nothing chosen yet
  EditEntry(32, {Enter()});
  const std::string refused = "Font Chart|Please Choose A Character First.\rA Chart Code Must Be From 33 To 255.";
  EXPECT_EQ(boxes, (std::vector<std::string>{refused, refused}));
  EXPECT_TRUE(shown.empty());
  EXPECT_FALSE(Stored());
}

// The keyboard alone: Tab to the chooser, an arrow, F4 opens the entry of
// the highlighted character; Tab on to the bottom bar's "Font chart entry"
// and Enter opens it again. The box's Unicode line is named for a reader.
TEST_F(ChartEntryTest, TheKeyboardReachesTheEntryFromTheChooserAndTheBottomBar) {
  OpenOnTamil();
  auto focused = [&]() -> HeadlessWindow* {
    for (HeadlessWindow* w : headless.Windows()) {
      if (w->HasFocus()) return w;
    }
    return nullptr;
  };
  auto tabUntil = [&](const std::function<bool()>& reached) {
    for (int i = 0; i < 40 && !reached(); ++i) focused()->InjectKey(p::kVkTab);
    return reached();
  };
  HeadlessWindow& chooser = *static_cast<HeadlessWindow*>(MenuForm(Editor().Chooser())->Window());
  ASSERT_TRUE(TopBar().EnterKeyStops(false));
  ASSERT_TRUE(tabUntil([&] { return focused() == &chooser; }));
  for (int i = 0; i < 3; ++i) focused()->InjectKey(p::kVkRight);  // code 35
  ReplyRecording({Type("B95")});
  focused()->InjectKey(p::kVkF1 + 3);
  EXPECT_EQ(headless.PendingModalDrivers(), 0u);
  ASSERT_TRUE(Stored());
  EXPECT_EQ(Stored()->At(35), Entry(U"\u0B95"));
  EXPECT_EQ(Editor().Entry(1, 'k'), 170);  // F4 assigned nothing
  EXPECT_EQ(focused(), &chooser);         // and the keyboard stays there

  ASSERT_TRUE(tabUntil([&] {
    const p::AccessibleNode bar = static_cast<HeadlessWindow*>(BottomBar().Window())->AccessibleTree();
    const p::AccessibleNode* node = p::FocusedAccessibleNode(bar);
    return BottomBar().KeyStop() != 0 && node != nullptr && node->name == "Font chart entry";
  }));
  const p::AccessibleNode bar = static_cast<HeadlessWindow*>(BottomBar().Window())->AccessibleTree();
  const p::AccessibleNode* button = p::FocusedAccessibleNode(bar);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->shortcut, "F4");
  std::string spokenNote;
  headless.PushModalDriver([&](HeadlessWindow& w) {
    MBIBFormModal* box = Shell().ui.mbibForm;
    ASSERT_NE(box, nullptr);
    const p::AccessibleNode tree = w.AccessibleTree();
    const p::AccessibleNode* note = p::FindAccessibleNode(tree, box->AccessibleIdOf(box->Label2, 0));
    spokenNote = note ? note->name : "<no note>";
    Answer(w, Escape());
  });
  focused()->InjectKeyDown(p::kVkReturn);
  EXPECT_EQ(spokenNote, "Code 35 Is Now: U+0B95");
}

}  // namespace
}  // namespace kestrova::editor::testing
