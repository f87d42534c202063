// Laying the program's screens out anew when the screen changes under them:
// the taskbar moves, grows or hides (the work area changes), the resolution
// changes, or the main window's monitor changes scale.
#pragma once

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// Measures the screen again and, when the screen area or the scale changed,
// builds the main menu, the open editor and the shown viewer again inside
// the new area (each keeping what it shows). Before the first activation,
// after shutdown or with nothing changed it does nothing.
void RelayoutScreens(ShellContext& shell);

}  // namespace kestrova::shell
