// The common save and open dialogs (GetSaveFileNameW, GetOpenFileNameW).
#pragma once

#include "platform/file_dialogs.h"

namespace kestrova::platform::win32 {

class Win32FileDialogs final : public FileDialogs {
 public:
  std::optional<std::filesystem::path> AskSavePath(const FileDialogRequest& request) override;
  std::optional<std::filesystem::path> AskOpenPath(const FileDialogRequest& request) override;
};

}  // namespace kestrova::platform::win32
