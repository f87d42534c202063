// libFuzzer target for the hook library: the input is split into a compiled
// layout file of any size and a stream of messages with held keys. Whatever
// the bytes, the reader and the filter must not crash, must read nothing
// outside their buffers, and must keep the tables in range.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "hooklib/compiled_layout.h"
#include "hooklib/hook_os.h"
#include "hooklib/key_filter.h"

namespace {

const std::uint8_t* gFile = nullptr;
std::size_t gFileSize = 0;
bool gFileOpen = false;
std::size_t gPosition = 0;
std::uint8_t gHeld = 0;  // bit i: modifier i of kModifierKeys held

constexpr int kModifierKeys[] = {16, 17, 18, 113, 122, 123};
constexpr std::uint32_t kLayoutChanged = 0xC0DE;  // the registered layout-changed message

}  // namespace

namespace kestrova::hookos {
struct File {};
File gHandle;
bool ReadKeyboardState(unsigned char state[256]) noexcept {
  for (int vk = 0; vk < 256; ++vk) state[vk] = 0;
  for (int i = 0; i < 6; ++i) state[kModifierKeys[i]] = ((gHeld >> i) & 1) ? 0x80 : 0;
  return true;
}
// No user data folder: the fuzzed layout is the machine file.
unsigned UserDataDirectory(char16_t*, unsigned) noexcept { return 0; }

unsigned WindowsDirectory(char16_t* buf, unsigned capacity) noexcept {
  if (capacity < 11) return 0;
  std::memcpy(buf, u"C:\\WINDOWS", 11 * sizeof(char16_t));
  return 10;
}
unsigned ExecutablePath(char* buf, unsigned capacity) noexcept {
  if (capacity < 12) return 0;
  std::memcpy(buf, "C:\\FUZZ.EXE", 12);
  return 11;
}
unsigned RegisterMessageName(const char*) noexcept { return kLayoutChanged; }
OwnerMarkLookup LookUpOwnerMark() noexcept { return OwnerMarkLookup::kFound; }
bool WindowOfAnotherProcess(std::uintptr_t) noexcept { return false; }
const void* gFilteringRecord = nullptr;
const void* ThreadFilteringRecord() noexcept { return gFilteringRecord; }
void SetThreadFilteringRecord(const void* record) noexcept { gFilteringRecord = record; }
File* OpenExistingForRead(const char16_t*, bool& noSuchFile) noexcept {
  noSuchFile = gFile == nullptr;
  if (gFile == nullptr) return nullptr;
  gFileOpen = true;
  gPosition = 0;
  return &gHandle;
}
long long FileSize(File*) noexcept { return static_cast<long long>(gFileSize); }
bool Seek(File*, unsigned offset) noexcept {
  gPosition = offset;
  return true;
}
unsigned Read(File*, unsigned char* buf, unsigned count) noexcept {
  if (gPosition >= gFileSize) return 0;
  std::size_t n = gFileSize - gPosition;
  if (n > count) n = count;
  std::memcpy(buf, gFile + gPosition, n);
  gPosition += n;
  return static_cast<unsigned>(n);
}
void Close(File*) noexcept { gFileOpen = false; }
}  // namespace kestrova::hookos

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // First two bytes: length of the file part (so files of 0 to 65535 bytes).
  std::size_t fileSize = static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8);
  data += 2;
  size -= 2;
  if (fileSize > size) fileSize = size;
  gFile = fileSize == 0 && size > 0 && (data[0] & 1) ? nullptr : data;  // sometimes no file at all
  gFileSize = fileSize;

  kestrova::ResetProcessHookState();
  kestrova::ClearProcessLayout();
  static const std::uint32_t kNumbers[] = {256, 257, 258, 260, 0, 15, 261, 262, kLayoutChanged};
  constexpr std::size_t kNumberCount = sizeof kNumbers / sizeof kNumbers[0];
  for (std::size_t i = fileSize; i + 3 < size; i += 4) {
    gHeld = data[i] & 0x3F;
    kestrova::HookMessage msg{(data[i] & 0x40) == 0, kNumbers[(data[i + 1] & 0x7F) % kNumberCount],
                              static_cast<std::uint32_t>(data[i + 2]) | (static_cast<std::uint32_t>(data[i + 3] & 0x01) << 8)};
    const bool removed = (data[i + 1] & 0x80) == 0;
    kestrova::FilterKeyMessage(msg, removed);
    if (msg.message == 258 && msg.code > 0xFFFF) __builtin_trap();
  }
  for (int t = 1; t <= 6; ++t) {
    for (int c = 0; c < 256; ++c) {
      const auto e = kestrova::ProcessLayout().tables[t][c];
      if (e < 0 || e > 255) __builtin_trap();
    }
  }
  if (gFileOpen) __builtin_trap();  // every opened file is closed again
  return 0;
}
