#include "hooklib/hook_install.h"

#include "hooklib/hook_os.h"
#include "shared/install_guard.h"

namespace kestrova {

std::int16_t InstallKeyHook(std::uintptr_t module, std::uintptr_t moduleWithOffset, std::uint32_t guard) noexcept {
  if (module == 0) return 0;
  if (moduleWithOffset != module + kInstallHandleOffset) return 0;
  if (guard != kInstallGuardNumber) return 0;
  // Kept across a re-install, so other processes never see a gap.
  if (!hookos::HoldOwnerMark()) return 0;
  hookos::RemoveMessageHook();  // calling twice replaces the hook rather than stacking two
  if (!hookos::InstallMessageHook(module)) hookos::ReleaseOwnerMark();
  return 1;
}

void RemoveKeyHook() noexcept {
  hookos::RemoveMessageHook();
  hookos::ReleaseOwnerMark();
}

}  // namespace kestrova
