// The few operating-system services the hook library uses. The Windows DLL
// implements them with KERNEL32 and USER32 (win32/hook_os_win.cc); the native
// tests and the fuzzer link an in-memory double. Nothing here may allocate or
// throw: the hook library runs inside every process with a message queue.
#pragma once

#include <cstdint>

namespace kestrova::hookos {

// Copies the calling thread's keyboard state (256 bytes, one per virtual
// key; the high bit set means "down"), as its message queue has reached it,
// not the physical keyboard. One query for all keys: on some systems each
// key-state query is a round trip to a server. Returns false, with all keys
// up, when the state cannot be had.
bool ReadKeyboardState(unsigned char state[256]) noexcept;

// Paths are UTF-16 text (the system's wide form, Windows' wchar_t), so a
// Windows folder with letters outside the ANSI code page works.
// Writes the Windows directory (not the system directory), NUL-terminated,
// into buf; returns its length, or 0 when it cannot be had or does not fit.
unsigned WindowsDirectory(char16_t* buf, unsigned capacity) noexcept;

// Writes the user's local application data folder (the environment variable
// LOCALAPPDATA of the calling process), NUL-terminated, into buf; returns its
// length, or 0 when the process has none or it does not fit.
unsigned UserDataDirectory(char16_t* buf, unsigned capacity) noexcept;

// Writes the full path of the calling process's executable, NUL-terminated
// and possibly cut to capacity - 1 characters; returns its length.
unsigned ExecutablePath(char* buf, unsigned capacity) noexcept;

// The number the window system gives the message registered under `name`:
// the same number in every process of the desktop for the same name. 0 when
// it cannot be had.
unsigned RegisterMessageName(const char* name) noexcept;

// What a look-up of the installing program's mark found. The program holds a
// named mark from its install until it releases the library or ends, and a
// killed program's mark goes with its process.
enum class OwnerMarkLookup {
  kFound,     // the program runs
  kNotFound,  // no such object: the program is gone
  kFailed,    // any other answer (no right to open it, another kind of object of that name)
};

// Looks the mark up by name: a kernel call or two, so the filter asks at most
// once per stretch of message time, and only for key-downs.
OwnerMarkLookup LookUpOwnerMark() noexcept;

// The installing process's side of the mark: creates the named mark, or keeps
// the one this process holds already; false when it cannot be created (an
// object of another kind holds the name, no right to create it, no handles
// left). ReleaseOwnerMark lets go of it; a killed process's mark goes with it.
bool HoldOwnerMark() noexcept;
void ReleaseOwnerMark() noexcept;

// Installs the message-retrieval hook for every thread of the desktop with
// the procedure at ordinal 1 of `module`; false when the system refused it.
// RemoveMessageHook removes the hook this process installed, if any.
bool InstallMessageHook(std::uintptr_t module) noexcept;
void RemoveMessageHook() noexcept;

// True when `window` belongs to a process other than the calling one. Asked
// only in the process that installed the hook, for keyboard messages.
bool WindowOfAnotherProcess(std::uintptr_t window) noexcept;

// The message record the calling thread's hook procedure is filtering right
// now (null when none): a second hook of this library chained behind the
// first sees the same record on the same thread and must not filter it again.
const void* ThreadFilteringRecord() noexcept;
void SetThreadFilteringRecord(const void* record) noexcept;

// An open file, read-only; null when it could not be opened.
struct File;

// Opens an existing file for reading, sharing reading, writing and deleting
// with others, so a writer that replaces the file is never blocked. Never
// creates it. A directory, a missing file or a file locked against readers
// gives null; `noSuchFile` then tells whether no file of that name exists
// (rather than one that cannot be opened right now).
File* OpenExistingForRead(const char16_t* path, bool& noSuchFile) noexcept;
// The file's size in bytes, or -1 when it cannot be read.
long long FileSize(File* file) noexcept;
bool Seek(File* file, unsigned offset) noexcept;
// Reads up to `count` bytes; returns how many were read (0 at the end).
unsigned Read(File* file, unsigned char* buf, unsigned count) noexcept;
void Close(File* file) noexcept;

}  // namespace kestrova::hookos
