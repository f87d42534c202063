// Cost of the hook's filter per message, natively. The filter runs for every
// message of every GUI thread in the system, so a message that is not a
// keyboard message must cost next to nothing.
#include <benchmark/benchmark.h>

#include "hooklib/compiled_layout.h"
#include "hooklib/hook_os.h"
#include "hooklib/key_filter.h"
#include "shared/compiled_layout_format.h"

// A keyboard with nothing held and a compiled layout file in memory in which
// k gives 170: the bench measures the filter, not the operating system's
// key-state query.
namespace {
unsigned char gLayoutFile[kestrova::kCompiledLayoutFullSize];
unsigned gFilePosition = 0;
}  // namespace

namespace kestrova::hookos {
struct File {};
File gFile;
bool ReadKeyboardState(unsigned char state[256]) noexcept {
  for (int i = 0; i < 256; ++i) state[i] = 0;
  return true;
}
// No user data folder: the benchmarked layout is the machine file.
unsigned UserDataDirectory(char16_t*, unsigned) noexcept { return 0; }
unsigned WindowsDirectory(char16_t* buf, unsigned capacity) noexcept {
  if (capacity < 3) return 0;
  buf[0] = u'C';
  buf[1] = u':';
  buf[2] = u'\0';
  return 2;
}
unsigned ExecutablePath(char*, unsigned) noexcept { return 0; }
unsigned RegisterMessageName(const char*) noexcept { return 0xC0DE; }
OwnerMarkLookup LookUpOwnerMark() noexcept { return OwnerMarkLookup::kFound; }
bool WindowOfAnotherProcess(std::uintptr_t) noexcept { return false; }
thread_local const void* tFilteringRecord = nullptr;
const void* ThreadFilteringRecord() noexcept { return tFilteringRecord; }
void SetThreadFilteringRecord(const void* record) noexcept { tFilteringRecord = record; }
File* OpenExistingForRead(const char16_t*, bool& noSuchFile) noexcept {
  noSuchFile = false;
  gFilePosition = 0;
  return &gFile;
}
long long FileSize(File*) noexcept { return sizeof gLayoutFile; }
bool Seek(File*, unsigned offset) noexcept {
  gFilePosition = offset;
  return true;
}
unsigned Read(File*, unsigned char* buf, unsigned count) noexcept {
  unsigned n = 0;
  while (n < count && gFilePosition < sizeof gLayoutFile) buf[n++] = gLayoutFile[gFilePosition++];
  return n;
}
void Close(File*) noexcept {}
}  // namespace kestrova::hookos

namespace {

void PrepareProcess() {
  kestrova::ResetProcessHookState();
  kestrova::ClearProcessLayout();
  gLayoutFile[kestrova::CompiledEntryOffset(kestrova::kKeyTypeNormal, 'k')] = 170;
  kestrova::HookMessage first{true, kestrova::kMsgKeyDown, 'K'};
  kestrova::FilterKeyMessage(first, true);  // the one-time load
}

void BM_NonKeyboardMessage(benchmark::State& state) {
  PrepareProcess();
  for (auto _ : state) {
    kestrova::HookMessage msg{true, 0x000F /* paint */, 0};
    benchmark::DoNotOptimize(kestrova::FilterKeyMessage(msg, true));
    benchmark::DoNotOptimize(msg);
  }
}
BENCHMARK(BM_NonKeyboardMessage);

void BM_CharacterMessage(benchmark::State& state) {
  PrepareProcess();
  for (auto _ : state) {
    kestrova::HookMessage msg{true, kestrova::kMsgChar, 'k'};
    benchmark::DoNotOptimize(kestrova::FilterKeyMessage(msg, true));
    benchmark::DoNotOptimize(msg);
  }
}
BENCHMARK(BM_CharacterMessage);

// The whole call as the DLL makes it: the thread's mark around the filter,
// and a character message right behind its key-down, which takes the
// key-down's modifiers instead of asking the system again.
void BM_KeyDownAndItsCharacterThroughHookCall(benchmark::State& state) {
  PrepareProcess();
  std::uint32_t time = 0;
  for (auto _ : state) {
    ++time;
    kestrova::HookMessage down{true, kestrova::kMsgKeyDown, 'K', time, 7};
    { const kestrova::HookCall call(&down, down, true); }
    kestrova::HookMessage ch{true, kestrova::kMsgChar, 'k', time, 7};
    { const kestrova::HookCall call(&ch, ch, true); }
    benchmark::DoNotOptimize(ch);
  }
}
BENCHMARK(BM_KeyDownAndItsCharacterThroughHookCall);

void BM_KeyDownMessage(benchmark::State& state) {
  PrepareProcess();
  for (auto _ : state) {
    kestrova::HookMessage msg{true, kestrova::kMsgKeyDown, 'K'};
    benchmark::DoNotOptimize(kestrova::FilterKeyMessage(msg, true));
    benchmark::DoNotOptimize(msg);
  }
}
BENCHMARK(BM_KeyDownMessage);

}  // namespace
