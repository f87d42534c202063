// The provisioning tool inside the installer: wide arguments and the Users
// group's access to the two files a user's program writes.
#include <windows.h>

#include <aclapi.h>
#include <shellapi.h>

#include "tools/provision/provision_os.h"

namespace kestrova::provision {
namespace {

// Read, write, execute and delete: the "modify" of the Security tab.
constexpr DWORD kModifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

std::string Describe(const char* step, DWORD code) {
  return std::string(step) + " failed with error " + std::to_string(code);
}

// The DACL with the Users entry merged in; null with a reason on failure.
PACL MergedAcl(const std::wstring& name, PSID users, bool inherited, std::string& error) {
  PACL current = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  DWORD rc = GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                   nullptr, nullptr, &current, nullptr, &descriptor);
  if (rc != ERROR_SUCCESS) {
    error = Describe("GetNamedSecurityInfo", rc);
    return nullptr;
  }
  EXPLICIT_ACCESSW entry{};
  entry.grfAccessPermissions = kModifyRights;
  entry.grfAccessMode = GRANT_ACCESS;
  entry.grfInheritance = inherited ? SUB_CONTAINERS_AND_OBJECTS_INHERIT : NO_INHERITANCE;
  entry.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  entry.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
  entry.Trustee.ptstrName = static_cast<LPWSTR>(users);
  PACL merged = nullptr;
  rc = SetEntriesInAclW(1, &entry, current, &merged);
  LocalFree(descriptor);
  if (rc != ERROR_SUCCESS) {
    error = Describe("SetEntriesInAcl", rc);
    return nullptr;
  }
  return merged;
}

}  // namespace

std::vector<std::filesystem::path> CommandLineArguments(int, char**) {
  std::vector<std::filesystem::path> args;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.emplace_back(wide[i]);
  LocalFree(wide);
  return args;
}

bool MoveReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                   std::string& error) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  error = Describe("MoveFileEx", GetLastError());
  return false;
}

bool GrantUsersModify(const std::filesystem::path& file, bool inherited, std::string& error) {
  // The group by its well-known SID, never by its name, which differs with
  // the system's language.
  SID_IDENTIFIER_AUTHORITY nt = SECURITY_NT_AUTHORITY;
  PSID users = nullptr;
  if (!AllocateAndInitializeSid(&nt, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0,
                                0, 0, 0, 0, &users)) {
    error = Describe("AllocateAndInitializeSid", GetLastError());
    return false;
  }
  const std::wstring name = file.wstring();
  PACL merged = MergedAcl(name, users, inherited, error);
  bool ok = merged != nullptr;
  if (ok) {
    const DWORD rc = SetNamedSecurityInfoW(const_cast<LPWSTR>(name.c_str()), SE_FILE_OBJECT,
                                           DACL_SECURITY_INFORMATION, nullptr, nullptr, merged,
                                           nullptr);
    if (rc != ERROR_SUCCESS) error = Describe("SetNamedSecurityInfo", rc);
    ok = rc == ERROR_SUCCESS;
    LocalFree(merged);
  }
  FreeSid(users);
  return ok;
}

}  // namespace kestrova::provision
