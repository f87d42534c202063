// Files, programs and directories as the shell offers them.
#pragma once

#include <string>
#include <vector>

namespace kestrova::platform {

class Shell {
 public:
  virtual ~Shell() = default;
  // Performs the verb "Open" on a file with its associated program, normally shown.
  [[nodiscard]] virtual bool OpenFile(const std::string& path) = 0;
  // Copies a file, replacing the target.
  [[nodiscard]] virtual bool CopyFileTo(const std::string& from, const std::string& to) = 0;
  // Starts a program with a command line, hidden, without waiting for it.
  [[nodiscard]] virtual bool StartHidden(const std::string& commandLine) = 0;
  // The Windows directory, without trailing backslash.
  virtual std::string WindowsDirectory() const = 0;
  // The full path of the running executable.
  virtual std::string ExecutablePath() const = 0;
  virtual std::string CurrentDirectory() const = 0;
  // Root directories of the drives ("C:\\", "D:\\", ...).
  virtual std::vector<std::string> DriveRoots() const = 0;
};

}  // namespace kestrova::platform
