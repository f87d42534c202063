// A typing target for the hook library's end-to-end tests: a window that
// logs every keyboard and character message its window procedure receives,
// that is what an application sees after the hook.
//
//   typing_target.exe TITLE LOGFILE [ansi|unicode] [peek] [font=FACE]
//                     [+ TITLE LOGFILE ...]
//
// "ansi" registers an ANSI window class and pumps with the ANSI calls (the
// window gets bytes of the ANSI code page); "unicode" does both in their
// Unicode forms. "peek" peeks at each message before removing it, as many
// class libraries' idle loops do. "font=FACE" makes it an editor of sorts:
// it keeps the characters it receives (Backspace takes the last one back)
// and draws them in that font, large, as a program writing in a legacy font
// does. Log lines: "<NAME> <code>\n". Groups after "+" open more windows
// in the same process and thread; each message is read as the focused
// window's group says (the 32-bit check starts one process for all its
// windows: each start costs a minute under emulation).
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One window of the target, on a thread of its own with its own pump.
struct WindowSpec {
  const char* title = nullptr;
  const char* logPath = nullptr;
  bool unicode = false;
  bool peek = false;
  const char* fontFace = nullptr;
};

// What a window keeps: its log, its font and the characters it received.
struct WindowState {
  const WindowSpec* spec = nullptr;
  HANDLE log = INVALID_HANDLE_VALUE;
  HFONT font = nullptr;      // the face of "font=FACE"; none: nothing is drawn
  std::wstring typedWide;    // what a Unicode window received
  std::string typedBytes;    // what an ANSI window received
};

void LogLine(HANDLE log, const char* name, unsigned long long code) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%s %llu\n", name, code);
  DWORD written = 0;
  WriteFile(log, line, static_cast<DWORD>(n), &written, nullptr);
}

const char* NameOf(UINT message) {
  switch (message) {
    case WM_KEYDOWN: return "KEYDOWN";
    case WM_KEYUP: return "KEYUP";
    case WM_CHAR: return "CHAR";
    case WM_SYSKEYDOWN: return "SYSKEYDOWN";
    case WM_SYSKEYUP: return "SYSKEYUP";
    case WM_SYSCHAR: return "SYSCHAR";
    case WM_DEADCHAR: return "DEADCHAR";
    default: return nullptr;
  }
}

// Keeps a received character as an editor does: Backspace takes one back.
template <typename Text>
void KeepCharacter(Text& text, WPARAM code) {
  if (code == 8) {
    if (!text.empty()) text.pop_back();
  } else if (code >= 32) {
    text.push_back(static_cast<typename Text::value_type>(code));
  }
}

// Draws the kept characters in the chosen font: bytes with TextOutA in an
// ANSI window, characters with TextOutW in a Unicode one.
template <bool kUnicode>
void PaintTyped(HWND hwnd, const WindowState& state) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HGDIOBJ old = SelectObject(dc, state.font);
  SetBkMode(dc, TRANSPARENT);
  if (kUnicode) {
    TextOutW(dc, 16, 40, state.typedWide.c_str(), static_cast<int>(state.typedWide.size()));
  } else {
    TextOutA(dc, 16, 40, state.typedBytes.c_str(), static_cast<int>(state.typedBytes.size()));
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

template <bool kUnicode>
LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (state == nullptr) {
    return kUnicode ? DefWindowProcW(hwnd, message, wParam, lParam) : DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (state->font != nullptr && message == WM_CHAR) {
    if (kUnicode) {
      KeepCharacter(state->typedWide, wParam);
    } else {
      KeepCharacter(state->typedBytes, wParam);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (state->font != nullptr && message == WM_PAINT) {
    PaintTyped<kUnicode>(hwnd, *state);
    return 0;
  }
  if (const char* name = NameOf(message)) {
    LogLine(state->log, name, wParam);
    // Swallow system keys so Alt never opens a window menu mid-test.
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR) return 0;
  }
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return kUnicode ? DefWindowProcW(hwnd, message, wParam, lParam)
                  : DefWindowProcA(hwnd, message, wParam, lParam);
}

// Reads and dispatches one message the way the window's program would;
// false at WM_QUIT.
template <bool kUnicode>
bool PumpOne(bool peekFirst) {
  MSG msg;
  if (peekFirst) {
    BOOL peeked = kUnicode ? PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)
                           : PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (!peeked) {
      WaitMessage();
      return true;
    }
  }
  BOOL got = kUnicode ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0);
  if (got <= 0) return false;
  TranslateMessage(&msg);
  if (kUnicode) {
    DispatchMessageW(&msg);
  } else {
    DispatchMessageA(&msg);
  }
  return true;
}

// The window whose keyboard messages come next: the one with the focus, or
// the first.
const WindowSpec& FocusedSpec(const std::vector<WindowSpec>& windows) {
  HWND focus = GetFocus();
  if (focus != nullptr) {
    const auto* state = reinterpret_cast<const WindowState*>(GetWindowLongPtrA(focus, GWLP_USERDATA));
    if (state != nullptr) return *state->spec;
  }
  return windows.front();
}

// Every window is on this one thread (emulated 32-bit Wine is not safe with
// more GUI threads): each message is read the way the focused window's
// program reads, as the driver types into one window at a time.
void Pump(const std::vector<WindowSpec>& windows) {
  for (;;) {
    const WindowSpec& spec = FocusedSpec(windows);
    if (!(spec.unicode ? PumpOne<true>(spec.peek) : PumpOne<false>(spec.peek))) return;
  }
}

constexpr wchar_t kUnicodeClass[] = L"KestrovaTypingTargetW";
constexpr char kAnsiClass[] = "KestrovaTypingTargetA";

// Both classes, once, before any window's thread starts.
void RegisterTargetClasses() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSW wide{};
  wide.lpfnWndProc = TargetProc<true>;
  wide.hInstance = instance;
  wide.lpszClassName = kUnicodeClass;
  wide.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassW(&wide);
  WNDCLASSA ansi{};
  ansi.lpfnWndProc = TargetProc<false>;
  ansi.hInstance = instance;
  ansi.lpszClassName = kAnsiClass;
  ansi.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  RegisterClassA(&ansi);
}

HWND CreateTargetWindow(const WindowSpec& spec, WindowState* state) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (spec.unicode) {
    wchar_t title[256];
    MultiByteToWideChar(CP_ACP, 0, spec.title, -1, title, 256);
    return CreateWindowW(kUnicodeClass, title, WS_OVERLAPPEDWINDOW, 50, 50, 400, 200, nullptr, nullptr, instance,
                         state);
  }
  return CreateWindowA(kAnsiClass, spec.title, WS_OVERLAPPEDWINDOW, 50, 50, 400, 200, nullptr, nullptr, instance,
                       state);
}

// Opens the window's log and shows it: 0, or 3 without its log, 4 without
// its window.
int OpenWindow(const WindowSpec& spec, WindowState& state) {
  state.spec = &spec;
  if (spec.fontFace != nullptr) {
    state.font = CreateFontA(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                             CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, spec.fontFace);
  }
  state.log = CreateFileA(spec.logPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (state.log == INVALID_HANDLE_VALUE) return 3;
  HWND hwnd = CreateTargetWindow(spec, &state);
  if (hwnd == nullptr) return 4;
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  return 0;
}

void CloseWindowState(WindowState& state) {
  if (state.log != INVALID_HANDLE_VALUE) CloseHandle(state.log);
  if (state.font != nullptr) DeleteObject(state.font);
}

// Reads "TITLE LOGFILE [ansi|unicode] [peek] [font=FACE]" groups separated
// by "+"; false when a group lacks its title or log.
bool ParseWindows(int argc, char** argv, std::vector<WindowSpec>& windows) {
  for (int i = 1; i < argc;) {
    if (i + 1 >= argc || std::strcmp(argv[i], "+") == 0) return false;
    WindowSpec spec;
    spec.title = argv[i];
    spec.logPath = argv[i + 1];
    for (i += 2; i < argc && std::strcmp(argv[i], "+") != 0; ++i) {
      if (std::strcmp(argv[i], "unicode") == 0) spec.unicode = true;
      if (std::strcmp(argv[i], "peek") == 0) spec.peek = true;
      if (std::strncmp(argv[i], "font=", 5) == 0) spec.fontFace = argv[i] + 5;
    }
    if (i < argc) ++i;  // the "+"
    windows.push_back(spec);
  }
  return !windows.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<WindowSpec> windows;
  if (!ParseWindows(argc, argv, windows)) {
    std::fprintf(stderr, "usage: typing_target TITLE LOGFILE [ansi|unicode] [peek] [font=FACE] [+ TITLE LOGFILE ...]\n");
    return 2;
  }
  RegisterTargetClasses();
  std::vector<WindowState> states(windows.size());
  int rc = 0;
  for (std::size_t i = 0; i < windows.size() && rc == 0; ++i) {
    rc = OpenWindow(windows[i], states[i]);
  }
  // The process ends when one of its windows closes.
  if (rc == 0) Pump(windows);
  for (WindowState& state : states) CloseWindowState(state);
  return rc;
}
