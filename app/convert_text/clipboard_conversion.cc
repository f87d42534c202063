// Clipboard conversions from the icon menu.
#include "app/convert_text/clipboard_conversion.h"

#include <optional>

#include "app/convert_text/text_sides.h"
#include "app/store/layout_database.h"
#include "app/store/recordset.h"
#include "app/ui/dialogs/message_box.h"
#include "platform/platform_types.h"

namespace kestrova::convert_text {

namespace {

constexpr char kNoTextMessage[] = "The Clipboard Holds No Text To Convert.";
constexpr char kNotWrittenMessage[] = "The Clipboard Could Not Be Written; It Holds What It Held.";

// The default layout's font as stored; "" when there is none.
std::string DefaultLayoutFont(shell::ShellContext& shell) {
  // A missing database or a name that is empty or all spaces gives "", so no lookup is tried.
  const std::string& name = shell.store.defaultLayoutName;
  if (!shell.store.database || name.find_first_not_of(' ') == std::string::npos) return {};
  auto records = store::Recordset::Open(*shell.store.database, store::kSelectKblByName);
  if (!records) return {};
  std::string font;
  // The font is read only when the search returns 1; any other result leaves the font "".
  if (store::FindFirstMatch(*records, "NAME", store::FieldValue(name)) == 1) {
    font = store::SafeText(store::ReadFieldValue(*records, "FONTNAME"));
  }
  // The recordset is closed whether or not a match was found.
  records->Close();
  return font;
}

std::optional<TextSide> DefaultFontSide(shell::ShellContext& shell) {
  const std::string font = DefaultLayoutFont(shell);
  // No default font means no side; the side lookup is never asked about "".
  if (font.empty()) return std::nullopt;
  return SideNamed(shell.store, font);
}

void Balloon(shell::ShellContext& shell, const std::string& text) {
  // Without a main window or a tray icon number, the balloon is skipped silently.
  if (shell.mainWindow == nullptr || shell.trayIcon.iconNumber == 0) return;
  platform::TrayIconData data;
  data.owner = shell.mainWindow;
  data.id = 1;
  (void)shell.Platform().tray.ShowBalloon(data, shell::kApplicationTitle, text);
}

// " (3 Marked)" when the conversion marked something, else "".
std::string MarksNote(std::uint64_t marks) {
  // For example, 3 marks give " (3 Marked)" and 0 gives "".
  return marks == 0 ? std::string() : " (" + std::to_string(marks) + " Marked)";
}

// The clipboard's text as code points; none (after telling the user) when
// it holds none.
std::optional<std::u32string> ClipboardCodePoints(shell::ShellContext& shell) {
  const std::optional<std::string> text = shell.Platform().clipboard.ReadText();
  // An unreadable or empty clipboard gets the message; both callers then stop.
  if (!text || text->empty()) {
    ShowSystemMessage(shell.ui, kNoTextMessage);
    return std::nullopt;
  }
  return CodePointsOfUtf8(*text);
}

}  // namespace

std::string DefaultFontWithChart(shell::ShellContext& shell) {
  const std::optional<TextSide> side = DefaultFontSide(shell);
  return side ? side->font : std::string();
}

void CopyClipboardAsUnicode(shell::ShellContext& shell) {
  const std::optional<TextSide> font = DefaultFontSide(shell);
  // Without a default font side, this returns without any message, before the clipboard is read.
  if (!font) return;
  const std::optional<std::u32string> text = ClipboardCodePoints(shell);
  if (!text) return;
  const CodePageTable codePage = shell.Platform().clipboard.CodePageCharacters();
  // The code points are first read as the font's text through the clipboard's code page, then
  // converted from the font side to the default-constructed side.
  const Converted unicode = ConvertBetween(*font, TextSide{}, SideTextOfUnicode(*font, *text, codePage));
  // Only UTF-8 is written, with no code-page bytes; on failure the balloon is skipped.
  if (!shell.Platform().clipboard.WriteText(Utf8Of(unicode.text), {})) {
    ShowSystemMessage(shell.ui, kNotWrittenMessage);
    return;
  }
  // After a successful write, the balloon is shown even when nothing was marked.
  Balloon(shell, "Copied As Unicode From " + font->font + MarksNote(unicode.marks));
}

void PasteClipboardAsFont(shell::ShellContext& shell) {
  const std::optional<TextSide> font = DefaultFontSide(shell);
  if (!font) return;
  const std::optional<std::u32string> text = ClipboardCodePoints(shell);
  if (!text) return;
  platform::Platform& os = shell.Platform();
  const Converted codes = ConvertBetween(TextSide{}, *font, *text);
  // The converted codes are written both as UTF-8 and as the code page's bytes.
  const ClipboardText out = ClipboardTextOf(*font, codes.text, os.clipboard.CodePageCharacters());
  if (!os.clipboard.WriteText(out.utf8, out.codePageBytes)) {
    ShowSystemMessage(shell.ui, kNotWrittenMessage);
    return;
  }
  // Here the balloon appears only when something was marked.
  if (codes.marks != 0) Balloon(shell, "Pasted As " + font->font + MarksNote(codes.marks));
  // When the earlier window cannot be brought back to the front, no keys are sent.
  if (!os.tray.ReturnForeground()) return;  // the text waits on the clipboard
  (void)os.input.SendKeys({{platform::kVkShift, false}, {platform::kVkInsert, false},
                           {platform::kVkInsert, true}, {platform::kVkShift, true}});
}

}  // namespace kestrova::convert_text
