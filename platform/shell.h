// Files, programs and directories as the shell offers them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Performs the verb "Open" on a file with its associated program, normally shown.
  [[nodiscard]] virtual bool OpenFile(const std::filesystem::path& path) = 0;
  // Copies a file, replacing the target.
  [[nodiscard]] virtual bool CopyFileTo(const std::filesystem::path& from,
                                        const std::filesystem::path& to) = 0;
  // The directories come from the system's wide calls, so folder names in any
  // letters arrive whole. The Windows directory, without trailing backslash.
  virtual std::filesystem::path WindowsDirectory() const = 0;
  // The full path of the running executable.
  virtual std::filesystem::path ExecutablePath() const = 0;
  virtual std::filesystem::path CurrentDirectory() const = 0;
  // The folder for data that every user of the machine shares (ProgramData
  // on Windows); empty when the system names none.
  virtual std::filesystem::path CommonDataDirectory() const = 0;
  // The signed-in user's local application data folder (the environment's
  // LOCALAPPDATA, as the hook library reads it); empty when there is none.
  virtual std::filesystem::path UserDataDirectory() const = 0;
  // Root directories of the drives ("C:\\", "D:\\", ...).
  virtual std::vector<std::string> DriveRoots() const = 0;
};

}  // namespace kestrova::platform
