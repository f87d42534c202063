#include "app/shell/own_layout_watch.h"

#include "app/shell/layout_announcement.h"
#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "platform/user_settings.h"
#include "shared/compiled_layout_format.h"

namespace kestrova::shell {
namespace {

// The file the hook library reads for this user: their own once it exists,
// else the machine's.
std::filesystem::path FileTheHookReads(ShellContext& shell) {
  const auto& store = shell.store;
  if (!store.userLayoutDirectory.empty()) {
    const auto own = store.userLayoutDirectory / kCompiledLayoutFileName;
    if (shell.store.Files().ReadAll(own)) return own;
  }
  return store.windowsDirectory / kCompiledLayoutFileName;
}

// The layout the file holds (past the marker byte, which every engine load
// rewrites); none when it cannot be read whole.
std::optional<std::string> LayoutInFile(ShellContext& shell) {
  auto bytes = shell.store.Files().ReadAll(FileTheHookReads(shell));
  if (!bytes || bytes->size() < kCompiledLayoutFullSize) return std::nullopt;
  return bytes->substr(kMarkerOffset + 1);
}

}  // namespace

void StartWatchingOwnLayoutFile(ShellContext& shell) {
  shell.watchedLayout = LayoutInFile(shell).value_or("");
  if (shell.mainWindow == nullptr || shell.ownLayoutWatchTimer != 0) return;
  shell.ownLayoutWatchTimer =
      shell.Platform().windowing.StartTimer(kOwnLayoutWatchMs, [&shell] { (void)CheckOwnLayoutFile(shell); });
}

void StopWatchingOwnLayoutFile(ShellContext& shell) {
  if (shell.ownLayoutWatchTimer == 0) return;
  shell.Platform().windowing.StopTimer(shell.ownLayoutWatchTimer);
  shell.ownLayoutWatchTimer = 0;
}

bool CheckOwnLayoutFile(ShellContext& shell) {
  // While a box asks its question nothing else acts; the next look finds
  // the change still there.
  if (shell.ui.BoxOpen()) return false;
  const auto now = LayoutInFile(shell);
  if (!now || *now == shell.watchedLayout) return false;
  shell.watchedLayout = *now;
  if (const auto name = UserSettingText(shell, platform::kUserDefaultLayout)) {
    shell.store.defaultLayoutName = *name;
  }
  if (shell.libraryHandle != 0) (void)AnnounceNewDefaultLayout(shell);
  DefaultLayoutChanged(shell);
  return true;
}

}  // namespace kestrova::shell
