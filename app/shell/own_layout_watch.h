// One user signed in twice (a remote session beside the console, fast user
// switching into the same account) runs a copy of the program in each
// session. A new default made in one session rewrites the user's own RVX.KBL,
// but its announcement reaches only that session's programs. So every copy
// watches the compiled layout file its hook library reads and, when the
// layout in it changes, tells the programs of its own session and shows the
// user's default as it now is.
#pragma once

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// How often the file is looked at: a new default made in another session
// reaches this session's programs within this time.
inline constexpr int kOwnLayoutWatchMs = 2000;

// Notes the layout the file holds now and starts looking at it every
// kOwnLayoutWatchMs (no timer without a main window).
void StartWatchingOwnLayoutFile(ShellContext& shell);

// Stops looking (at the program's end).
void StopWatchingOwnLayoutFile(ShellContext& shell);

// One look: when the layout in the file differs from the one last seen (its
// marker byte aside), the user's default is read again, the programs of this
// session are told, and the caption and tip name the default. A file that
// cannot be read changes nothing. True when a change was found.
bool CheckOwnLayoutFile(ShellContext& shell);

}  // namespace kestrova::shell
