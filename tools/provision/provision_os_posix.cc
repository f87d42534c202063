// The provisioning tool on the build machine: plain arguments, and no Windows
// access lists to change.
#include "tools/provision/provision_os.h"

namespace kestrova::provision {

// argv[0] is the program's name, so the paths start at argv + 1; with argc of 1 the vector is
// empty.
std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::filesystem::path>(argv + 1, argv + argc);
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string& error) {
  std::error_code ec;
  // The error_code overload reports failure in ec instead of throwing; like POSIX rename, it
  // replaces an existing file at the target.
  std::filesystem::rename(from, to, ec);
  if (ec) error = ec.message();
  return !ec;
}

namespace {
// Every access-list call ends here, so callers get false with this reason rather than a silent
// success.
bool NoAccessLists(std::string& error) {
  error = "access lists are set only by the Windows build";
  return false;
}
}  // namespace

bool ReadAccess(const std::filesystem::path&, std::string&, std::string& error) {
  return NoAccessLists(error);
}

bool RestoreAccess(const std::filesystem::path&, const std::string&, std::string& error) {
  return NoAccessLists(error);
}

bool SetDataFolderAccess(const std::filesystem::path&, std::string& error) {
  return NoAccessLists(error);
}

bool LeaveToInheritedAccess(const std::filesystem::path&, std::string& error) {
  return NoAccessLists(error);
}

}  // namespace kestrova::provision
