// The install call's guard, agreed between the program and the hook library.
// The program passes (library handle, library handle + kInstallHandleOffset,
// kInstallGuardNumber) to the library's export ordinal 2; anything else is
// refused. These are not secrets: they only keep a stray caller from
// installing the system-wide hook by accident.
#pragma once

#include <cstdint>

namespace kestrova {

inline constexpr std::uintptr_t kInstallHandleOffset = 0x5A;
inline constexpr std::uint32_t kInstallGuardNumber = 0x4B355271u;

// Export ordinals of KESTR.DLL (exported by ordinal only, with no names).
inline constexpr int kKeyHookProcOrdinal = 1;
inline constexpr int kInstallKeyHookOrdinal = 2;

inline constexpr char kHookLibraryFileName[] = "KESTR.DLL";

// The 32-bit side: the same library built for 32-bit programs, installed in
// the Windows directory beside KESTR.DLL, and the small 32-bit program (in
// the program's folder) that the program starts to install it, since
// Windows maps a hook library only into processes of its own bitness.
inline constexpr char kHookLibrary32FileName[] = "KESTR32.DLL";
inline constexpr char kHookHost32FileName[] = "KESTRHOST32.EXE";

}  // namespace kestrova
