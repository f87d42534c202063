// The icon menu's two clipboard conversions, in the default layout's font:
// "Copy As Unicode" turns the clipboard's text typed in that font into
// Unicode, and "Paste As <font>" turns Unicode text on the clipboard into
// the font's codes and pastes it into the program the user works in.
#pragma once

#include <string>

#include "app/shell/shell_context.h"

namespace kestrova::convert_text {

// The default layout's font when it has a chart ("" when no default is set,
// its record is missing, or its font has no chart).
std::string DefaultFontWithChart(shell::ShellContext& shell);

// The clipboard's text read as the font's text (the code page's characters
// of its codes) and put back as Unicode. A balloon tells what was done; a
// clipboard without text, or one that cannot be written, gets a message.
void CopyClipboardAsUnicode(shell::ShellContext& shell);

// The clipboard's Unicode text put back as the font's codes (and the code
// page's characters of them), then pasted with Shift+Insert into the window
// that was in front when the icon's menu opened (a key a layout never
// assigns, so the typing engine leaves it alone).
void PasteClipboardAsFont(shell::ShellContext& shell);

}  // namespace kestrova::convert_text
