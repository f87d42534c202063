// Telling the programs that are already running that RVX.KBL holds a new
// default layout.
#pragma once

#include "app/shell/shell_context.h"

namespace kestrova::shell {

// Posts the layout-changed message (shared/layout_changed_message.h) to every
// top-level window. The hook library in each running program then reads
// RVX.KBL again at that program's next key-down, so a new default reaches it
// without a restart. Call it after RVX.KBL has been rewritten. A failed post
// is skipped silently: the programs keep the layout they have until they
// restart.
void AnnounceNewDefaultLayout(ShellContext& shell);

}  // namespace kestrova::shell
