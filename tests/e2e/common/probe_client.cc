// The end-to-end drivers' side of the probe message.
#include "tests/e2e/common/probe_client.h"

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {

namespace {

// Registered as a window message in Ask; the program answers only if it registers the same name.
constexpr char kProbe[] = "Kestrova.ShellProbe";

// Filled by AnswerProc while Ask waits; AskText clears it before asking, so stale text from an
// earlier answer is never returned.
std::string gAnswer;

LRESULT CALLBACK AnswerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COPYDATA) {
    auto* data = reinterpret_cast<COPYDATASTRUCT*>(lp);
    // Copies exactly cbData bytes, so the text need not end in a null.
    gAnswer.assign(static_cast<const char*>(data->lpData), data->cbData);
    return 1;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

// A message-only window that receives the probe's text answers.
HWND AnswerWindow() {
  // Created once and reused for every later question; as a message-only window it is never shown.
  static HWND window = nullptr;
  if (window != nullptr) return window;
  WNDCLASSA wc{};
  wc.lpfnWndProc = AnswerProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "KestrovaDriverAnswer";
  RegisterClassA(&wc);
  window = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
  return window;
}

}  // namespace

LRESULT Ask(HWND main, WPARAM what, LPARAM arg) {
  DWORD_PTR result = 0;
  // A timeout, a failed send and an answer of 0 all give 0.
  if (!SendMessageTimeoutA(main, RegisterWindowMessageA(kProbe), what, arg, SMTO_NORMAL, 5000, &result)) {
    return 0;
  }
  return static_cast<LRESULT>(result);
}

bool AskText(HWND main, WPARAM what, std::string& text) {
  gAnswer.clear();
  // The answer window travels as the argument; a 0 result counts as no answer, even if text
  // arrived.
  if (Ask(main, what, reinterpret_cast<LPARAM>(AnswerWindow())) == 0) return false;
  text = gAnswer;
  return true;
}

void Send(INPUT input) {
  SendInput(1, &input, sizeof(input));
  Sleep(40);
}

void PointerAt(int x, int y, DWORD flags) { Send(PointerInput(x, y, flags)); }

bool ClickAt(LRESULT packed) {
  if (packed == 0) return false;
  // Casting each half to short keeps negative coordinates: a low word of 0xFFFF gives x = -1.
  const int x = static_cast<short>(LOWORD(packed));
  const int y = static_cast<short>(HIWORD(packed));
  PointerAt(x, y, 0);
  PointerAt(x + 1, y, 0);
  PointerAt(x, y, MOUSEEVENTF_LEFTDOWN);
  PointerAt(x, y, MOUSEEVENTF_LEFTUP);
  return true;
}

void PressKey(WORD vk) {
  Send(KeyInput(vk, false));
  Send(KeyInput(vk, true));
}

}  // namespace kestrova::e2e
