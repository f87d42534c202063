// The provisioning tool inside the installer: wide arguments, moves in one
// step, and the access lists of the data folder and the machine's RVX.KBL.
#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

#include "tools/provision/provision_os.h"

namespace kestrova::provision {
namespace {

// The data folder's own access list (see SetDataFolderAccess), in SDDL:
// protected from the parent's; SYSTEM and Administrators full control, on the
// folder and inherited by all in it; Users on the folder itself: list, read,
// traverse and create files (0x1200ab); Users and OWNER RIGHTS (S-1-3-4) on
// the files in it: generic read and write, no delete, no change of rights
// (0x12019f), inherited only.
constexpr wchar_t kDataFolderAccess[] =
    L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;;0x1200ab;;;BU)"
    L"(A;OIIO;0x12019f;;;BU)(A;OIIO;0x12019f;;;S-1-3-4)";

std::string Describe(const char* step, DWORD code) {
  return std::string(step) + " failed with error " + std::to_string(code);
}

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text != L'\0'; ++text) out.push_back(static_cast<char>(*text));  // SDDL is ASCII
  return out;
}

std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// True when an SDDL text's DACL is protected: "P" among the flags after "D:"
// (read from the text itself, as not every system's parser reports it).
bool ProtectedDacl(const std::wstring& sddl) {
  const auto start = sddl.find(L"D:");
  if (start == std::wstring::npos) return false;
  const auto flags = sddl.substr(start + 2, sddl.find(L'(', start) - start - 2);
  return flags.find(L'P') != std::wstring::npos;
}

// Sets the DACL of an SDDL text on a file or folder, protected or inheriting
// as the text says.
bool ApplyAccess(const std::filesystem::path& entry, const wchar_t* sddl, std::string& error) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    error = Describe("ConvertStringSecurityDescriptorToSecurityDescriptor", GetLastError());
    return false;
  }
  BOOL present = FALSE, defaulted = FALSE;
  PACL dacl = nullptr;
  GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
  const SECURITY_INFORMATION what =
      DACL_SECURITY_INFORMATION |
      (ProtectedDacl(sddl) ? PROTECTED_DACL_SECURITY_INFORMATION : UNPROTECTED_DACL_SECURITY_INFORMATION);
  std::wstring name = entry.wstring();
  const DWORD rc = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, what, nullptr, nullptr,
                                         present ? dacl : nullptr, nullptr);
  LocalFree(descriptor);
  if (rc != ERROR_SUCCESS) error = Describe("SetNamedSecurityInfo", rc);
  return rc == ERROR_SUCCESS;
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

bool ReadAccess(const std::filesystem::path& entry, std::string& saved, std::string& error) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const DWORD rc = GetNamedSecurityInfoW(entry.wstring().c_str(), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION, nullptr, nullptr, nullptr,
                                         nullptr, &descriptor);
  if (rc != ERROR_SUCCESS) {
    error = Describe("GetNamedSecurityInfo", rc);
    return false;
  }
  LPWSTR text = nullptr;
  const BOOL ok = ConvertSecurityDescriptorToStringSecurityDescriptorW(
      descriptor, SDDL_REVISION_1, DACL_SECURITY_INFORMATION, &text, nullptr);
  if (ok) saved = Narrow(text);
  else error = Describe("ConvertSecurityDescriptorToStringSecurityDescriptor", GetLastError());
  LocalFree(text);
  LocalFree(descriptor);
  return ok != FALSE;
}

bool RestoreAccess(const std::filesystem::path& entry, const std::string& saved, std::string& error) {
  return ApplyAccess(entry, Widen(saved).c_str(), error);
}

bool SetDataFolderAccess(const std::filesystem::path& folder, std::string& error) {
  return ApplyAccess(folder, kDataFolderAccess, error);
}

bool LeaveToInheritedAccess(const std::filesystem::path& file, std::string& error) {
  ACL empty{};
  if (!InitializeAcl(&empty, sizeof empty, ACL_REVISION)) {
    error = Describe("InitializeAcl", GetLastError());
    return false;
  }
  std::wstring name = file.wstring();
  const DWORD rc = SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                         DACL_SECURITY_INFORMATION | UNPROTECTED_DACL_SECURITY_INFORMATION,
                                         nullptr, nullptr, &empty, nullptr);
  if (rc != ERROR_SUCCESS) error = Describe("SetNamedSecurityInfo", rc);
  return rc == ERROR_SUCCESS;
}

}  // namespace kestrova::provision
