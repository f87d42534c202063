// InstallKeyHook's checks and steps, and the removal at the library's detach,
// over the OS services of hook_os.h. The Windows glue (win32/kestr_dll.cc)
// only converts the arguments.
#pragma once

#include <cstdint>

namespace kestrova {

// Installs the message-retrieval hook for every thread of the desktop, with
// the procedure at ordinal 1 of `module`, once the arguments show the
// program's call (the handle plus kInstallHandleOffset, kInstallGuardNumber).
// The installing program's mark is taken first: every process lets keys pass
// while no mark exists, so a hook installed without one would translate
// nothing. Returns 1 when the hook was (re)installed, 0 when the call was
// refused, the mark could not be created or the system refused the hook; a
// refused call changes nothing, and a failed mark or a hook the system
// refused leaves nothing hooked.
std::int16_t InstallKeyHook(std::uintptr_t module, std::uintptr_t moduleWithOffset, std::uint32_t guard) noexcept;

// The detach of the installing process: removes its hook and lets go of its
// mark; from then on every process lets keys pass, even one where a killed
// program's hook remains. Nothing in any other process.
void RemoveKeyHook() noexcept;

}  // namespace kestrova
