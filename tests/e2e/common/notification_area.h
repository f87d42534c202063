// What a user sees of a program's notification icon in the taskbar of a Wine
// desktop: the tip shown when the pointer rests on the icon (read from the
// tooltip window the taskbar shows) and where the icon is drawn (which icon
// it is, the script reads from the screen: icon_on_screen.sh; a Wine
// process's read of the screen does not show other processes' windows).
// The notification area has no accessible children under Wine (docs/ui.md, "Accessibility under Wine").
#pragma once

#include <windows.h>

#include <string>

namespace kestrova::e2e {

// Rests the pointer on the rightmost notification icon until the taskbar
// shows its tooltip, and reads the tip; false when none showed within
// `seconds` (no taskbar, no icon).
bool ReadIconTip(int seconds, std::string& tip);

}  // namespace kestrova::e2e
