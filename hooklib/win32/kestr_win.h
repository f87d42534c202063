// What KESTR.DLL's entry point and its Windows services share.
#pragma once

namespace kestrova {

// The mark that tells every process whether the program that installed the
// hook still runs: a named event that the installing process creates at its
// install and closes when it releases the library. A killed program's handles
// are closed with its process, so its mark goes with it even where the
// system keeps its hook (Wine does, for as long as other processes run).
inline constexpr char kHookOwnerMarkName[] = "Kestrova.KeyHook.Installed";

namespace hookos {

// The thread slot behind ThreadFilteringRecord: taken at process attach,
// given back at detach.
void AllocateThreadSlot() noexcept;
void FreeThreadSlot() noexcept;

}  // namespace hookos
}  // namespace kestrova
