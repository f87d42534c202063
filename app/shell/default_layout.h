// Making a stored layout the default from outside the layout editor (the
// notification icon's menu), with the same effect as the editor's
// "Set Default": the user's default, RVX.KBL compiled in full, the running programs
// told, the caption and tip naming the layout. Also the list of layouts most
// recently made default, which the icon's menu shows first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// How many layouts the icon's menu lists at most (a screenful of menu rows);
// the list of recent layouts keeps as many names.
inline constexpr std::size_t kMenuLayoutCount = 10;

// The stored layout names, the most recently used first: the default, then
// the layouts made default before it (newest first), then the others by
// name. Empty when the database is closed or holds no layout.
std::vector<std::string> LayoutsMostRecentFirst(ShellContext& shell);

// Compiles the default layout again, in full, into the user's own compiled
// layout file when that file no longer holds it as stored (another user's
// copy altered the shared layout since). A user with no file of their own
// reads the machine file, which is the setup's, and is left as they are. True when it compiled (a failed write is
// told); false when the file was current or the layout is not stored.
bool RefreshDefaultLayoutFile(ShellContext& shell);

// Notes `name` as the layout the user made default last (the user's own
// recent list; SYSTEM's RECENTKBL only starts a new user's). A failed write
// is skipped: only the menu's order depends on it.
void NoteRecentLayout(ShellContext& shell, const std::string& name);

// Makes the stored layout `name` the user's default without asking and
// without a window: the user's own default setting, RVX.KBL compiled in full with the layout's
// own link key, the layout-changed broadcast, the caption and the icon's tip,
// and a balloon naming it. A layout that is gone or settings that cannot be
// written are told in a system message and change nothing; the compiler shows
// its own messages and the default stays set in the database, as in the
// editor. True when the default was written.
bool MakeLayoutDefault(ShellContext& shell, const std::string& name);

}  // namespace kestrova::shell
