// LoadLibrary, GetProcAddress by ordinal and FreeLibrary, with a check that
// a handle still names a module of the process before it is used.
#include "platform/win32/win32_library_loader.h"

#include <windows.h>

namespace kestrova::platform::win32 {

std::optional<LibraryHandle> Win32LibraryLoader::Load(const std::filesystem::path& path) {
  HMODULE module = LoadLibraryW(path.wstring().c_str());
  if (module == nullptr) return std::nullopt;
  return reinterpret_cast<LibraryHandle>(module);
}

std::uintptr_t Win32LibraryLoader::ProcByOrdinal(LibraryHandle library, int ordinal) {
  if (library == 0 || !IsLoaded(library)) return 0;
  FARPROC proc = GetProcAddress(reinterpret_cast<HMODULE>(library),
                                MAKEINTRESOURCEA(static_cast<WORD>(ordinal)));
  return reinterpret_cast<std::uintptr_t>(proc);
}

bool Win32LibraryLoader::Release(LibraryHandle library) {
  if (library == 0 || !IsLoaded(library)) return false;
  return FreeLibrary(reinterpret_cast<HMODULE>(library)) != 0;
}

bool Win32LibraryLoader::IsLoaded(LibraryHandle library) const {
  HMODULE found = nullptr;
  return library != 0 &&
         GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(library), &found) != 0 &&
         found == reinterpret_cast<HMODULE>(library);
}

}  // namespace kestrova::platform::win32
