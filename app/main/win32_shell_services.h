// The Windows services of the shell: the single-instance check with a named
// mutex and the call into the hook library's install export.
#pragma once

#include <windows.h>

#include "app/shell/shell_context.h"

namespace kestrova::app {

class Win32ShellServices final : public shell::ShellServices {
 public:
  Win32ShellServices() = default;
  ~Win32ShellServices() override;
  Win32ShellServices(const Win32ShellServices&) = delete;
  Win32ShellServices& operator=(const Win32ShellServices&) = delete;

  bool AnotherInstanceRunning() override;
  std::int16_t CallInstallKeyHook(std::uintptr_t procAddress, std::uintptr_t library,
                                  std::uintptr_t libraryPlusOffset, std::uint32_t guard) override;

 private:
  HANDLE instanceMutex_ = nullptr;
};

}  // namespace kestrova::app
