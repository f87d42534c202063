// The shell's program context and the helpers of the main program.
#include "app/shell/shell_context.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/ui/forms/form.h"

namespace kestrova::shell {

// A fresh program state over the user interface's context.
ShellContext::ShellContext(ProgramContext& ui, ShellServices& services)
    : ui(ui), services(services), menuHost(ui), menus(menuShared, menuHost) {}

// The about box is a form of the toolkit: it must go before the menus and
// the program context it belongs to.
ShellContext::~ShellContext() {
  if (aboutBox) aboutBox->Unload();
  aboutBox.reset();
}

namespace {

// `text` without leading and trailing spaces.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// Adds a backslash when the trimmed text does not already end in one, so a
// directory can be followed by a file name.
std::string WithBackslash(const std::string& text) {
  const std::string trimmed = Trim(text);
  if (!trimmed.empty() && trimmed.back() == '\\') return text;
  return text + "\\";
}

// The Windows directory as the platform reports it; a file name joins it
// with one separator.
std::filesystem::path WindowsDirectory(const ShellContext& shell) {
  return shell.Platform().shell.WindowsDirectory();
}

// The folder of the executable: its path up to the last separator.
std::filesystem::path ProgramDirectory(const ShellContext& shell) {
  const std::filesystem::path exe = shell.Platform().shell.ExecutablePath();
  if (exe.has_parent_path()) return exe.parent_path();
  // A Windows path seen by a system that separates with '/' only.
  const auto& text = exe.native();
  const auto cut = text.find_last_of(static_cast<std::filesystem::path::value_type>('\\'));
  if (cut == text.npos) return {};
  return std::filesystem::path(text.substr(0, cut));
}

// The length of the text once leading and trailing spaces are gone.
int TrimmedLength(const std::string& text) { return static_cast<int>(Trim(text).size()); }

// The trimmed text in upper case (ASCII letters), for comparisons of names.
std::string UpperTrim(const std::string& text) {
  std::string out = Trim(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return out;
}

// 1 when the non-blank path names an existing entry that is not a directory.
int FileExists(ShellContext& shell, const std::filesystem::path& path) {
  if (path.empty()) return 0;
  return shell.store.Files().FileExists(path) ? 1 : 0;
}

// 1 when the directory can be listed and holds at least one entry.
int DirectoryExists(ShellContext& shell, const std::filesystem::path& path) {
  if (path.empty()) return 0;
  return shell.store.Files().DirectoryExists(path) ? 1 : 0;
}

// The directory and the file name joined with this system's separator.
std::filesystem::path JoinPath(const std::filesystem::path& directory, const std::string& name) {
  return directory / name;
}

}  // namespace kestrova::shell
