// The hook library's per-process copy of the default layout: six translation
// tables and the link key, read from RVX.KBL once, at the process's first
// removed key-down. Plain statics, private to each process that maps the DLL.
#pragma once

#include <cstdint>

#include "shared/key_types.h"

namespace kestrova {

struct LayoutTables {
  // tables[t][c]: the font code that key type t (1-6) assigns to base
  // character c, 0 when unassigned. Index 0 is unused.
  std::int16_t tables[kLastKeyType + 1][256];
  std::uint32_t linkKey;
};

// This process's tables, all zero until LoadCompiledLayout fills them.
LayoutTables& ProcessLayout() noexcept;

// Builds the path of RVX.KBL from the Windows directory: a backslash and the
// file name are appended, or the file name alone when the directory is three
// characters or shorter (a drive root such as C:\ ends in a backslash).
// Returns false when the result does not fit in `capacity`.
bool BuildCompiledLayoutPath(const char16_t* windowsDirectory, char16_t* out,
                             unsigned capacity) noexcept;

// Reads RVX.KBL from the Windows directory into this process's tables and
// link key. Returns false, leaving them as they were, when the file cannot be
// opened or is empty. Bytes beyond the end of a short file count as 0.
bool LoadCompiledLayout() noexcept;

// Resets the tables and the link key to their state at attach: all zero.
void ClearProcessLayout() noexcept;

}  // namespace kestrova
