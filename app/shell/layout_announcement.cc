#include "app/shell/layout_announcement.h"

#include "shared/layout_changed_message.h"

namespace kestrova::shell {

namespace {

constexpr char kMsgSet[] = "Successfully Set.";
constexpr char kMsgActiveEverywhere[] =
    "Successfully Set.\rThe Layout Is Active Now In Your Running Applications.";
constexpr char kMsgActive64BitOnly[] =
    "Successfully Set.\rThe Layout Is Active Now In Your Running 64-Bit Applications.\r"
    "It Does Not Reach 32-Bit Applications.";
constexpr char kMsgRestartApplications[] =
    "Successfully Set.\rRestart Your Applications Currently You Are Working In";

}  // namespace

// Called by the layout editor's SetDefaultLayout (app/editor/layout_actions.cc)
// once it has rewritten RVX.KBL. Posting waits for no program, so a program
// that has stopped reading its messages cannot hold the editor up.
LayoutReach AnnounceNewDefaultLayout(ShellContext& shell) {
  if (!shell.Platform().messages.BroadcastRegistered(kDefaultLayoutChangedMessage)) {
    return LayoutReach::kNotDelivered;
  }
  return shell.services.ThirtyTwoBitSideRunning() ? LayoutReach::kDeliveredToAll
                                                  : LayoutReach::kDelivered64BitOnly;
}

LayoutReach ReachOnceKnown(ShellContext& shell, LayoutReach announced) {
  if (announced == LayoutReach::kDelivered64BitOnly && shell.services.ThirtyTwoBitSideRunning()) {
    return LayoutReach::kDeliveredToAll;
  }
  return announced;
}

// Without a written RVX.KBL the compiler has given its own message already.
std::string SetDefaultNotice(std::optional<LayoutReach> reach) {
  if (!reach) return kMsgSet;
  switch (*reach) {
    case LayoutReach::kDeliveredToAll:
      return kMsgActiveEverywhere;
    case LayoutReach::kDelivered64BitOnly:
      return kMsgActive64BitOnly;
    case LayoutReach::kNotDelivered:
      break;
  }
  return kMsgRestartApplications;
}

}  // namespace kestrova::shell
