// Late loading of system libraries by their full path in the system folder.
#include "platform/win32/win32_system_library.h"

#include <string>

namespace kestrova::platform::win32 {

// The system folder and the name joined; LoadLibraryW of a full path
// searches no folder, whatever the search order of the process.
HMODULE SystemLibrary(const wchar_t* name) {
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::wstring path(folder, length);
  path += L'\\';
  path += name;
  return LoadLibraryW(path.c_str());
}

}  // namespace kestrova::platform::win32
