// The "Convert Text" window in a running program over the headless platform
// (opened from the main menu; typed, pasted and opened text converted both
// ways; sides picked with the keys and the mouse; Copy, Save) and the icon
// menu's "Copy As Unicode" and "Paste As <font>".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "app/convert/conversion.h"
#include "app/convert/sample_chart.h"
#include "app/convert_text/convert_text_screen.h"
#include "app/shell/tray_menu.h"
#include "tests/app/viewer/viewer_fixture.h"

namespace kestrova::convert_text {
namespace {

using platform::HeadlessWindow;

// The sentence is both the Unicode the window should show and, through the sample chart, the codes
// typed or stored in the font.
const std::string kSentence = "வணக்கம், தமிழ் இனிது!";

std::string SentenceCodes() {
  // The result holds one char per font code, in the order the sample chart lays them out.
  return convert::ToLegacy(convert::SampleFontChart(), CodePointsOfUtf8(kSentence));
}

// The codes as a Unicode program holds legacy text: each byte's Latin-1
// character (the headless code page).
std::string Latin1Utf8(const std::string& codes) {
  std::u32string chars;
  // The unsigned cast keeps bytes 128 to 255 from turning negative; each byte becomes the code
  // point of equal value, which is its Latin-1 character.
  for (char c : codes) chars.push_back(static_cast<unsigned char>(c));
  return Utf8Of(chars);
}

class ConvertTextTest : public viewer::testing::ViewerTest {
 protected:
  // The default name is set in the constructor so that it is already in place when Start runs.
  ConvertTextTest() { defaultName = "Tamil Demo"; }

  // The program with the default layout "Tamil Demo" in the sample font.
  void StartWithTamilDefault() {
    Start();
    // The layout uses the sample font, so a converter opened from it starts with that font as the
    // From side.
    AddLayout({"Tamil Demo", std::string(convert::kSampleFontName), viewer::testing::LetterTables()});
  }

  ConvertTextForm& Form() {
    // This is a non-fatal check because a fatal gtest assertion can only be used in a function
    // that returns void.
    EXPECT_NE(program->ConvertText().Form(), nullptr);
    return *program->ConvertText().Form();
  }
  // The window is looked up by caption on each call, so this gives null once the window is closed.
  HeadlessWindow* Window() { return headless.FindByCaption(kConvertTextCaption); }

  // Brings the main window back through the icon and clicks "&Convert Text".
  void ClickConvertTextRow() { ClickMainMenuRow(shell::kRowConvertText); }

  void Click(const Control* c) {
    ASSERT_NE(c, nullptr);
    ASSERT_NE(Window(), nullptr);
    // The click lands on the control's centre, rounded to a whole pixel: a control at left 10 with
    // width 25 is clicked at x 22.5, and lround gives 23.
    Window()->InjectClick(static_cast<int>(std::lround(c->left + c->width / 2)),
                          static_cast<int>(std::lround(c->top + c->height / 2)));
  }
  void ClickButton(std::int16_t button) { Click(Form().Command1.Get(button)); }
  void TypeCodes(const std::string& codes) {
    // Each byte goes in as one key press; the unsigned cast keeps codes above 127 from being sent
    // as negative keys.
    for (char c : codes) Window()->InjectKeyPress(static_cast<unsigned char>(c));
  }
  // Index kToIndex of RTF1 is the result box, and kFromIndex is the text being converted.
  std::string ResultShown() { return Form().RTF1.Get(kToIndex)->text; }
  std::string MarksLine() { return Form().Label1.Get(5)->caption; }
};

TEST_F(ConvertTextTest, TheMainMenuRowOpensItFromTheDefaultLayoutsFontToUnicode) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  EXPECT_EQ(Form().From().Name(), convert::kSampleFontName);
  EXPECT_EQ(Form().To().Name(), kUnicodeSide);
  EXPECT_EQ(Form().Text1.Get(kFromIndex)->text, convert::kSampleFontName);
  // Focus starts in the From text, so keys injected next go straight into the source.
  EXPECT_TRUE(Form().HasFocus(Form().RTF1, kFromIndex));
  // Opening it again keeps the one window and what it holds.
  TypeCodes("N");
  // The source still holds exactly the one typed code after the second click, so the second click
  // neither cleared the text nor built a new form.
  ClickConvertTextRow();
  EXPECT_EQ(Form().Source().size(), 1u);
}

TEST_F(ConvertTextTest, TypedCodesConvertAsTheyComeAndCopyPutsUnicodeOnTheClipboard) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  TypeCodes(SentenceCodes());
  // The result is converted on each key, so after the last code it already equals the whole
  // sentence.
  EXPECT_EQ(ResultShown(), kSentence);
  EXPECT_TRUE(Form().RTF1.Get(kToIndex)->utf8Text);
  EXPECT_EQ(MarksLine(), "Every Character Converted.");
  ClickButton(kButtonCopy);
  EXPECT_EQ(headless.clipboardText, kSentence);
  // Copying from the Unicode side puts no code-page bytes on the clipboard, only UTF-8.
  EXPECT_EQ(headless.clipboardCodePageBytes, "");
  // Back in the text (Copy took the focus), Backspace takes the last character back.
  Click(Form().RTF1.Get(kFromIndex));
  Window()->InjectKeyPress(platform::kVkBack);
  // The sentence ends in "!", a single UTF-8 byte, so dropping one byte here drops exactly one
  // character.
  EXPECT_EQ(ResultShown(), kSentence.substr(0, kSentence.size() - 1));
}

TEST_F(ConvertTextTest, SwapTurnsTheResultIntoTheTextAndCopyGivesTheFontsCodesBack) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  TypeCodes(SentenceCodes());
  ClickButton(kButtonSwap);
  EXPECT_EQ(Form().From().Name(), kUnicodeSide);
  EXPECT_EQ(Form().To().Name(), convert::kSampleFontName);
  // After the swap the former result becomes the source, and converting it back gives the same
  // codes that were typed.
  EXPECT_EQ(ResultShown(), SentenceCodes());
  EXPECT_EQ(Form().RTF1.Get(kToIndex)->font.name, convert::kSampleFontName);
  ClickButton(kButtonCopy);
  // Copying from the font side sets both forms: the raw codes as code-page bytes and, as text,
  // their Latin-1 characters.
  EXPECT_EQ(headless.clipboardCodePageBytes, SentenceCodes());
  EXPECT_EQ(headless.clipboardText, Latin1Utf8(SentenceCodes()));
}

TEST_F(ConvertTextTest, PastedUnicodeBecomesCodesAndUnknownCharactersAreMarked) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  // The "From" field with the keyboard: Alt+F, then Home picks Unicode.
  Window()->InjectKeyDown('F', platform::kAltMask);
  Window()->InjectKeyDown(platform::kVkHome);
  // Moving down and then pressing Home again still leaves Unicode chosen, so the check does not
  // depend on the row the list opened on.
  Window()->InjectKeyDown(platform::kVkDown);
  Window()->InjectKeyDown(platform::kVkHome);
  EXPECT_EQ(Form().From().Name(), kUnicodeSide);
  Click(Form().Label2.Get(kSideListRows + 2));  // the "To" list's second row: the sample font
  EXPECT_EQ(Form().To().Name(), convert::kSampleFontName);
  // Spaces pass through as they do in the sentence; the Latin x has no code in the sample chart,
  // so it becomes "?" and counts one mark.
  headless.clipboardText = kSentence + " x";
  ClickButton(kButtonPaste);
  EXPECT_EQ(ResultShown(), SentenceCodes() + " ?");
  EXPECT_EQ(MarksLine(), "1 Marked As ?: No Character For Them In The Target.");
  // Resetting the clipboard leaves it with no text at all, which is not the same as empty text.
  headless.clipboardText.reset();
  // One message box is expected; it is answered and its text is recorded in messages.
  AnswerMessages(1);
  ClickButton(kButtonPaste);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The Clipboard Holds No Text.");
}

TEST_F(ConvertTextTest, OpenAsksAboutAFileWithoutAMarkAndSaveWritesTheResultWhole) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  const auto in = folder / "old.txt";
  // The file holds the raw font codes with no byte order mark, so the program has to ask how to
  // read it.
  std::ofstream(in, std::ios::binary) << SentenceCodes();
  headless.fileDialogAnswers.push_back(in);
  // "No": the file is the code page's text, the font's codes.
  headless.PushModalDriver([](HeadlessWindow& w) { w.InjectKey(platform::kVkEscape); });
  ClickButton(kButtonOpen);
  // Answering "No" reads the bytes as the font's codes, so the converted result is the Unicode
  // sentence.
  EXPECT_EQ(ResultShown(), kSentence);
  const auto out = folder / "new.txt";
  headless.fileDialogAnswers.push_back(out);
  ClickButton(kButtonSave);
  ASSERT_FALSE(headless.fileDialogRequests.empty());
  // The suggested name comes from the opened file: old.txt is offered as old.unicode.txt.
  EXPECT_EQ(headless.fileDialogRequests.back().request.suggestedName, "old.unicode.txt");
  std::ifstream saved(out, std::ios::binary);
  // The saved result starts with the UTF-8 byte order mark, followed by the sentence.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "\xEF\xBB\xBF" + kSentence);
  // The save leaves no file ending in .partial next to the output.
  EXPECT_FALSE(std::filesystem::exists(folder / "new.txt.partial"));
}

TEST_F(ConvertTextTest, AFileThatIsNotTextIsRefusedAndTheTextStays) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  TypeCodes("N");
  const auto in = folder / "binary.dat";
  // The length argument keeps the embedded zero bytes; built from the literal alone, the string
  // would end at the first zero.
  std::ofstream(in, std::ios::binary) << std::string("MZ\0\0", 4);
  headless.fileDialogAnswers.push_back(in);
  AnswerMessages(1);
  ClickButton(kButtonOpen);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "The File Is Not A Text File: It Holds A Zero Byte. Nothing Was Opened.");
  // The refused file left the source as the single typed N.
  EXPECT_EQ(Form().Source(), SideText{U'N'});
}

TEST_F(ConvertTextTest, OnASmallWorkAreaEveryControlStaysInsideTheWindow) {
  // The work area is set before Start so that the window is laid out for 640 by 400.
  headless.SetWorkArea({0, 0, 640, 400});
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  const platform::PixelSize client = Form().ClientSize();
  for (ControlArray* array : Form().Arrays()) {
    for (std::int16_t i : array->Indices()) {
      const Control* c = array->Get(i);
      // Index 0 and hidden controls are left out of the check.
      if (i == 0 || !c->visible) continue;
      // The half-pixel tolerance allows for fractional positions that round to the window's last
      // pixel.
      EXPECT_LE(c->left + c->width, client.width + 0.5f) << array->Name() << i;
      EXPECT_LE(c->top + c->height, client.height + 0.5f) << array->Name() << i;
    }
  }
}

TEST_F(ConvertTextTest, EscapeAndTheCloseBoxCloseTheWindow) {
  StartWithTamilDefault();
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  Window()->InjectKey(platform::kVkEscape);
  EXPECT_FALSE(program->ConvertText().IsShown());
  ClickConvertTextRow();
  ASSERT_NE(Window(), nullptr);
  Window()->InjectClose();
  EXPECT_FALSE(program->ConvertText().IsShown());
}

// The rows of the icon menu as shown.
std::vector<std::string> TrayTexts(shell::ShellContext& shell) {
  std::vector<std::string> texts;
  // The menu is rebuilt from the shell's current state on each call, so changes to the store show
  // up in the rows.
  for (const platform::TrayMenuItem& item : shell::BuildTrayMenu(shell).items) texts.push_back(item.text);
  return texts;
}

TEST_F(ConvertTextTest, TheIconMenuOffersTheClipboardRowsOnlyForAFontWithAChart) {
  StartWithTamilDefault();
  const auto texts = TrayTexts(Shell());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Copy As &Unicode"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "&Paste As Kestrova Tamil"), texts.end());
  AddLayout({"Symbol Demo", "Symbol", viewer::testing::LetterTables()});
  // Switching the default layout to one whose font has no chart must remove the clipboard rows
  // from a freshly built menu.
  Shell().store.defaultLayoutName = "Symbol Demo";
  const auto without = TrayTexts(Shell());
  EXPECT_EQ(std::find(without.begin(), without.end(), "Copy As &Unicode"), without.end());
}

TEST_F(ConvertTextTest, CopyAsUnicodeTurnsTheFontsTextOnTheClipboardIntoUnicode) {
  StartWithTamilDefault();
  headless.clipboardText = Latin1Utf8(SentenceCodes());
  // The command runs against a freshly built menu, as a click on the icon menu would.
  shell::RunTrayMenuCommand(Shell(), shell::BuildTrayMenu(Shell()), shell::kTrayCopyAsUnicode);
  EXPECT_EQ(headless.clipboardText, kSentence);
  // Copy As Unicode only rewrites the clipboard and sends no keys to any program.
  EXPECT_TRUE(headless.sentKeys.empty());
}

TEST_F(ConvertTextTest, PasteAsTheFontConvertsAndPastesIntoTheProgramInFront) {
  StartWithTamilDefault();
  headless.clipboardText = kSentence;
  shell::RunTrayMenuCommand(Shell(), shell::BuildTrayMenu(Shell()), shell::kTrayPasteAsFont);
  EXPECT_EQ(headless.clipboardCodePageBytes, SentenceCodes());
  EXPECT_EQ(headless.clipboardText, Latin1Utf8(SentenceCodes()));
  // The program in front gets the focus back once before the paste keys are sent.
  EXPECT_EQ(headless.foregroundReturns, 1);
  // Each pair is a key and whether it is released: Shift down, Insert down, Insert up, Shift up.
  const std::vector<std::pair<int, bool>> shiftInsert = {
      {platform::kVkShift, false}, {platform::kVkInsert, false}, {platform::kVkInsert, true}, {platform::kVkShift, true}};
  EXPECT_EQ(headless.sentKeys, shiftInsert);
}

TEST_F(ConvertTextTest, AClipboardWithoutTextOrThatCannotBeWrittenIsToldAndKept) {
  StartWithTamilDefault();
  // Two messages are expected, one from each command below.
  AnswerMessages(2);
  shell::RunTrayMenuCommand(Shell(), shell::BuildTrayMenu(Shell()), shell::kTrayCopyAsUnicode);
  headless.clipboardText = kSentence;
  // With writes refused, the paste command must not send keys, since the clipboard still holds the
  // Unicode text.
  headless.clipboardWritable = false;
  shell::RunTrayMenuCommand(Shell(), shell::BuildTrayMenu(Shell()), shell::kTrayPasteAsFont);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "The Clipboard Holds No Text To Convert.");
  EXPECT_EQ(messages[1], "The Clipboard Could Not Be Written; It Holds What It Held.");
  // The clipboard still holds the text it held before the failed write.
  EXPECT_EQ(headless.clipboardText, kSentence);
  EXPECT_TRUE(headless.sentKeys.empty());
}

}  // namespace
}  // namespace kestrova::convert_text
