// A new default layout chosen from the notification icon's menu.
#include "app/shell/default_layout.h"


#include "app/shell/layout_announcement.h"
#include "app/shell/typing_engine.h"
#include "app/shell/user_settings.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "app/store/system_settings.h"
#include "app/ui/dialogs/message_box.h"

namespace kestrova::shell {

namespace {

constexpr char kMsgNotSet[] = "Could Not Set Default.";

// Every stored layout name, in the order of their names.
std::vector<std::string> StoredLayoutNames(ShellContext& shell) {
  std::vector<std::string> names;
  if (!shell.store.database) return names;
  auto records = store::Recordset::Open(*shell.store.database, store::kSelectKblByName);
  if (!records) return names;
  for (bool more = records->MoveFirst(); more && !records->Eof(); more = records->MoveNext()) {
    std::string name = store::SafeText(store::ReadFieldValue(*records, "NAME"));
    if (TrimmedLength(name) > 0) names.push_back(std::move(name));
  }
  records->Close();
  return names;
}

// Moves the stored names that `wanted` names (compared as the editor compares
// them) to `ordered`, in the order of `wanted`.
void TakeInOrder(const std::vector<std::string>& wanted, std::vector<std::string>& stored,
                 std::vector<std::string>& ordered) {
  for (const std::string& name : wanted) {
    const std::string key = UpperTrim(name);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
      if (UpperTrim(*it) != key) continue;
      ordered.push_back(*it);
      stored.erase(it);
      break;
    }
  }
}

// The record of layout `name` in an open KBL recordset; null when gone.
std::unique_ptr<store::Recordset> StoredLayoutRecord(ShellContext& shell, const std::string& name) {
  if (!shell.store.database) return nullptr;
  auto records = store::Recordset::Open(*shell.store.database, store::kSelectKblByName);
  if (!records || store::FindFirstMatch(*records, "NAME", store::FieldValue(name)) != 1) {
    return nullptr;
  }
  return records;
}

// RVX.KBL from the record, with the record's own link key; the editor's
// link key is left as it was. True when the file was written.
bool CompileLayoutRecord(ShellContext& shell, store::Recordset& record) {
  const std::uint8_t editorsLinkKey = shell.store.LinkKeyCode;
  shell.store.LinkKeyCode =
      static_cast<std::uint8_t>(store::SafeLong(store::ReadFieldValue(record, "LINKKEY")) & 0xFF);
  const bool written = store::WriteCompiledLayout(shell.store, store::kCompileFull, &record) == 1;
  shell.store.LinkKeyCode = editorsLinkKey;
  return written;
}

// A balloon from the icon naming the new default, where the system offers one.
void TellNewDefault(ShellContext& shell) {
  if (shell.mainWindow == nullptr || shell.trayIcon.iconNumber == 0) return;
  platform::TrayIconData data;
  data.owner = shell.mainWindow;
  data.id = 1;
  (void)shell.Platform().tray.ShowBalloon(data, kApplicationTitle,
                                          "Default Keyboard - " + shell.store.defaultLayoutName);
}

}  // namespace

bool RefreshDefaultLayoutFile(ShellContext& shell) {
  // The machine file is the setup's: a user with no file of their own keeps
  // typing it until their first Set Default.
  if (!store::HasOwnCompiledLayout(shell.store)) return false;
  auto record = StoredLayoutRecord(shell, shell.store.defaultLayoutName);
  if (!record) return false;
  const std::uint8_t editorsLinkKey = shell.store.LinkKeyCode;
  shell.store.LinkKeyCode =
      static_cast<std::uint8_t>(store::SafeLong(store::ReadFieldValue(*record, "LINKKEY")) & 0xFF);
  const bool current = store::CompiledLayoutIsCurrent(shell.store, *record);
  shell.store.LinkKeyCode = editorsLinkKey;
  if (current) return false;
  (void)CompileLayoutRecord(shell, *record);  // a failed write is told there
  return true;
}

std::vector<std::string> LayoutsMostRecentFirst(ShellContext& shell) {
  std::vector<std::string> stored = StoredLayoutNames(shell);
  std::vector<std::string> ordered;
  std::vector<std::string> wanted{shell.store.defaultLayoutName};
  const auto recent = UserSettingText(shell, platform::kUserRecentLayouts);
  if (recent) {
    for (std::string& name : store::SplitRecentLayouts(*recent)) wanted.push_back(std::move(name));
  }
  TakeInOrder(wanted, stored, ordered);
  ordered.insert(ordered.end(), stored.begin(), stored.end());
  return ordered;
}

void NoteRecentLayout(ShellContext& shell, const std::string& name) {
  const auto recent = UserSettingText(shell, platform::kUserRecentLayouts);
  const std::string joined = store::JoinRecentLayouts(
      store::SplitRecentLayouts(recent.value_or("")), name, kMenuLayoutCount);
  (void)StoreUserSetting(shell, platform::kUserRecentLayouts, joined);
}

bool MakeLayoutDefault(ShellContext& shell, const std::string& name) {
  auto record = StoredLayoutRecord(shell, name);
  if (!record) {
    ShowSystemMessage(shell.ui, std::string("Record Not Found!\r") + kMsgNotSet);
    return false;
  }
  if (!StoreUserSetting(shell, platform::kUserDefaultLayout, name)) {
    ShowSystemMessage(shell.ui, std::string(kMsgSettingsNotWritten) + "\r" + kMsgNotSet);
    return false;
  }
  shell.store.defaultLayoutName = name;
  // When RVX.KBL could not be written the compiler has said so already.
  if (CompileLayoutRecord(shell, *record)) (void)AnnounceNewDefaultLayout(shell);
  record->Close();
  NoteRecentLayout(shell, name);
  DefaultLayoutChanged(shell);
  TellNewDefault(shell);
  return true;
}

}  // namespace kestrova::shell
