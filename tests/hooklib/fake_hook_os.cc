/*
 * Implements the hook library's OS services over one in-memory FakeSystem that tests set up and
 * inspect. Queries read the system's fields and bump its counters. Opening a file copies its bytes
 * into a File, so later changes to the stored file never reach that reader, while fault flags are
 * read live from the stored entry. One-shot std::function hooks run inside a keyboard-state,
 * executable-path or file read to stand in for another thread acting meanwhile. Paths are kept as
 * UTF-8 and converted to and from the library's UTF-16.
 */
#include "tests/hooklib/fake_hook_os.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "hooklib/hook_os.h"

namespace kestrova {
namespace fakeos {

FakeSystem& System() {
  // Built on first use and shared by all tests; Reset replaces its contents.
  static FakeSystem system;
  return system;
}

void Reset() { System() = FakeSystem{}; }

unsigned MessageNumber(const std::string& name) {
  auto& registered = System().registeredMessages;
  auto it = registered.find(name);
  if (it != registered.end()) return it->second;
  // Names get numbers in order of first registration: the first gets 0xC000, the second 0xC001,
  // and a repeat gets its old number. registrations is not counted here.
  const unsigned number = 0xC000u + static_cast<unsigned>(registered.size());
  registered[name] = number;
  return number;
}

}  // namespace fakeos

namespace hookos {

// An open file keeps the bytes it opened: a file replaced meanwhile (a new
// file moved over it) leaves its readers the old content, as on Windows.
struct File {
  std::string bytes;
  // Offset of the next read, set by Seek and advanced by Read.
  std::size_t position;
  // The stored entry, read at each Seek and Read for its fault flags, so flags set after the open
  // still apply.
  const fakeos::FakeFile* fake;
};

// Runs a one-shot interleaving hook, clearing it first so it runs once.
static void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  // Moved out and cleared before it runs, because a moved-from std::function is left unspecified
  // and a hook that calls back into the same query must not run itself again.
  std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

bool ReadKeyboardState(unsigned char state[256]) noexcept {
  ++fakeos::System().keyStateReads;
  RunOnce(fakeos::System().duringKeyStateRead);
  // Held keys report 0x80, the down bit, and every other key reports 0.
  for (int vk = 0; vk < 256; ++vk) state[vk] = fakeos::System().heldKeys.count(vk) != 0 ? 0x80 : 0;
  return true;
}

static unsigned CopyOut(const std::string& text, char* buf, unsigned capacity) {
  // Needs room for the terminator, so ABC fits a capacity of 4. Success returns the length without
  // the terminator.
  if (text.size() + 1 > capacity) return 0;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<unsigned>(text.size());
}

// The fake keeps its paths as UTF-8 text; the library sees them as UTF-16.
static std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // Handles sequences of one to three bytes. For example, é as C3 A9 gives (0x03 << 6) | 0x29 =
    // 0xE9.
    int length = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : 3;
    char32_t c = length == 1 ? b : length == 2 ? (b & 0x1F) : (b & 0x0F);
    for (int k = 1; k < length && i + k < utf8.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    out.push_back(static_cast<char16_t>(c));
    i += static_cast<std::size_t>(length);
  }
  return out;
}

static std::string Utf8(const char16_t* text) {
  std::string out;
  for (; *text != u'\0'; ++text) {
    const char32_t c = *text;
    // Inverse of Utf16, writing units below 0x10000 as one to three bytes. For example, U+03B1
    // gives 0xCE 0xB1.
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

unsigned WindowsDirectory(char16_t* buf, unsigned capacity) noexcept {
  const std::u16string text = Utf16(fakeos::System().windowsDirectory);
  if (text.size() + 1 > capacity) return 0;
  std::memcpy(buf, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return static_cast<unsigned>(text.size());
}

unsigned UserDataDirectory(char16_t* buf, unsigned capacity) noexcept {
  const std::u16string text = Utf16(fakeos::System().userDataDirectory);
  // An empty folder returns 0, like one that does not fit, which the library sees as no folder.
  if (text.empty() || text.size() + 1 > capacity) return 0;
  std::memcpy(buf, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  return static_cast<unsigned>(text.size());
}

unsigned ExecutablePath(char* buf, unsigned capacity) noexcept {
  RunOnce(fakeos::System().duringExecutablePath);
  std::string path = fakeos::System().executablePath;
  // Cut to capacity - 1 units so that CopyOut always succeeds, returning a shortened path.
  if (path.size() + 1 > capacity) path.resize(capacity - 1);
  return CopyOut(path, buf, capacity);
}

unsigned RegisterMessageName(const char* name) noexcept {
  ++fakeos::System().registrations;
  if (fakeos::System().refuseRegistration) return 0;
  return fakeos::MessageNumber(name);
}

OwnerMarkLookup LookUpOwnerMark() noexcept {
  ++fakeos::System().ownerChecks;
  return fakeos::System().ownerMark;
}

bool HoldOwnerMark() noexcept {
  auto& system = fakeos::System();
  // Once held, the mark stays held until it is released; it is taken only when it is creatable.
  if (!system.markHeld && system.markCreatable) system.markHeld = true;
  return system.markHeld;
}

void ReleaseOwnerMark() noexcept { fakeos::System().markHeld = false; }

bool InstallMessageHook(std::uintptr_t module) noexcept {
  auto& system = fakeos::System();
  if (system.refuseHook) return false;
  ++system.hooksHeld;
  system.hookModule = module;
  return true;
}

void RemoveMessageHook() noexcept {
  // Never goes below zero, so an extra removal leaves the count at zero.
  if (fakeos::System().hooksHeld > 0) --fakeos::System().hooksHeld;
}

bool WindowOfAnotherProcess(std::uintptr_t window) noexcept {
  ++fakeos::System().windowOwnerQueries;
  return fakeos::System().otherProcessWindows.count(window) != 0;
}

// Each thread's own mark, as the library's thread slot keeps it.
static thread_local const void* tFilteringRecord = nullptr;

// tFilteringRecord is thread_local, so each thread sees only the record it set itself.
const void* ThreadFilteringRecord() noexcept { return tFilteringRecord; }
void SetThreadFilteringRecord(const void* record) noexcept { tFilteringRecord = record; }

File* OpenExistingForRead(const char16_t* path, bool& noSuchFile) noexcept {
  auto& files = fakeos::System().files;
  auto it = files.find(Utf8(path));
  ++fakeos::System().openAttempts;
  // Only a missing entry reports noSuchFile. A directory or locked entry fails the open with it
  // false, which the loader answers with kTryAgain.
  noSuchFile = it == files.end();
  if (it == files.end() || it->second.isDirectory || it->second.lockedAgainstReaders) return nullptr;
  ++fakeos::System().opens;
  // The caller owns the returned File and frees it with Close.
  return new File{it->second.bytes, 0, &it->second};
}

long long FileSize(File* file) noexcept { return static_cast<long long>(file->bytes.size()); }

bool Seek(File* file, unsigned offset) noexcept {
  if (file->fake->seekFails) return false;
  // Not checked against the size: a position at or past the end makes later reads return 0.
  file->position = offset;
  return true;
}

unsigned Read(File* file, unsigned char* buf, unsigned count) noexcept {
  if (auto during = std::move(fakeos::System().duringFileRead)) {
    fakeos::System().duringFileRead = nullptr;
    during();
  }
  const int failsAfter = file->fake->readFailsAfter;
  // With readFailsAfter N, a read starting at or after N returns 0, and one straddling N returns
  // only the bytes before it. For N = 100, position 90 and count 50, it gives 10 bytes, then 0.
  if (failsAfter >= 0 && file->position >= static_cast<std::size_t>(failsAfter)) return 0;
  std::size_t size = file->bytes.size();
  if (failsAfter >= 0) size = std::min<std::size_t>(size, static_cast<std::size_t>(failsAfter));
  if (file->position >= size) return 0;
  const std::size_t n = std::min<std::size_t>(count, size - file->position);
  std::memcpy(buf, file->bytes.data() + file->position, n);
  file->position += n;
  return static_cast<unsigned>(n);
}

void Close(File* file) noexcept { delete file; }

}  // namespace hookos
}  // namespace kestrova
