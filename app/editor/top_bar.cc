// The top bar: the banner, the six key-type buttons, the two previews and
// the font field.
#include "app/editor/top_bar.h"

#include "app/editor/editor_accessibility.h"

#include <string>

#include "app/editor/character_chooser.h"
#include "app/editor/editor_bar.h"
#include "app/editor/editor_screen.h"
#include "app/editor/pick_lists.h"
#include "app/ui/controls/control_factory.h"
#include "app/ui/controls/drawn_buttons.h"

namespace kestrova::editor {

namespace {

// Where the six key-type buttons stand (reference units), by key type.
constexpr float kKeyTypeButtonLeft[kKeyTypeCount] = {1, 76, 151, 1, 76, 151};
// Two rows of three buttons: key types 1 to 3 stand at top 17 and types 4 to 6 at top 35, so key
// type 5, for example, stands at left 76, top 35.
constexpr float kKeyTypeButtonTop[kKeyTypeCount] = {17, 17, 17, 35, 35, 35};

// The icon of the font field's button: a down arrow.
constexpr std::int16_t kDownArrowIcon = 104;

// Called by BuildBar to fill the bar; adds the font field, banner, previews and key-type buttons,
// then highlights the button of the shown key type.
void AddTopBarControls(LayoutEditor& editor, TForm& bar) {
  RunTitledField(bar, kFontFieldIndex, 440, 35, 200, 20, editor.LayoutFont, "Layout For Font", kWhite,
                 kBarBackColor, kDarkBlue, kBlack, "ARIAL", 10, 0, "1", kDownArrowIcon, 16, 16);
  RunControl(bar, kBannerIndex, "LABEL1", 0, 0, 640, 16, "Keyboard Layout Creation", kWhite, kDarkBlue,
             "SYSTEM", 10, 2, "1");
  CreateButton(bar, kKeyPreviewIndex, "BUTTON1", 240, 17, 80, 38, "", kBlack, kBarBackColor,
               "TIMES NEW ROMAN", 14, 2, "", 0, 0, 0);
  // The character preview is drawn in the layout's font, so it shows that font's glyph rather than
  // an Arial one.
  CreateButton(bar, kCharPreviewIndex, "BUTTON1", 320, 17, 80, 38, "", kBlack, kBarBackColor,
               editor.LayoutFont, 18, 2, "", 0, 0, 0);
  for (int type = 1; type <= kKeyTypeCount; ++type) {
    // Button index is key type + 5: type 1 is button 6 and type 6 is button 11, the range
    // kFirstKeyTypeButton to kLastKeyTypeButton.
    CreateButton(bar, static_cast<std::int16_t>(type + 5), "BUTTON1", kKeyTypeButtonLeft[type - 1],
                 kKeyTypeButtonTop[type - 1], 75, 18, KeyTypeButtonCaption(type), kBlack,
                 kBarBackColor, "ARIAL", 8, 2, "", 0, 0, 0);
  }
  HighlightButton(bar, "BUTTON1", kFirstKeyTypeButton, kLastKeyTypeButton,
                  static_cast<std::int16_t>(editor.ShownKeyType + 5), kBlack, kWhite);
}

}  // namespace

void BuildTopBar(LayoutEditor& editor) {
  editor.topBar = BuildBar(editor, kTopBarTag, &AddTopBarControls, 0, 57);
  DescribeTopBar(editor);
}

void KBLFormTopProc(LayoutEditor& editor, const std::string& eventName, std::int16_t& index,
                    std::int16_t button, std::int16_t& /*key*/, std::int16_t& /*shift*/,
                    float& /*x*/, float& /*y*/) {
  // Mouse moves are left out, so passing over the bar does not close an open pick list; any other
  // left-button event closes it first.
  if (eventName != "Label1MouseMove") AutoClosePickList(editor, button);
  if (eventName != "Button1MouseClick" && eventName != "Label1MouseDown") return;
  if (index == kFontFieldIndex) {
    OpenFontList(editor);
  } else if (index >= kFirstKeyTypeButton && index <= kLastKeyTypeButton) {
    // Subtracting 5 undoes the button numbering, so button 8 selects key type 3.
    SelectKeyType(editor, static_cast<std::int16_t>(index - 5));
    ShowCounterpart(editor, "SHOWTARGET");
  }
}

}  // namespace kestrova::editor
