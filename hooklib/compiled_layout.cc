#include "hooklib/compiled_layout.h"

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

// Reads the link key and the assignment window of an open file; a read that
// comes up short leaves zeros, so a short file means "no assignment".
void ReadAssignments(hookos::File* file, unsigned char head[2], unsigned char (&window)[kReadWindowSize]) noexcept {
  // The marker byte at 249 is read past; the link key follows it.
  if (!hookos::Seek(file, kMarkerOffset)) return;
  unsigned got = 0;
  while (got < 2) {
    const unsigned n = hookos::Read(file, head + got, 2 - got);
    if (n == 0) break;
    got += n;
  }
  got = 0;
  while (got < sizeof window) {
    const unsigned n = hookos::Read(file, window + got, sizeof window - got);
    if (n == 0) break;
    got += n;
  }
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

LayoutLoad LoadCompiledLayout() noexcept {
  char16_t directory[kPathCapacity];
  char16_t path[kPathCapacity];
  if (hookos::WindowsDirectory(directory, kPathCapacity) == 0) return LayoutLoad::kNoLayout;
  if (!BuildCompiledLayoutPath(directory, path, kPathCapacity)) return LayoutLoad::kNoLayout;

  bool noSuchFile = false;
  hookos::File* file = hookos::OpenExistingForRead(path, noSuchFile);
  if (file == nullptr) return noSuchFile ? LayoutLoad::kNoLayout : LayoutLoad::kTryAgain;
  const long long size = hookos::FileSize(file);
  if (size <= 0) {
    hookos::Close(file);
    return size == 0 ? LayoutLoad::kNoLayout : LayoutLoad::kTryAgain;
  }
  unsigned char head[2] = {0, 0};
  unsigned char window[kReadWindowSize];
  for (auto& b : window) b = 0;
  ReadAssignments(file, head, window);
  hookos::Close(file);

  LayoutTables* next = BeginLayoutReplacement();
  if (next == nullptr) return LayoutLoad::kTryAgain;  // another thread is replacing the tables right now
  next->linkKey = head[1];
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

}  // namespace kestrova
