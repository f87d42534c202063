// The program's own modal message box and input box. One form,
// MBIBFormModal, lays itself out at load from its public members as either
// box; ShowMessageBox and ShowInputBox fill the members, show it modally and
// return when it has been closed. They leave glCurProcName alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/ui/forms/form.h"

namespace kestrova {

// A line an input box may show above its prompt in Unicode (UTF-8, drawn
// with the system's shaping), such as a character a font chart names, and
// the words a screen reader reads for it (names are in the code page, so
// they spell the characters out). Empty: no such line.
struct InputBoxNote {
  std::string utf8;
  std::string spoken;
};

class MBIBFormModal : public Form {
 public:
  explicit MBIBFormModal(ProgramContext& ctx);

  // Set before the form loads.
  std::string glOpenFormAs;  // "MESSAGEBOX" or "INPUTBOX"
  std::string glTitle;
  float glLeft = 0;
  float glTop = 0;
  float glWidth = 0;
  std::string glMsgStr;
  std::int16_t glButtonStyle = 0;
  std::int16_t glDefButton = 0;
  Color glForeColor = 0;
  Color glBackColor = 0;
  std::string glFontName;
  std::int16_t glFontSize = 0;
  std::string glBUI;
  std::string glIBTitle;
  float glIBWidth = 0;
  float glIBHeight = 0;
  float glIBGIWidth = 0;
  std::string glIBDefStr;
  std::int16_t glIBMaxLen = 0;
  Color glIBForeColor = 0;
  Color glIBBackColor = 0;
  InputBoxNote glIBNote;

  ControlArray& Label1;
  ControlArray& Label2;
  ControlArray& Text1;
  ControlArray& Button1;

  // Builds the box from the members (the form's load), then resets the results.
  void BuildBox();
  // Closes the box with 13 (OK) or 27 (Cancel): sets the results and unloads.
  void CloseBox(std::int16_t key);
  // The replace-on-type flag of the input field.
  bool ReplaceOnType() const { return replaceOnType_; }

 protected:
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;
  void OnActivated() override;
  void OnSystemClose() override;

 private:
  void BuildMessageBox();
  void BuildInputBox();
  void BuildInputBoxNote();
  void DescribeBox(platform::AccessibleNode& root);
  std::string defaultTextForCancel_;
  bool replaceOnType_ = false;
};

// Breaks a message without carriage returns that is longer than 80
// characters into lines of 75 (at most three); other messages are unchanged.
std::string BreakMessageLines(std::string_view message);

// Shows a message box; returns glMBResult: 1 for the first button ("OK",
// "Yes", "Retry"), 0 for the second or a box closed by the system.
std::uint8_t ShowMessageBox(ProgramContext& ctx, std::string_view title, float top, float width,
                            std::string_view message, std::int16_t buttonStyle,
                            std::int16_t defButton, Color foreColor, Color backColor,
                            std::string_view fontName, std::int16_t fontSize,
                            std::string_view bui);

// Shows an input box; returns glIBResult (the field's text on OK, the default
// text on Cancel). glIBKey tells them apart: 13 OK, 27 Cancel. A `note`
// shows in Unicode at the top of the box; leave room for it in `height`.
std::string ShowInputBox(ProgramContext& ctx, std::string_view title, float left, float top,
                         float width, float height, float fieldWidth, std::string_view prompt,
                         std::string_view defaultText, std::int16_t maxLength, Color foreColor,
                         Color backColor, Color fieldForeColor, Color fieldBackColor,
                         std::string_view fontName, std::int16_t fontSize, std::string_view bui,
                         const InputBoxNote& note = InputBoxNote{});

// The system message: title "System Message", top 240, width 250, one "OK",
// black on light grey, ARIAL 10 bold.
void ShowSystemMessage(ProgramContext& ctx, std::string_view text);

}  // namespace kestrova
