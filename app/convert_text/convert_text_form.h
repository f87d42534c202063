// ConvertTextForm: the "Convert Text" window. Text goes from a side (a font
// with a chart, or Unicode) to another: typed, pasted or opened from a file
// on the left of the arrow, converted as it changes, the result shown in
// the target's font with its marks counted, and copied or saved from there.
//
// Controls: Label1 (captions), Text1 (1 the "From" field, 2 the "To" field:
// read-only, Up/Down/Home/End or a letter pick the side), Label2 (the rows of
// the two side lists: a click picks), RTF1 (1 the text, 2 the result),
// Command1 (the buttons).
//
// Files: convert_text_form.cc (the form, its events, keys), convert_text_
// drawing.cc (placing and filling the controls), convert_text_files.cc
// (Open, Save, the clipboard).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/convert_text/text_sides.h"
#include "app/shell/shell_context.h"
#include "app/ui/forms/form.h"

namespace kestrova::convert_text {

// The caption does not start with the program's name, as the main window's
// does: tools that look for the main window by its caption keep finding it.
inline constexpr char kConvertTextCaption[] = "Convert Text - Quillmarsh Kestrova";
// Most characters the two boxes show (Copy and Save take the whole text).
inline constexpr std::size_t kMostShownCharacters = 20000;
// Largest file the screen opens (kestrova-convert takes files of any size).
inline constexpr std::size_t kMostOpenedBytes = 4 * 1024 * 1024;

// The buttons, by their index in Command1.
enum ConvertButton : std::int16_t {
  kButtonOpen = 1,
  kButtonPaste = 2,
  kButtonClear = 3,
  kButtonSwap = 4,
  kButtonCopy = 5,
  kButtonSave = 6,
  kButtonExit = 7,
};
// The two side fields and boxes, by their index.
inline constexpr std::int16_t kFromIndex = 1;
inline constexpr std::int16_t kToIndex = 2;
// Rows each side list shows.
inline constexpr int kSideListRows = 4;

class ConvertTextForm final : public Form {
 public:
  explicit ConvertTextForm(shell::ShellContext& shell);

  ControlArray& Label1;
  ControlArray& Label2;
  ControlArray& Text1;
  ControlArray& RTF1;
  ControlArray& Command1;

  // The sides offered (Unicode first, then the fonts with charts) and the
  // ones chosen.
  const std::vector<std::string>& SideNames() const { return sideNames_; }
  const TextSide& From() const { return from_; }
  const TextSide& To() const { return to_; }
  // Picks side `row` (of SideNames) for "From" (kFromIndex) or "To"; a
  // row out of range does nothing.
  void PickSide(std::int16_t which, int row);
  // The text as held (a font's codes, or Unicode) and its conversion.
  const SideText& Source() const { return source_; }
  const Converted& Result() const { return result_; }
  // Replaces the text and converts it.
  void SetSource(SideText text);
  // Adds what the user typed: a character (a font's code, or on Unicode's
  // side the code page's character), Backspace or Enter.
  void TypeCharacter(int code);
  // The buttons.
  void OpenFile();
  void PasteText();
  void SwapSides();
  void CopyResult();
  void SaveResult();

 protected:
  void OnLoad() override;
  void HandleEvent(ControlArray* array, std::int16_t index, ControlEvent event,
                   EventArgs& args) override;

 private:
  // convert_text_form.cc
  void Convert();
  void KeyOnSideField(std::int16_t which, EventArgs& args);
  bool AccessKey(int key);
  void RunButton(std::int16_t button);
  int RowOf(const TextSide& side) const;
  void Tell(const std::string& message);
  // convert_text_drawing.cc
  void CreateControls();
  void PlaceWindow();
  void PlaceControls();
  int FirstShownRow(std::int16_t which) const;
  void ShowSides();
  void ShowTexts();
  std::string MarksText() const;
  void DescribeForReaders(platform::AccessibleNode& root);
  // convert_text_files.cc
  FileEncoding AskUnmarkedEncoding();

  shell::ShellContext& shell_;
  std::vector<std::string> sideNames_;
  TextSide from_;
  TextSide to_;
  SideText source_;
  Converted result_;
  std::string sourceFileName_;
  std::string unicodeFont_;  // the installed font Unicode text is shown in
  float scale_ = 1;          // pixels per unit of the layout (a 96-dot screen's pixel)
};

}  // namespace kestrova::convert_text
