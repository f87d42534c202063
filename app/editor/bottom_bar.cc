// The bottom bar: the name field and the editor's actions.
#include "app/editor/bottom_bar.h"

#include "app/editor/editor_accessibility.h"

#include <string>

#include "app/editor/chart_entry.h"
#include "app/editor/editor_bar.h"
#include "app/editor/editor_screen.h"
#include "app/editor/layout_actions.h"
#include "app/editor/layout_transfer.h"
#include "app/editor/pick_lists.h"
#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"

namespace kestrova::editor {

namespace {

// The icon of the name field's button: an up arrow.
constexpr std::int16_t kUpArrowIcon = 103;

struct ActionButton {
  BottomBarButton index;
  float left;
  float width;
  const char* caption;
  const char* bui;
};

constexpr ActionButton kActionButtons[] = {
    {kButtonPrev, 200, 50, "Prev", ""},     {kButtonNext, 250, 50, "Next", ""},
    {kButtonSave, 300, 50, "Save", "1"},    {kButtonDelete, 350, 50, "Delete", ""},
    {kButtonNew, 400, 50, "New", ""},       {kButtonSetDefault, 450, 70, "Set Default", ""},
    {kButtonView, 520, 50, "View", ""},     {kButtonExit, 570, 62, "Exit", "1"},
};

// The chosen character's chart entry and the layout file buttons, a row
// below the actions, ending with "Exit".
constexpr float kFileButtonsTop = 42;
constexpr ActionButton kFileButtons[] = {
    {kButtonChartEntry, 434, 66, "Chart...", ""},
    {kButtonImport, 500, 66, "Import...", ""},
    {kButtonExport, 566, 66, "Export...", ""},
};

void AddBottomBarControls(LayoutEditor& editor, TForm& bar) {
  RunControl(bar, 1, "LINE1", 1, 0, 640, 0, "", kBlack, kBlack, "", 1, 0, "");
  RunControl(bar, 2, "LINE1", 1, 1, 640, 1, "", kWhite, kWhite, "", 1, 0, "");
  RunTitledField(bar, kNameFieldIndex, 1, 15, 198, 19, editor.EditedName, "Keyboard Layout Name",
                 kWhite, kBarBackColor, kBlack, kBlack, "ARIAL", 10, 0, "1", kUpArrowIcon, 16, 16);
  for (const ActionButton& b : kActionButtons) {
    CreateButton(bar, b.index, "BUTTON1", b.left, 14, b.width, 20, b.caption, kBlack, kBarBackColor,
                 "ARIAL", 10, 2, b.bui, 0, 0, 0);
  }
  for (const ActionButton& b : kFileButtons) {
    CreateButton(bar, b.index, "BUTTON1", b.left, kFileButtonsTop, b.width, 20, b.caption, kBlack,
                 kBarBackColor, "ARIAL", 10, 2, b.bui, 0, 0, 0);
  }
  RunControl(bar, 3, "LABEL1", 220, 1, 419, 12,
             "Use Left Click To Assign Keys         Right Click To Check Assigned Keys", kYellow,
             kBarBackColor, "ARIAL", 7, 1, "");
}

// "View": the viewer on the shown key type and the stored layout being
// edited (StoredName, as "Set Default" names it: the name field may hold an
// answer a save refused, such as another layout's name). A new layout has
// no stored name; the viewer then shows the layout it shows by itself.
void ViewEditedLayout(LayoutEditor& editor) {
  if (editor.shell.screens.showViewerFor) {
    editor.shell.screens.showViewerFor(editor.ShownKeyType, editor.StoredName);
  }
}

void RunAction(LayoutEditor& editor, std::int16_t index) {
  switch (index) {
    case kNameFieldIndex:
      OpenLayoutList(editor);
      break;
    case kButtonPrev:
      StepLayout(editor, kStepPrevious);
      break;
    case kButtonNext:
      StepLayout(editor, kStepNext);
      break;
    case kButtonSave:
      if (editor.IsChanged) SaveLayout(editor);
      break;
    case kButtonDelete:
      if (!editor.IsNewLayout) DeleteLayout(editor);
      break;
    case kButtonNew:
      if (editor.IsNewLayout) break;
      // Assignments the user wanted saved and that were not stay on screen.
      if (editor.IsChanged && SaveLayoutWithOutcome(editor) == SaveOutcome::kNotSaved) break;
      StartNewLayout(editor);
      break;
    case kButtonSetDefault:
      // The stored name: the name field may hold an answer a save refused.
      if (!editor.IsNewLayout) {
        SetDefaultLayout(editor, 1, "SET", editor.StoredName, editor.LayoutRecords.get());
      }
      break;
    case kButtonView:
      ViewEditedLayout(editor);
      break;
    case kButtonExit:
      ExitLayoutEditor(editor);
      break;
    case kButtonExport:
      ExportLayout(editor);
      break;
    case kButtonImport:
      ImportLayout(editor);
      break;
    case kButtonChartEntry:
      EditChosenChartEntry(editor);
      break;
    default:
      break;
  }
}

}  // namespace

void BuildBottomBar(LayoutEditor& editor) {
  editor.bottomBar = BuildBar(editor, kBottomBarTag, &AddBottomBarControls, 406, 70);
  DescribeBottomBar(editor);
}

void KBLFormBotProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& /*key*/, std::int16_t& /*shift*/,
                    float& /*x*/, float& /*y*/) {
  if (eventName != "Label1MouseMove") AutoClosePickList(editor, button);
  if (eventName == "Button1MouseClick") {
    RunAction(editor, index);
  } else if (eventName == "Label1MouseDown" && index == kNameFieldIndex) {
    OpenLayoutList(editor);
  }
}

}  // namespace kestrova::editor
