// Byte format of the compiled layout file RVX.KBL, which carries the default
// layout from the program to the hook library. The program rewrites offsets
// 249-538 in place and never creates the file; the hook library reads it in
// each process at that process's first key-down, and again after each
// announced change of the default layout.
#pragma once

#include "shared/key_types.h"

namespace kestrova {

inline constexpr char kCompiledLayoutFileName[] = "RVX.KBL";
// A user's own compiled layout lies in this folder of the user's local
// application data (the folder the environment variable names):
// %LOCALAPPDATA%\Kestrova\RVX.KBL. RVX.KBL in the Windows directory is the
// machine's default, read for a user who has no file of their own.
inline constexpr char kUserDataVariable[] = "LOCALAPPDATA";
inline constexpr char kUserLayoutFolderName[] = "Kestrova";

inline constexpr int kMarkerOffset = 249;   // written on every engine load, never read back
inline constexpr int kLinkKeyOffset = 250;  // upper-case code of the link key, 0 = none
inline constexpr int kBlocksOffset = 251;   // six blocks of 48 entries, key types 1 to 6
// The library reads a window of this many bytes from kBlocksOffset and uses
// the first kAssignmentCount of them.
inline constexpr int kReadWindowSize = 340;
// Size of a complete installed file, and the smallest file the writer accepts.
inline constexpr int kCompiledLayoutFullSize = kBlocksOffset + kAssignmentCount;  // 539
inline constexpr int kCompiledLayoutMinSize = 500;
// The one value the program writes at kMarkerOffset, in full and short mode.
inline constexpr std::uint8_t kMarkerByteValue = 0x4B;  // 'K'

// Offset in the file of the entry for a key type and base character, or -1.
constexpr int CompiledEntryOffset(int keyType, int code) noexcept {
  const int index = AssignmentIndex(keyType, code);
  return index < 0 ? -1 : kBlocksOffset + index;
}

static_assert(kCompiledLayoutFullSize == 539);
static_assert(CompiledEntryOffset(kKeyTypeNormal, 'a') == 273);
static_assert(CompiledEntryOffset(kKeyTypeShift, ' ') == 299);
static_assert(CompiledEntryOffset(kKeyTypeShift, 'A') == 315);
static_assert(CompiledEntryOffset(kKeyTypeShift, '~') == 346);
static_assert(CompiledEntryOffset(kKeyTypeF2, 'z') == 490);
static_assert(CompiledEntryOffset(kKeyTypeLink, 'k') == 523);

}  // namespace kestrova
