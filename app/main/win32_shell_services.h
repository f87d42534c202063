// The Windows services of the shell: the single-instance check with a named
// mutex, the call into the hook library's install export, and the 32-bit
// side's host process.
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
  bool StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library) override;
  void StopHookHost() override;
  bool ThirtyTwoBitSideRunning() override;

 private:
  HANDLE instanceMutex_ = nullptr;
  // The 32-bit side while it runs: the host's process and the event that
  // tells it to end (both null when none runs).
  HANDLE hostProcess_ = nullptr;
  HANDLE hostStop_ = nullptr;
};

}  // namespace kestrova::app
