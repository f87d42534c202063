#include "app/shell/layout_announcement.h"

#include "shared/layout_changed_message.h"

namespace kestrova::shell {

// Called by the layout editor's SetDefaultLayout (app/editor/layout_actions.cc)
// once it has rewritten RVX.KBL. Posting waits for no program, so a program
// that has stopped reading its messages cannot hold the editor up.
void AnnounceNewDefaultLayout(ShellContext& shell) {
  (void)shell.Platform().messages.BroadcastRegistered(kDefaultLayoutChangedMessage);
}

}  // namespace kestrova::shell
