// The probe's bounded answer.
#include "app/main/probe_reply.h"

namespace kestrova::app {

namespace {

// True when the window's process runs in the same session as this one.
bool InOurSession(HWND window) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  DWORD theirs = 0;
  DWORD ours = 0;
  return process != 0 && ProcessIdToSessionId(process, &theirs) &&
         ProcessIdToSessionId(GetCurrentProcessId(), &ours) && theirs == ours;
}

}  // namespace

bool ReplyToProbe(HWND asking, HWND from, ULONG_PTR kind, std::string_view text) {
  if (asking == nullptr || !IsWindow(asking) || !InOurSession(asking)) return false;
  COPYDATASTRUCT data{};
  data.dwData = kind;
  data.cbData = static_cast<DWORD>(text.size());
  data.lpData = const_cast<char*>(text.data());
  DWORD_PTR taken = 0;
  return SendMessageTimeoutA(asking, WM_COPYDATA, reinterpret_cast<WPARAM>(from),
                             reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG | SMTO_BLOCK,
                             kProbeReplyTimeoutMs, &taken) != 0;
}

}  // namespace kestrova::app
