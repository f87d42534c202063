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

// Writes the full path of the calling process's executable, NUL-terminated
// and possibly cut to capacity - 1 characters; returns its length.
unsigned ExecutablePath(char* buf, unsigned capacity) noexcept;

// The number the window system gives the message registered under `name`:
// the same number in every process of the desktop for the same name. 0 when
// it cannot be had.
unsigned RegisterMessageName(const char* name) noexcept;

// True while the program that installed the hook is running: it holds a
// named mark from its install until it releases the library or ends, and a
// killed program's mark goes with its process. Asked once per key-down,
// never for other messages. A mark that exists but may not be looked at
// counts as present.
bool HookOwnerPresent() noexcept;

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

// Opens an existing file for reading, sharing reading with others. Never
// creates it. A directory, a missing file or a file locked against readers
// gives null.
File* OpenExistingForRead(const char16_t* path) noexcept;
// The file's size in bytes, or -1 when it cannot be read.
long long FileSize(File* file) noexcept;
bool Seek(File* file, unsigned offset) noexcept;
// Reads up to `count` bytes; returns how many were read (0 at the end).
unsigned Read(File* file, unsigned char* buf, unsigned count) noexcept;
void Close(File* file) noexcept;

}  // namespace kestrova::hookos
