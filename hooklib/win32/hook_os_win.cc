// The hook library's operating-system services on Windows: KERNEL32 and
// USER32 only, no C runtime.
#include <windows.h>

#include "hooklib/hook_os.h"
#include "hooklib/win32/kestr_win.h"

namespace kestrova::hookos {

namespace {

// The thread slot that holds the record a thread's hook procedure is
// filtering; TLS_OUT_OF_INDEXES until the process attach allocated it.
DWORD gFilteringSlot = TLS_OUT_OF_INDEXES;

}  // namespace

void AllocateThreadSlot() noexcept { gFilteringSlot = TlsAlloc(); }

void FreeThreadSlot() noexcept {
  if (gFilteringSlot != TLS_OUT_OF_INDEXES) TlsFree(gFilteringSlot);
  gFilteringSlot = TLS_OUT_OF_INDEXES;
}

bool ReadKeyboardState(unsigned char state[256]) noexcept { return GetKeyboardState(state) != FALSE; }

// wchar_t is UTF-16 on Windows: the same units as char16_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

unsigned WindowsDirectory(char16_t* buf, unsigned capacity) noexcept {
  const UINT n = GetWindowsDirectoryW(reinterpret_cast<wchar_t*>(buf), capacity);
  return n < capacity ? n : 0;
}

// KERNEL32's environment call: no shell or registry library is needed. The
// application's last-error value is kept, as the hook runs inside its
// GetMessage.
unsigned UserDataDirectory(char16_t* buf, unsigned capacity) noexcept {
  const DWORD saved = GetLastError();
  const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", reinterpret_cast<wchar_t*>(buf), capacity);
  SetLastError(saved);
  return n != 0 && n < capacity ? n : 0;
}

unsigned ExecutablePath(char* buf, unsigned capacity) noexcept {
  const DWORD n = GetModuleFileNameA(nullptr, buf, capacity);
  if (n == 0) return 0;
  buf[n < capacity ? n : capacity - 1] = '\0';
  return n < capacity ? n : capacity - 1;
}

unsigned RegisterMessageName(const char* name) noexcept { return RegisterWindowMessageA(name); }

// Opens the mark by name and closes it again, keeping the application's
// last-error value: the hook runs inside its GetMessage.
OwnerMarkLookup LookUpOwnerMark() noexcept {
  const DWORD saved = GetLastError();
  HANDLE mark = OpenEventA(SYNCHRONIZE, FALSE, kHookOwnerMarkName);
  const DWORD error = GetLastError();
  if (mark != nullptr) CloseHandle(mark);
  SetLastError(saved);
  if (mark != nullptr) return OwnerMarkLookup::kFound;
  return error == ERROR_FILE_NOT_FOUND ? OwnerMarkLookup::kNotFound : OwnerMarkLookup::kFailed;
}

// A window of no process (already destroyed) counts as this process's: the
// message then goes through the filter as any other.
bool WindowOfAnotherProcess(std::uintptr_t window) noexcept {
  DWORD owner = 0;
  GetWindowThreadProcessId(reinterpret_cast<HWND>(window), &owner);
  return owner != 0 && owner != GetCurrentProcessId();
}

// Without a slot (the process ran out of them) nothing is marked, and two
// chained hooks would both filter, as before there was a mark.
const void* ThreadFilteringRecord() noexcept {
  if (gFilteringSlot == TLS_OUT_OF_INDEXES) return nullptr;
  const DWORD saved = GetLastError();  // TlsGetValue clears it
  const void* record = TlsGetValue(gFilteringSlot);
  SetLastError(saved);
  return record;
}

void SetThreadFilteringRecord(const void* record) noexcept {
  if (gFilteringSlot != TLS_OUT_OF_INDEXES) TlsSetValue(gFilteringSlot, const_cast<void*>(record));
}

File* OpenExistingForRead(const char16_t* path, bool& noSuchFile) noexcept {
  // Full sharing: the program replaces RVX.KBL by moving a new file over it,
  // which must not fail while any process reads; this reader keeps the file
  // it opened, whole.
  HANDLE h = CreateFileW(reinterpret_cast<const wchar_t*>(path), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    noSuchFile = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    return nullptr;
  }
  noSuchFile = false;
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
