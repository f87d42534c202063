// The system's standard dialogs for choosing a file to save or to open.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kestrova::platform {

class Window;

// What a file dialog asks for. Texts are UTF-8.
struct FileDialogRequest {
  std::string title;          // the dialog's caption
  std::string fileTypeName;   // shown in the type list, e.g. "Kestrova layout"
  std::string extension;      // without the dot, e.g. "kestrova"; added when the user types none
  std::string suggestedName;  // the file name the save dialog offers
  Window* owner = nullptr;    // the window the dialog belongs to (modal over it)
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The save dialog: the chosen path, or none when the user cancelled. It
  // asks before a file that exists is replaced.
  [[nodiscard]] virtual std::optional<std::filesystem::path> AskSavePath(
      const FileDialogRequest& request) = 0;
  // The open dialog: the chosen existing file, or none when cancelled.
  [[nodiscard]] virtual std::optional<std::filesystem::path> AskOpenPath(
      const FileDialogRequest& request) = 0;
};

}  // namespace kestrova::platform
