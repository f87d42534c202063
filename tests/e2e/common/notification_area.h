// What a user sees of a program's notification icon in the taskbar of a Wine
// desktop: the tip shown when the pointer rests on the icon (read from the
// tooltip window the taskbar shows), and which of the program's icons is
// drawn there (read from the screen). The notification area has no
// accessible children under Wine (docs/ui.md, "Accessibility under Wine").
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrova::e2e {

// Rests the pointer on the rightmost notification icon until the taskbar
// shows its tooltip, and reads the tip; false when none showed within
// `seconds` (no taskbar, no icon).
bool ReadIconTip(int seconds, std::string& tip);

// Which of the icons `ids` of the program file `exePath` the rightmost
// notification icon shows: the id whose picture, drawn on the taskbar's
// colour, is nearest to the screen's pixels; 0 when there is no taskbar or
// none could be read.
int ShownIconId(const std::string& exePath, const std::vector<int>& ids);

// The full path of the program file of the process owning `window`.
std::string ProgramPathOf(HWND window);

}  // namespace kestrova::e2e
