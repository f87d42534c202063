#include "hooklib/compiled_layout.h"

#include "hooklib/hook_os.h"
#include "shared/compiled_layout_format.h"

namespace kestrova {
namespace {

LayoutTables gLayout;  // zero-initialised in every process that maps the library

constexpr unsigned kPathCapacity = 300;

}  // namespace

LayoutTables& ProcessLayout() noexcept { return gLayout; }

void ClearProcessLayout() noexcept {
  for (auto& table : gLayout.tables) {
    for (auto& entry : table) entry = 0;
  }
  gLayout.linkKey = 0;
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

bool LoadCompiledLayout() noexcept {
  char16_t directory[kPathCapacity];
  char16_t path[kPathCapacity];
  if (hookos::WindowsDirectory(directory, kPathCapacity) == 0) return false;
  if (!BuildCompiledLayoutPath(directory, path, kPathCapacity)) return false;

  hookos::File* file = hookos::OpenExistingForRead(path);
  if (file == nullptr) return false;
  if (hookos::FileSize(file) <= 0) {
    hookos::Close(file);
    return false;
  }

  // The marker byte at 249 is read past; the link key follows it. A read that
  // comes up short leaves zeros, so a short file means "no assignment".
  unsigned char head[2] = {0, 0};
  unsigned char window[kReadWindowSize];
  for (auto& b : window) b = 0;
  if (hookos::Seek(file, kMarkerOffset)) {
    unsigned got = 0;
    while (got < sizeof head) {
      const unsigned n = hookos::Read(file, head + got, sizeof head - got);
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
  hookos::Close(file);

  gLayout.linkKey = head[1];
  int p = 0;
  for (int t = kFirstKeyType; t <= kLastKeyType; ++t) {
    const auto& order = BaseCharactersOf(t);
    for (int i = 0; i < kKeysPerType; ++i) {
      gLayout.tables[t][order.codes[i]] = static_cast<std::int16_t>(window[p++]);
    }
  }
  return true;
}

}  // namespace kestrova
