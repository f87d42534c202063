// Message-pump throughput under a real window system with the translation
// hook installed, against a hook that only calls the next hook, in one run.
// Both are thread hooks of this program, so the comparison sees exactly the
// cost the filter adds to every message a thread takes from its queue.
//
//   hook_pump_bench.exe [path of KESTR.DLL]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

LRESULT CALLBACK PassThroughHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR || message == WM_USER + 1) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr int kBatch = 1000;  // well under the queue's limit of posted messages
constexpr int kBatches = 5;

// Pumps kBatch * kBatches messages of the given number through GetMessage
// with the hook installed; returns nanoseconds per message.
double Pump(HWND hwnd, HOOKPROC proc, HMODULE module, UINT message, WPARAM wParam) {
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, proc, module, GetCurrentThreadId());
  if (hook == nullptr) return -1;
  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&start);
  MSG msg;
  for (int b = 0; b < kBatches; ++b) {
    for (int i = 0; i < kBatch; ++i) PostMessageW(hwnd, message, wParam, 0);
    for (int i = 0; i < kBatch; ++i) {
      GetMessageW(&msg, nullptr, 0, 0);
      DispatchMessageW(&msg);
    }
  }
  QueryPerformanceCounter(&end);
  UnhookWindowsHookEx(hook);
  return (end.QuadPart - start.QuadPart) * 1e9 / freq.QuadPart / (kBatch * kBatches);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::string dllPath;
  if (argc > 1) {
    dllPath = argv[1];
  } else {
    char dir[MAX_PATH];
    GetWindowsDirectoryA(dir, MAX_PATH);
    dllPath = std::string(dir) + "\\KESTR.DLL";
  }
  HMODULE dll = LoadLibraryA(dllPath.c_str());
  if (dll == nullptr) {
    std::printf("cannot load %s\n", dllPath.c_str());
    return 1;
  }
  auto keyHook = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(dll, MAKEINTRESOURCEA(1))));

  WNDCLASSW wc{};
  wc.lpfnWndProc = QuietProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"KestrovaPumpBench";
  RegisterClassW(&wc);
  HWND hwnd = CreateWindowW(wc.lpszClassName, L"pump bench", 0, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                            nullptr);

  // One key-down first, so the filter's one-time layout load is behind us.
  HHOOK warm = SetWindowsHookExW(WH_GETMESSAGE, keyHook, dll, GetCurrentThreadId());
  PostMessageW(hwnd, WM_KEYDOWN, 'K', 0);
  MSG msg;
  GetMessageW(&msg, nullptr, 0, 0);
  UnhookWindowsHookEx(warm);

  struct Kind {
    const char* name;
    UINT message;
    WPARAM wParam;
  };
  const Kind kinds[] = {{"non-keyboard message", WM_USER + 1, 0}, {"character message", WM_CHAR, 'k'}};
  for (const Kind& kind : kinds) {
    std::vector<double> plain, filtered;
    for (int round = 0; round < 7; ++round) {  // alternate, so drift hits both alike
      plain.push_back(Pump(hwnd, PassThroughHook, nullptr, kind.message, kind.wParam));
      filtered.push_back(Pump(hwnd, keyHook, dll, kind.message, kind.wParam));
    }
    const double p = Median(plain), f = Median(filtered);
    std::printf("%-22s pass-through hook %8.1f ns/msg   KeyHookProc %8.1f ns/msg   ratio %.3f\n", kind.name, p, f,
                f / p);
  }
  DestroyWindow(hwnd);
  FreeLibrary(dll);
  return 0;
}
