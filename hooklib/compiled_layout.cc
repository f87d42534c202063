#include "hooklib/compiled_layout.h"

#include <atomic>

#include "hooklib/double_buffer.h"
#include "hooklib/hook_os.h"
#include "shared/compiled_layout_format.h"

namespace kestrova {
namespace {

// Zero-initialised in every process that maps the library: no code runs to
// build it (the DLL has no runtime to run constructors).
constinit DoubleBuffer<LayoutTables> gLayouts;

constexpr unsigned kPathCapacity = 300;

void ClearTables(LayoutTables& layout) noexcept {
  for (auto& table : layout.tables) {
    for (auto& entry : table) entry = 0;
  }
  layout.linkKey = 0;
}

// Loads are numbered as they start; the number of the load whose tables are
// in force is written only by the thread that holds the spare buffer
// (BeginWrite lets one writer at a time), so it needs no lock of its own.
constinit std::atomic<std::uint32_t> gLoadsStarted{0};
constinit std::uint32_t gLoadInForce = 0;

// Reads up to `count` bytes at the file's position into `buf`; returns how
// many came (fewer only at the end of the file or on a failed read).
unsigned ReadUpTo(hookos::File* file, unsigned char* buf, unsigned count) noexcept {
  unsigned got = 0;
  while (got < count) {
    const unsigned n = hookos::Read(file, buf + got, count - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// The bytes of [offset, offset + count) that a file of `size` bytes holds.
unsigned BytesHeld(long long size, unsigned offset, unsigned count) noexcept {
  if (size <= static_cast<long long>(offset)) return 0;
  const long long held = size - offset;
  return held < count ? static_cast<unsigned>(held) : count;
}

// Reads the link key and the assignment window of an open file of `size`
// bytes; what lies past the end stays zero ("no assignment"). False when a
// seek fails or a read brings fewer bytes than the file holds there: the
// caller then keeps the tables in force rather than take zeros for them.
bool ReadAssignments(hookos::File* file, long long size, unsigned char head[2],
                     unsigned char (&window)[kReadWindowSize]) noexcept {
  // The marker byte at 249 is read past; the link key follows it.
  if (!hookos::Seek(file, kMarkerOffset)) return false;
  if (ReadUpTo(file, head, 2) < BytesHeld(size, kMarkerOffset, 2)) return false;
  return ReadUpTo(file, window, sizeof window) >= BytesHeld(size, kMarkerOffset + 2, sizeof window);
}

// Makes the tables that load `ticket` read the process's, unless a load that
// started later (so read the file later) is in force already.
LayoutLoad PublishLayout(std::uint32_t ticket, std::uint32_t linkKey,
                         const unsigned char (&window)[kReadWindowSize]) noexcept {
  LayoutTables* next = BeginLayoutReplacement();
  if (next == nullptr) return LayoutLoad::kTablesBusy;
  if (ticket < gLoadInForce) {
    CompleteLayoutReplacement(false);
    return LayoutLoad::kLoaded;
  }
  gLoadInForce = ticket;
  next->linkKey = linkKey;
  int p = 0;
  for (int t = kFirstKeyType; t <= kLastKeyType; ++t) {
    const auto& order = BaseCharactersOf(t);
    for (int i = 0; i < kKeysPerType; ++i) {
      next->tables[t][order.codes[i]] = static_cast<std::int16_t>(window[p++]);
    }
  }
  CompleteLayoutReplacement(true);
  return LayoutLoad::kLoaded;
}

}  // namespace

LayoutInForce::LayoutInForce() noexcept : index_(gLayouts.Pin()), tables_(&gLayouts.At(index_)) {}
LayoutInForce::~LayoutInForce() noexcept { gLayouts.Unpin(index_); }

const LayoutTables& ProcessLayout() noexcept { return gLayouts.Current(); }

LayoutTables* BeginLayoutReplacement() noexcept {
  LayoutTables* next = gLayouts.BeginWrite();
  if (next != nullptr) ClearTables(*next);
  return next;
}

void CompleteLayoutReplacement(bool publish) noexcept {
  if (publish) {
    gLayouts.Publish();
  } else {
    gLayouts.Abandon();
  }
}

void ClearProcessLayout() noexcept {
  if (BeginLayoutReplacement() != nullptr) CompleteLayoutReplacement(true);
}

bool BuildCompiledLayoutPath(const char16_t* windowsDirectory, char16_t* out,
                             unsigned capacity) noexcept {
  unsigned n = 0;
  while (windowsDirectory[n] != u'\0') ++n;
  const bool isRoot = n <= 3;
  unsigned needed = n + (isRoot ? 0 : 1) + (sizeof(kCompiledLayoutFileName) - 1) + 1;
  if (needed > capacity) return false;
  unsigned pos = 0;
  for (unsigned i = 0; i < n; ++i) out[pos++] = windowsDirectory[i];
  if (!isRoot) out[pos++] = u'\\';
  for (unsigned i = 0; kCompiledLayoutFileName[i] != '\0'; ++i) {
    out[pos++] = static_cast<char16_t>(kCompiledLayoutFileName[i]);
  }
  out[pos] = u'\0';
  return true;
}

namespace {

// Reads one compiled layout file into the process's tables. A file shorter
// than `minimumSize` is left unread (kNoLayout), as is a missing or empty
// one; a file that cannot be opened or read now gives kTryAgain.
LayoutLoad LoadLayoutFile(const char16_t* path, long long minimumSize,
                          std::uint32_t ticket) noexcept {
  bool noSuchFile = false;
  hookos::File* file = hookos::OpenExistingForRead(path, noSuchFile);
  if (file == nullptr) return noSuchFile ? LayoutLoad::kNoLayout : LayoutLoad::kTryAgain;
  const long long size = hookos::FileSize(file);
  if (size < minimumSize) {
    hookos::Close(file);
    return size < 0 ? LayoutLoad::kTryAgain : LayoutLoad::kNoLayout;
  }
  unsigned char head[2] = {0, 0};
  unsigned char window[kReadWindowSize];
  for (auto& b : window) b = 0;
  const bool read = ReadAssignments(file, size, head, window);
  hookos::Close(file);
  if (!read) return LayoutLoad::kTryAgain;
  return PublishLayout(ticket, head[1], window);
}

// Loads the user's own file when the process has a user data folder; false
// when there is none or it did not give a layout, so the machine file is
// read instead. Only a file read whole counts: never a half table.
bool LoadUserLayoutFile(std::uint32_t ticket, LayoutLoad& load) noexcept {
  char16_t directory[kPathCapacity];
  char16_t path[kPathCapacity];
  if (hookos::UserDataDirectory(directory, kPathCapacity) == 0) return false;
  if (!BuildUserLayoutPath(directory, path, kPathCapacity)) return false;
  load = LoadLayoutFile(path, kCompiledLayoutFullSize, ticket);
  return load == LayoutLoad::kLoaded || load == LayoutLoad::kTablesBusy;
}

}  // namespace

bool BuildUserLayoutPath(const char16_t* userDataDirectory, char16_t* out,
                         unsigned capacity) noexcept {
  unsigned n = 0;
  while (userDataDirectory[n] != u'\0') ++n;
  if (n == 0) return false;
  const bool endsInBackslash = userDataDirectory[n - 1] == u'\\';
  const unsigned needed = n + (endsInBackslash ? 0 : 1) + (sizeof(kUserLayoutFolderName) - 1) + 1 +
                          (sizeof(kCompiledLayoutFileName) - 1) + 1;
  if (needed > capacity) return false;
  unsigned pos = 0;
  for (unsigned i = 0; i < n; ++i) out[pos++] = userDataDirectory[i];
  if (!endsInBackslash) out[pos++] = u'\\';
  for (unsigned i = 0; kUserLayoutFolderName[i] != '\0'; ++i) {
    out[pos++] = static_cast<char16_t>(kUserLayoutFolderName[i]);
  }
  out[pos++] = u'\\';
  for (unsigned i = 0; kCompiledLayoutFileName[i] != '\0'; ++i) {
    out[pos++] = static_cast<char16_t>(kCompiledLayoutFileName[i]);
  }
  out[pos] = u'\0';
  return true;
}

LayoutLoad LoadCompiledLayout() noexcept {
  const std::uint32_t ticket = gLoadsStarted.fetch_add(1) + 1;
  LayoutLoad load = LayoutLoad::kNoLayout;
  if (LoadUserLayoutFile(ticket, load)) return load;

  char16_t directory[kPathCapacity];
  char16_t path[kPathCapacity];
  if (hookos::WindowsDirectory(directory, kPathCapacity) == 0) return LayoutLoad::kNoLayout;
  if (!BuildCompiledLayoutPath(directory, path, kPathCapacity)) return LayoutLoad::kNoLayout;
  return LoadLayoutFile(path, 1, ticket);
}

}  // namespace kestrova
