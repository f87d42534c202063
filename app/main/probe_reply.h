// How the end-to-end probe answers with a text: a WM_COPYDATA to the window
// that asked. The probe must never hold the program up, so the answer is
// sent with a bound (a hung or slow asker is given up on) and only to a
// window of the program's own desktop session.
#pragma once

#include <windows.h>

#include <string_view>

namespace kestrova::app {

// How long the program waits for the asking window to take an answer.
inline constexpr UINT kProbeReplyTimeoutMs = 2000;

// Sends `text` as WM_COPYDATA (dwData `kind`) from `from` to `asking`. False,
// without sending, when `asking` is no window or belongs to another session;
// false when the asker did not take it within the bound.
bool ReplyToProbe(HWND asking, HWND from, ULONG_PTR kind, std::string_view text);

}  // namespace kestrova::app
