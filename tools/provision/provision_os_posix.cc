// The provisioning tool on the build machine: plain arguments, and no Windows
// access lists to change.
#include "tools/provision/provision_os.h"

namespace kestrova::provision {

std::vector<std::filesystem::path> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::filesystem::path>(argv + 1, argv + argc);
}

bool GrantUsersModify(const std::filesystem::path&, std::string& error) {
  error = "access lists are granted only by the Windows build";
  return false;
}

}  // namespace kestrova::provision
