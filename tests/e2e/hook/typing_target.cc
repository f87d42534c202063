// A typing target for the hook library's end-to-end tests: one window that
// logs every keyboard and character message its window procedure receives,
// that is what an application sees after the hook.
//
//   typing_target.exe TITLE LOGFILE [ansi|unicode] [peek] [font=FACE]
//
// "ansi" registers an ANSI window class and pumps with the ANSI calls (the
// window gets bytes of the ANSI code page); "unicode" does both in their
// Unicode forms. "peek" peeks at each message before removing it, as many
// class libraries' idle loops do. "font=FACE" makes it an editor of sorts:
// it keeps the characters it receives (Backspace takes the last one back)
// and draws them in that font, large, as a program writing in a legacy font
// does. Log lines: "<NAME> <code>\n".
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HANDLE gLog = INVALID_HANDLE_VALUE;
HFONT gFont = nullptr;      // the face of "font=FACE"; none: nothing is drawn
std::wstring gTypedWide;    // what a Unicode window received
std::string gTypedBytes;    // what an ANSI window received

void LogLine(const char* name, unsigned long long code) {
  char line[64];
  const int n = std::snprintf(line, sizeof line, "%s %llu\n", name, code);
  DWORD written = 0;
  WriteFile(gLog, line, static_cast<DWORD>(n), &written, nullptr);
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
void PaintTyped(HWND hwnd) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd, &paint);
  HGDIOBJ old = SelectObject(dc, gFont);
  SetBkMode(dc, TRANSPARENT);
  if (kUnicode) {
    TextOutW(dc, 16, 40, gTypedWide.c_str(), static_cast<int>(gTypedWide.size()));
  } else {
    TextOutA(dc, 16, 40, gTypedBytes.c_str(), static_cast<int>(gTypedBytes.size()));
  }
  SelectObject(dc, old);
  EndPaint(hwnd, &paint);
}

template <bool kUnicode>
LRESULT CALLBACK TargetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (gFont != nullptr && message == WM_CHAR) {
    if (kUnicode) {
      KeepCharacter(gTypedWide, wParam);
    } else {
      KeepCharacter(gTypedBytes, wParam);
    }
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (gFont != nullptr && message == WM_PAINT) {
    PaintTyped<kUnicode>(hwnd);
    return 0;
  }
  if (const char* name = NameOf(message)) {
    LogLine(name, wParam);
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

template <bool kUnicode>
int Pump(bool peekFirst) {
  MSG msg;
  for (;;) {
    if (peekFirst) {
      BOOL peeked = kUnicode ? PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)
                             : PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      if (!peeked) {
        WaitMessage();
        continue;
      }
    }
    BOOL got = kUnicode ? GetMessageW(&msg, nullptr, 0, 0) : GetMessageA(&msg, nullptr, 0, 0);
    if (got <= 0) return 0;
    TranslateMessage(&msg);
    if (kUnicode) {
      DispatchMessageW(&msg);
    } else {
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: typing_target TITLE LOGFILE [ansi|unicode] [peek] [font=FACE]\n");
    return 2;
  }
  const bool unicode = argc > 3 && std::strcmp(argv[3], "unicode") == 0;
  bool peek = false;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "peek") == 0) peek = true;
    if (std::strncmp(argv[i], "font=", 5) == 0) {
      gFont = CreateFontA(-40, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                          CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, argv[i] + 5);
    }
  }
  gLog = CreateFileA(argv[2], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
  if (gLog == INVALID_HANDLE_VALUE) return 3;

  HINSTANCE instance = GetModuleHandleA(nullptr);
  HWND hwnd = nullptr;
  if (unicode) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = TargetProc<true>;
    wc.hInstance = instance;
    wc.lpszClassName = L"KestrovaTypingTargetW";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&wc);
    wchar_t title[256];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, title, 256);
    hwnd = CreateWindowW(wc.lpszClassName, title, WS_OVERLAPPEDWINDOW, 50, 50, 400, 200, nullptr, nullptr,
                         instance, nullptr);
  } else {
    WNDCLASSA wc{};
    wc.lpfnWndProc = TargetProc<false>;
    wc.hInstance = instance;
    wc.lpszClassName = "KestrovaTypingTargetA";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&wc);
    hwnd = CreateWindowA(wc.lpszClassName, argv[1], WS_OVERLAPPEDWINDOW, 50, 50, 400, 200, nullptr, nullptr,
                         instance, nullptr);
  }
  if (hwnd == nullptr) return 4;
  ShowWindow(hwnd, SW_SHOW);
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
  const int rc = unicode ? Pump<true>(peek) : Pump<false>(peek);
  CloseHandle(gLog);
  if (gFont != nullptr) DeleteObject(gFont);
  return rc;
}
