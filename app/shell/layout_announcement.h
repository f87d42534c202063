// Telling the programs that are already running that RVX.KBL holds a new
// default layout, and what the user is told about how far it reached.
#pragma once

#include <optional>
#include <string>

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// How far the announcement of a new default reached.
enum class LayoutReach {
  // The broadcast failed: running programs keep their layout until restarted.
  kNotDelivered,
  // Delivered; the 64-bit programs read the new layout at their next key, but
  // no hook library of the 32-bit side runs, so 32-bit programs are not reached.
  kDelivered64BitOnly,
  // Delivered, and the 32-bit side runs too: every running program is reached.
  kDeliveredToAll,
};

// Posts the layout-changed message (shared/layout_changed_message.h) to every
// top-level window. The hook library in each running program then reads
// RVX.KBL again at that program's next key-down, so a new default reaches it
// without a restart. Call it after RVX.KBL has been rewritten. Says how far
// the message reached; a failed post is not retried.
[[nodiscard]] LayoutReach AnnounceNewDefaultLayout(ShellContext& shell);

// How far an announcement reached, judged again once the 32-bit side's start
// has been answered: a host that started after the announcement read the
// new RVX.KBL as it started, so its 32-bit programs have the new layout too.
LayoutReach ReachOnceKnown(ShellContext& shell, LayoutReach announced);

// The notice after a layout was made the default: "Successfully Set." and,
// when RVX.KBL was written (`reach` has a value), what the running programs
// now do. The layout is said to be active only where the announcement was
// delivered, and the programs it does not reach are named.
std::string SetDefaultNotice(std::optional<LayoutReach> reach);

}  // namespace kestrova::shell
