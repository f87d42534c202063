// The Windows services of the shell: the single-instance check with a named
// mutex, the call into the hook library's install export, and the 32-bit
// side's host process.
#pragma once

#include <windows.h>

#include <functional>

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
  void StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library,
                     std::function<void(bool)> answered) override;
  void StopHookHost() override;
  bool ThirtyTwoBitSideRunning() override;

  // A start of the host, shared by the thread of the user interface and the
  // thread that runs it (win32_shell_services.cc).
  struct PendingStart;

 private:
  // The window that receives the starting thread's answer (made at the
  // first start); it is a window, not the thread, so the answer also gets
  // through while a box or a menu runs its own message loop.
  HWND AnswerWindow();
  // The starting thread answered: the host is taken (or its failure told).
  void TakeAnswer();
  static LRESULT CALLBACK AnswerProc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp);

  HANDLE instanceMutex_ = nullptr;
  HWND answerWindow_ = nullptr;
  // The start not yet taken (null when none), and who waits for its answer.
  PendingStart* pending_ = nullptr;
  std::function<void(bool)> answered_;
  // The 32-bit side while it runs: the host's process and the event that
  // tells it to end (both null when none runs).
  HANDLE hostProcess_ = nullptr;
  HANDLE hostStop_ = nullptr;
};

}  // namespace kestrova::app
