#include "hooklib/hook_install.h"

#include "hooklib/hook_os.h"
#include "hooklib/key_filter.h"
#include "shared/install_guard.h"

namespace kestrova {

std::int16_t InstallKeyHook(std::uintptr_t module, std::uintptr_t moduleWithOffset, std::uint32_t guard) noexcept {
  if (module == 0) return 0;
  if (moduleWithOffset != module + kInstallHandleOffset) return 0;
  if (guard != kInstallGuardNumber) return 0;
  // Kept across a re-install, so other processes never see a gap.
  if (!hookos::HoldOwnerMark()) return 0;
  hookos::RemoveMessageHook();  // calling twice replaces the hook rather than stacking two
  // Windows calls the hook in this process for the messages of programs of
  // the other bitness too; the filter leaves those alone while this is set.
  const bool installed = hookos::InstallMessageHook(module);
  ProcessHookState().hookInstalledHere.store(installed ? 1 : 0);
  if (!installed) {
    // Nothing is hooked: said as a failure, so the program shows typing off.
    hookos::ReleaseOwnerMark();
    return 0;
  }
  return 1;
}

void RemoveKeyHook() noexcept {
  hookos::RemoveMessageHook();
  ProcessHookState().hookInstalledHere.store(0);
  hookos::ReleaseOwnerMark();
}

}  // namespace kestrova
