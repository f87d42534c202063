// Ending the program while the layout editor holds unsaved assignments: the
// close command (close box, Alt+F4, the setup's request) asks the editor's own
// exit question first, and a sign-out is held up with a reason naming the
// layout until the user has answered it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/about_box.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

const std::string kExitQuestion = "System Message|Really Want To Exit ?";
const StoredLayout kBeta{"Beta", "Symbol", {{1, 'k', 190}}};

class ProgramEndTest : public EditorTest {
 protected:
  // The editor on the stored layout "Beta" with key a assigned 200, unsaved.
  void EditBetaWithoutSaving() {
    StoreLayouts({kBeta});
    StoreDefaultName("Beta");
    OpenEditor();
    ASSERT_EQ(Editor().StoredName, "Beta");
    ClickKey('a');
    ClickCharacter(200);
    ASSERT_TRUE(Editor().IsChanged);
  }

  // The program still runs and the editor still holds the assignment.
  void ExpectWorkKept() {
    EXPECT_FALSE(Shell().ended);
    EXPECT_FALSE(program->MainForm().Unloaded());
    EXPECT_TRUE(Editor().isOpen);
    EXPECT_TRUE(Editor().IsChanged);
    EXPECT_EQ(Editor().Entry(1, 'a'), 200);
    EXPECT_NE(Shell().store.database, nullptr);
  }
};

TEST_F(ProgramEndTest, CloseWithUnsavedWorkAsksTheEditorsQuestionAndNoKeepsTheWork) {
  EditBetaWithoutSaving();
  Reply({No()});
  MainWindow().InjectClose();
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  ExpectWorkKept();
}

TEST_F(ProgramEndTest, CloseWithUnsavedWorkAnsweredYesEnds) {
  EditBetaWithoutSaving();
  Reply({Yes()});
  MainWindow().InjectClose();
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(Shell().store.database, nullptr);
  EXPECT_EQ(headless.trayCalls.back().action, platform::TrayAction::kDelete);
}

TEST_F(ProgramEndTest, CloseWithNothingUnsavedEndsWithoutAQuestion) {
  StoreLayouts({kBeta});
  StoreDefaultName("Beta");
  OpenEditor();
  MainWindow().InjectClose();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(headless.ModalLoopsRun(), 0);
  EXPECT_TRUE(Shell().ended);
}

// The setup repeats its request while the question is open: the open
// question is not closed unanswered, and no second question stacks up.
TEST_F(ProgramEndTest, ARepeatedCloseWhileTheQuestionIsOpenWaitsForItsAnswer) {
  EditBetaWithoutSaving();
  headless.PushModalDriver([this](HeadlessWindow& w) {
    MainWindow().InjectClose();
    EXPECT_EQ(Shell().ui.mbibForm != nullptr, true) << "the question stays open";
    Answer(w, No());
  });
  MainWindow().InjectClose();
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(headless.ModalLoopsRun(), 1);
  ExpectWorkKept();
}

// A sign-out is held up at once, with the layout named; the question follows
// once the system has its answer (no box inside the system's query).
TEST_F(ProgramEndTest, SignOutWithUnsavedWorkIsHeldUpAndNoKeepsTheWork) {
  EditBetaWithoutSaving();
  EXPECT_FALSE(MainWindow().InjectQueryEndSession());
  EXPECT_EQ(MainWindow().ShutdownBlockReason(),
            "The Keyboard Layout 'Beta' Has Unsaved Changes In Kestrova.");
  EXPECT_EQ(headless.ModalLoopsRun(), 0) << "no box while the system waits for the answer";
  Reply({No()});
  headless.AdvanceTime(200);
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(MainWindow().ShutdownBlockReason(), "") << "withdrawn once answered";
  ExpectWorkKept();
  headless.AdvanceTime(1000);
  EXPECT_EQ(boxes.size(), 1u) << "asked once";
}

TEST_F(ProgramEndTest, SignOutWithUnsavedWorkAnsweredYesEndsTheProgram) {
  EditBetaWithoutSaving();
  EXPECT_FALSE(MainWindow().InjectQueryEndSession());
  Reply({Yes()});
  headless.AdvanceTime(200);
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(MainWindow().ShutdownBlockReason(), "");
}

TEST_F(ProgramEndTest, SignOutNamesANewLayoutAsSuch) {
  StoreLayouts({kBeta});
  StoreDefaultName("");
  OpenEditor();
  ASSERT_TRUE(Editor().IsNewLayout);
  ClickKey('a');
  ClickCharacter(200);
  EXPECT_FALSE(MainWindow().InjectQueryEndSession());
  EXPECT_EQ(MainWindow().ShutdownBlockReason(),
            "A New Keyboard Layout Has Unsaved Changes In Kestrova.");
  Reply({No()});
  headless.AdvanceTime(200);
  EXPECT_TRUE(Editor().IsChanged);
}

// While another box of the editor is open (the user is answering it), the
// sign-out stays held up and the question waits for that box.
TEST_F(ProgramEndTest, SignOutDuringAnotherBoxAsksAfterThatBox) {
  EditBetaWithoutSaving();
  headless.PushModalDriver([this](HeadlessWindow& w) {
    EXPECT_FALSE(MainWindow().InjectQueryEndSession());
    headless.AdvanceTime(300);
    EXPECT_EQ(boxes.size(), 0u) << "no question over the open box";
    EXPECT_NE(MainWindow().ShutdownBlockReason(), "");
    Answer(w, No());  // the save question: No
  });
  ClickBottom(kButtonSave);
  ASSERT_EQ(boxes.size(), 1u);
  Reply({No()});
  headless.AdvanceTime(200);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes.back(), kExitQuestion);
  ExpectWorkKept();
}

// A sign-out while the close command's question is open: held up, and that
// one answer serves both (no second question).
TEST_F(ProgramEndTest, SignOutDuringTheCloseQuestionIsAnsweredByIt) {
  EditBetaWithoutSaving();
  headless.PushModalDriver([this](HeadlessWindow& w) {
    EXPECT_FALSE(MainWindow().InjectQueryEndSession());
    EXPECT_NE(MainWindow().ShutdownBlockReason(), "");
    Answer(w, No());
  });
  MainWindow().InjectClose();
  headless.AdvanceTime(1000);
  EXPECT_EQ(boxes, std::vector<std::string>{kExitQuestion});
  EXPECT_EQ(MainWindow().ShutdownBlockReason(), "");
  ExpectWorkKept();
}

TEST_F(ProgramEndTest, SignOutWithNothingUnsavedIsNotHeldUp) {
  StoreLayouts({kBeta});
  StoreDefaultName("Beta");
  OpenEditor();
  EXPECT_TRUE(MainWindow().InjectQueryEndSession());
  EXPECT_EQ(MainWindow().ShutdownBlockReason(), "");
  headless.AdvanceTime(500);
  EXPECT_EQ(headless.ModalLoopsRun(), 0);
}

// The user chose to end the session although the system showed the reason:
// the exit runs, and nothing is left holding the session.
TEST_F(ProgramEndTest, SessionEndedAnywayRunsTheExit) {
  EditBetaWithoutSaving();
  EXPECT_FALSE(MainWindow().InjectQueryEndSession());
  MainWindow().InjectEndSession();
  EXPECT_TRUE(Shell().ended);
  EXPECT_EQ(MainWindow().ShutdownBlockReason(), "");
  headless.AdvanceTime(500);
  EXPECT_EQ(headless.ModalLoopsRun(), 0) << "no question after the end";
}

// "Prev" and "Next" with unsaved work ask the save question first; while it
// is open the work is still unsaved, so a close or a sign-out arriving then
// neither ends the program under the open box nor loses the assignments.
TEST_F(ProgramEndTest, EndRequestsDuringTheStepsSaveQuestionKeepTheWork) {
  struct Case {
    const char* label;
    std::int16_t button;
    bool signOut;
  };
  const Case cases[] = {
      {"Prev, close", kButtonPrev, false},
      {"Next, close", kButtonNext, false},
      {"Prev, sign-out", kButtonPrev, true},
      {"Next, sign-out", kButtonNext, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    boxes.clear();
    EditBetaWithoutSaving();
    headless.PushModalDriver([this, &c](HeadlessWindow& w) {
      EXPECT_TRUE(Editor().IsChanged) << "unsaved while the question is open";
      if (c.signOut) {
        EXPECT_FALSE(MainWindow().InjectQueryEndSession());
        EXPECT_NE(MainWindow().ShutdownBlockReason(), "");
      } else {
        MainWindow().InjectClose();
      }
      EXPECT_FALSE(Shell().ended);
      EXPECT_NE(Shell().ui.mbibForm, nullptr) << "the question stays open";
      Answer(w, Escape());  // the save question: No
    });
    ClickBottom(c.button);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "Save|Do You Want To Save\rThis Layout ?");
    EXPECT_FALSE(Shell().ended);
    EXPECT_NE(Shell().store.database, nullptr);
  }
}

// The about box asks nothing: a sign-out or a close that comes while it is
// open ends the program at once, the box with it (nothing unsaved).
TEST_F(ProgramEndTest, SignOutOrCloseUnderTheAboutBoxEndsTheProgram) {
  struct Case {
    const char* label;
    bool signOut;
  };
  const Case cases[] = {{"sign-out", true}, {"close", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TearDown();
    SetUp();
    StoreLayouts({kBeta});
    StoreDefaultName("Beta");
    Start();
    bool letGo = false;
    headless.PushModalDriver([&](HeadlessWindow&) {
      if (c.signOut) {
        letGo = MainWindow().InjectQueryEndSession();
        MainWindow().InjectEndSession();
      } else {
        MainWindow().InjectClose();
        letGo = Shell().ended;
      }
    });
    shell::ShowAboutBox(Shell());
    EXPECT_TRUE(letGo);
    EXPECT_TRUE(Shell().ended);
    EXPECT_EQ(boxes.size(), 0u);
  }
}

}  // namespace
}  // namespace kestrova::editor::testing
