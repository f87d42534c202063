// The hook library's operating-system services on Windows: KERNEL32 and
// USER32 only, no C runtime.
#include <windows.h>

#include "hooklib/hook_os.h"

namespace kestrova::hookos {

bool ReadKeyboardState(unsigned char state[256]) noexcept { return GetKeyboardState(state) != FALSE; }

unsigned WindowsDirectory(char* buf, unsigned capacity) noexcept {
  const UINT n = GetWindowsDirectoryA(buf, capacity);
  return n < capacity ? n : 0;
}

unsigned ExecutablePath(char* buf, unsigned capacity) noexcept {
  const DWORD n = GetModuleFileNameA(nullptr, buf, capacity);
  if (n == 0) return 0;
  buf[n < capacity ? n : capacity - 1] = '\0';
  return n < capacity ? n : capacity - 1;
}

unsigned RegisterMessageName(const char* name) noexcept { return RegisterWindowMessageA(name); }

File* OpenExistingForRead(const char* path) noexcept {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return reinterpret_cast<File*>(h);
}

long long FileSize(File* file) noexcept {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(reinterpret_cast<HANDLE>(file), &size)) return -1;
  return size.QuadPart;
}

bool Seek(File* file, unsigned offset) noexcept {
  return SetFilePointer(reinterpret_cast<HANDLE>(file), static_cast<LONG>(offset), nullptr, FILE_BEGIN) !=
         INVALID_SET_FILE_POINTER;
}

unsigned Read(File* file, unsigned char* buf, unsigned count) noexcept {
  DWORD got = 0;
  if (!ReadFile(reinterpret_cast<HANDLE>(file), buf, count, &got, nullptr)) return 0;
  return got;
}

void Close(File* file) noexcept { CloseHandle(reinterpret_cast<HANDLE>(file)); }

}  // namespace kestrova::hookos
