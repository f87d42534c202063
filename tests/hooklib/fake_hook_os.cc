#include "tests/hooklib/fake_hook_os.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "hooklib/hook_os.h"

namespace kestrova {
namespace fakeos {

FakeSystem& System() {
  static FakeSystem system;
  return system;
}

void Reset() { System() = FakeSystem{}; }

unsigned MessageNumber(const std::string& name) {
  auto& registered = System().registeredMessages;
  auto it = registered.find(name);
  if (it != registered.end()) return it->second;
  const unsigned number = 0xC000u + static_cast<unsigned>(registered.size());
  registered[name] = number;
  return number;
}

}  // namespace fakeos

namespace hookos {

struct File {
  const std::string* bytes;
  std::size_t position;
};

// Runs a one-shot interleaving hook, clearing it first so it runs once.
static void RunOnce(std::function<void()>& hook) {
  if (!hook) return;
  std::function<void()> run = std::move(hook);
  hook = nullptr;
  run();
}

bool ReadKeyboardState(unsigned char state[256]) noexcept {
  ++fakeos::System().keyStateReads;
  RunOnce(fakeos::System().duringKeyStateRead);
  for (int vk = 0; vk < 256; ++vk) state[vk] = fakeos::System().heldKeys.count(vk) != 0 ? 0x80 : 0;
  return true;
}

static unsigned CopyOut(const std::string& text, char* buf, unsigned capacity) {
  if (text.size() + 1 > capacity) return 0;
  std::memcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<unsigned>(text.size());
}

unsigned WindowsDirectory(char* buf, unsigned capacity) noexcept {
  return CopyOut(fakeos::System().windowsDirectory, buf, capacity);
}

unsigned ExecutablePath(char* buf, unsigned capacity) noexcept {
  RunOnce(fakeos::System().duringExecutablePath);
  std::string path = fakeos::System().executablePath;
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
  if (fakeos::System().hooksHeld > 0) --fakeos::System().hooksHeld;
}

// Each thread's own mark, as the library's thread slot keeps it.
static thread_local const void* tFilteringRecord = nullptr;

const void* ThreadFilteringRecord() noexcept { return tFilteringRecord; }
void SetThreadFilteringRecord(const void* record) noexcept { tFilteringRecord = record; }

File* OpenExistingForRead(const char* path, bool& noSuchFile) noexcept {
  auto& files = fakeos::System().files;
  auto it = files.find(path);
  ++fakeos::System().openAttempts;
  noSuchFile = it == files.end();
  if (it == files.end() || it->second.isDirectory || it->second.lockedAgainstReaders) return nullptr;
  ++fakeos::System().opens;
  return new File{&it->second.bytes, 0};
}

long long FileSize(File* file) noexcept { return static_cast<long long>(file->bytes->size()); }

bool Seek(File* file, unsigned offset) noexcept {
  file->position = offset;
  return true;
}

unsigned Read(File* file, unsigned char* buf, unsigned count) noexcept {
  const std::size_t size = file->bytes->size();
  if (file->position >= size) return 0;
  const std::size_t n = std::min<std::size_t>(count, size - file->position);
  std::memcpy(buf, file->bytes->data() + file->position, n);
  file->position += n;
  return static_cast<unsigned>(n);
}

void Close(File* file) noexcept { delete file; }

}  // namespace hookos
}  // namespace kestrova
