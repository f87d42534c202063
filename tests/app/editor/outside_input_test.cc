// Input from outside while a box of the program is open: an accessibility
// client's default actions, picks in the icon's menu, the switch key, a
// layout file handed over by a second copy, the close command and a
// sign-out, each under each kind of box (a message box, an input box, the
// standard file dialog). Nothing acts under the open box; what waits acts
// once the box is answered, on what the user then sees, and a question's
// answer acts on the thing the question named.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/layout_file/layout_file.h"
#include "app/shell/switch_key.h"
#include "app/shell/typing_engine.h"
#include "tests/app/editor/editor_fixture.h"

namespace kestrova::editor::testing {
namespace {

namespace p = platform;

const StoredLayout kAlpha{"Alpha", "Symbol", {{1, 'k', 170}}};
const StoredLayout kBeta{"Beta", "Symbol", {{1, 'k', 180}}};
const StoredLayout kGamma{"Gamma", "Symbol", {{1, 'k', 190}}};

const std::string kDeleteQuestion = "Delete|Really Want To Delete\rThis Layout ?";
const std::string kExitQuestion = "System Message|Really Want To Exit ?";

// The boxes a test opens over the editor.
enum class BoxKind { kMessageBox, kInputBox, kFileDialog };

struct BoxCase {
  const char* label;
  BoxKind kind;
};
const BoxCase kBoxes[] = {
    {"the delete question", BoxKind::kMessageBox},
    {"the save's name box", BoxKind::kInputBox},
    {"the export's file dialog", BoxKind::kFileDialog},
};

class OutsideInputTest : public EditorTest {
 protected:
  // A fresh program with the editor on "Beta" (Alpha, Beta, Gamma stored).
  void EditorOnBeta() {
    TearDown();
    headless.hotkeys.clear();  // the platform outlives each program of a table
    SetUp();
    boxes.clear();
    StoreLayouts({kAlpha, kBeta, kGamma});
    StoreDefaultName("Alpha");
    OpenEditor();
    for (int step = 0; step < 3 && Editor().StoredName != "Beta"; ++step) Press(kButtonNext);
    ASSERT_EQ(Editor().StoredName, "Beta");
  }

  void Press(std::int16_t button) { ClickBottom(button); }

  // Opens a box of `kind` over the editor on Beta, runs `whileOpen` while it
  // is open and answers it with "No" / "Cancel". The input box is the
  // save's name box, so the editor then holds unsaved work.
  void UnderBox(BoxKind kind, const std::function<void()>& whileOpen) {
    switch (kind) {
      case BoxKind::kMessageBox:
        headless.PushModalDriver([this, whileOpen](HeadlessWindow& w) {
          whileOpen();
          Answer(w, No());
        });
        Press(kButtonDelete);
        break;
      case BoxKind::kInputBox:
        ClickKey('a');
        ClickCharacter(200);
        Reply({Yes()});
        headless.PushModalDriver([this, whileOpen](HeadlessWindow& w) {
          whileOpen();
          Answer(w, Escape());
        });
        Press(kButtonSave);
        break;
      case BoxKind::kFileDialog:
        headless.whileFileDialogOpen = whileOpen;
        Press(kButtonExport);
        headless.whileFileDialogOpen = nullptr;
        break;
    }
    EXPECT_EQ(headless.PendingModalDrivers(), 0u);
  }

  // The program as it was when the box opened: still running, the editor
  // on Beta, the three layouts stored, typing as it was, no other box.
  void ExpectNothingActed(std::size_t boxesBefore, std::uintptr_t typing) {
    EXPECT_FALSE(Shell().ended);
    EXPECT_NE(Shell().store.database, nullptr);
    EXPECT_EQ(Editor().StoredName, "Beta");
    EXPECT_FALSE(Editor().IsNewLayout);
    EXPECT_EQ(Shell().libraryHandle, typing);
    EXPECT_EQ(boxes.size(), boxesBefore) << "no box over the open one";
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  }

  std::vector<std::string> StoredNames() {
    std::vector<std::string> names;
    auto rs = store::Recordset::Open(*Shell().store.database, store::kSelectKblByName);
    for (bool more = rs && rs->MoveFirst(); more && !rs->Eof(); more = rs->MoveNext()) {
      names.push_back(store::SafeText(store::ReadFieldValue(*rs, "NAME")));
    }
    return names;
  }

  // A right click on the icon, answered by choosing the item with `text`.
  void TrayPick(const std::string& text) {
    headless.trayMenuAnswers.push_back([text](const std::vector<p::TrayMenuItem>& items) {
      for (const p::TrayMenuItem& item : items) {
        if (item.text == text) return item.command;
      }
      return 0;
    });
    MainWindow().InjectMouseMove(shell::kIconRightButtonUp, 0);
  }

  // A layout file named "Delta" beside the database, as Explorer would open it.
  std::filesystem::path DeltaFile() {
    layout_file::LayoutRecord delta;
    delta.name = "Delta";
    delta.fontName = "Symbol";
    const std::filesystem::path path = folder / "Delta.kestrova";
    EXPECT_TRUE(layout_file::WriteLayoutFile(path, delta));
    return path;
  }

  // The loaded forms other than the innermost box.
  std::vector<Form*> FormsUnderTheBox() {
    std::vector<Form*> forms;
    for (Form* form : Shell().ui.liveForms) {
      if (form != Shell().ui.mbibForm && form->Window() != nullptr) forms.push_back(form);
    }
    return forms;
  }

  // Every element with a default action in the forms under the box (push
  // buttons, check boxes, the key list's and the chooser's cells, ...): each
  // reports itself unavailable and refuses its action. Returns how many.
  int ExpectEveryActionRefused() {
    int tried = 0;
    for (Form* form : FormsUnderTheBox()) {
      auto& window = static_cast<HeadlessWindow&>(*form->Window());
      tried += ExpectRefused(window, window.AccessibleTree(), form->Name());
    }
    return tried;
  }
  static int ExpectRefused(HeadlessWindow& window, const p::AccessibleNode& node,
                           const std::string& formName) {
    int tried = 0;
    for (const p::AccessibleNode& child : node.children) {
      tried += ExpectRefused(window, child, formName);
      if (child.defaultAction.empty()) continue;
      ++tried;
      EXPECT_TRUE(child.Has(p::kStateUnavailable)) << formName << ": " << child.name;
      EXPECT_FALSE(window.DoAccessibleDefaultAction(child.id)) << formName << ": " << child.name;
    }
    return tried;
  }

  // The idle moment after the box: held input runs.
  void Idle() { Shell().ui.platform.windowing.DoEvents(); }
};

// What comes from outside, what it does once the box is answered (given
// the typing state before), and the answers to the questions it then asks
// when the editor holds unsaved work.
struct OutsideInput {
  const char* label;
  std::function<void()> send;
  std::function<void(std::uintptr_t typingBefore)> expectActed;
  std::vector<BoxReply> repliesWhenUnsaved;
};

TEST_F(OutsideInputTest, NothingActsUnderAnOpenBoxAndWhatWaitsActsAfterTheAnswer) {
  const auto ended = [this](std::uintptr_t) { EXPECT_TRUE(Shell().ended); };
  const auto switched = [this](std::uintptr_t before) {
    EXPECT_NE(Shell().libraryHandle == 0, before == 0);
  };
  const OutsideInput inputs[] = {
      {"accessibility: every element", [this] { EXPECT_GT(ExpectEveryActionRefused(), 5); },
       [this](std::uintptr_t) { EXPECT_EQ(Editor().StoredName, "Beta"); }, {}},
      {"tray: typing", [this] { TrayPick("&Typing in Alpha"); }, switched, {}},
      {"tray: exit", [this] { TrayPick("E&xit"); }, ended, {Yes()}},
      {"switch key", [this] { MainWindow().InjectHotkey(shell::kSwitchKeyId); }, switched, {}},
      {"handed-over file", [this] { EXPECT_TRUE(program->OpenLayoutFile(DeltaFile())); },
       [this](std::uintptr_t) {
         EXPECT_EQ(Editor().EditedName, "Delta");
         EXPECT_TRUE(Editor().IsNewLayout);
       },
       {No()}},
      {"close", [this] { MainWindow().InjectClose(); }, ended, {Yes()}},
      {"sign-out",
       [this] {
         EXPECT_FALSE(MainWindow().InjectQueryEndSession());
         EXPECT_NE(MainWindow().ShutdownBlockReason(), "");
       },
       [this](std::uintptr_t) {
         headless.AdvanceTime(200);
         EXPECT_TRUE(Shell().ended);
         EXPECT_EQ(MainWindow().ShutdownBlockReason(), "");
       },
       {Yes()}},
  };
  for (const BoxCase& box : kBoxes) {
    for (const OutsideInput& input : inputs) {
      SCOPED_TRACE(std::string(box.label) + ", " + input.label);
      EditorOnBeta();
      const std::uintptr_t typing = Shell().libraryHandle;
      std::size_t boxesBefore = 0;
      UnderBox(box.kind, [&] {
        boxesBefore = boxes.size();
        input.send();
        ExpectNothingActed(boxesBefore, typing);
      });
      ExpectNothingActed(boxes.size(), typing);
      if (Editor().IsChanged) Reply(input.repliesWhenUnsaved);
      Idle();
      input.expectActed(typing);
      EXPECT_EQ(headless.PendingModalDrivers(), 0u);
    }
  }
}

// A reader's "Next" while the delete question about Beta is open does not
// move the editor, and "Yes" deletes Beta, the layout the question named.
TEST_F(OutsideInputTest, DeleteDeletesTheLayoutTheQuestionNamed) {
  EditorOnBeta();
  headless.PushModalDriver([this](HeadlessWindow& w) {
    auto& bar = static_cast<HeadlessWindow&>(*BottomBar().Window());
    const p::AccessibleNode tree = bar.AccessibleTree();
    for (const p::AccessibleNode& node : tree.children) {
      if (node.name == "Next") {
        EXPECT_FALSE(bar.DoAccessibleDefaultAction(node.id));
      }
    }
    EXPECT_EQ(Editor().StoredName, "Beta");
    Answer(w, Yes());
  });
  Press(kButtonDelete);
  EXPECT_EQ(boxes, std::vector<std::string>{kDeleteQuestion});
  EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Alpha", "Gamma"}));
  EXPECT_TRUE(Editor().IsNewLayout);
}

// Once the box is answered the forms take their actions again, and the box
// itself always takes them while it is open.
TEST_F(OutsideInputTest, TheBoxItselfAndTheFormsAfterItTakeActions) {
  EditorOnBeta();
  headless.PushModalDriver([this](HeadlessWindow& w) {
    const p::AccessibleNode tree = w.AccessibleTree();
    for (const p::AccessibleNode& node : tree.children) {
      EXPECT_FALSE(node.Has(p::kStateUnavailable)) << node.name;
    }
    for (const p::AccessibleNode& node : tree.children) {
      if (node.name == "No") {
        EXPECT_TRUE(w.DoAccessibleDefaultAction(node.id));
      }
    }
  });
  Press(kButtonDelete);
  EXPECT_EQ(StoredNames().size(), 3u) << "No answered through the reader";
  auto& bar = static_cast<HeadlessWindow&>(*BottomBar().Window());
  const p::AccessibleNode tree = bar.AccessibleTree();
  for (const p::AccessibleNode& node : tree.children) {
    if (node.name != "Next") continue;
    EXPECT_FALSE(node.Has(p::kStateUnavailable));
    EXPECT_TRUE(bar.DoAccessibleDefaultAction(node.id));
  }
  EXPECT_EQ(Editor().StoredName, "Gamma");
}

// A click on the icon while the program hides behind it and a box is open
// (a message shown while hidden): nothing moves and no keystroke is sent,
// which would reach the box in front; after the answer the window comes.
TEST_F(OutsideInputTest, AClickOnTheIconWaitsForTheBox) {
  EditorOnBeta();
  Shell().ChkMouseMoveYN = 1;
  ASSERT_TRUE(MainWindow().Hide());
  headless.sentKeys.clear();
  UnderBox(BoxKind::kMessageBox, [this] {
    MainWindow().InjectMouseMove(shell::kIconLeftButtonUp, 0);
    EXPECT_TRUE(headless.sentKeys.empty());
    EXPECT_EQ(MainWindow().State(), p::ShowState::kHidden);
  });
  EXPECT_EQ(MainWindow().State(), p::ShowState::kHidden);
  Idle();
  EXPECT_EQ(headless.sentKeys.size(), 2u) << "the Left-arrow, down and up";
  EXPECT_EQ(MainWindow().State(), p::ShowState::kMaximised);
}

// Several inputs under one box act in the order they came, once: the switch
// key twice (off, then on again), then one close for the two that came.
TEST_F(OutsideInputTest, HeldInputActsOnceInOrder) {
  EditorOnBeta();
  ASSERT_NE(Shell().libraryHandle, 0u);
  headless.balloons.clear();
  UnderBox(BoxKind::kMessageBox, [this] {
    MainWindow().InjectHotkey(shell::kSwitchKeyId);
    MainWindow().InjectHotkey(shell::kSwitchKeyId);
    MainWindow().InjectClose();
    MainWindow().InjectClose();
  });
  EXPECT_TRUE(headless.balloons.empty());
  EXPECT_FALSE(Shell().ended);
  Idle();
  std::vector<std::string> balloons;
  for (const auto& balloon : headless.balloons) balloons.push_back(balloon.text);
  EXPECT_EQ(balloons, (std::vector<std::string>{"Typing Off", "Typing On - Alpha"}));
  EXPECT_TRUE(Shell().ended);
  headless.balloons.clear();
  Idle();
  EXPECT_TRUE(headless.balloons.empty()) << "each ran once";
}

}  // namespace
}  // namespace kestrova::editor::testing
