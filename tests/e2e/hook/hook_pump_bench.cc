// Message-pump throughput under a real window system with the translation
// hook installed, against a hook that only calls the next hook, in one run.
// Both are thread hooks of this program, so the comparison sees exactly the
// cost the filter adds to every message a thread takes from its queue. A
// character message is measured as typing produces it, right behind its
// key-down (only the character message is timed), and alone; a key-down alone
// and a key-down with its character message (both timed, per pair).
//
//   hook_pump_bench.exe [path of KESTR.DLL]
#include <windows.h>

#include "hooklib/win32/kestr_win.h"
#include "shared/compiled_layout_format.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

LRESULT CALLBACK PassThroughHook(int code, WPARAM wParam, LPARAM lParam) {
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK QuietProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR || message == WM_KEYDOWN || message == WM_USER + 1) return 0;
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

constexpr int kBatch = 1000;  // well under the queue's limit of posted messages
// Rounds of each hook in turn, short so that the load of a shared machine
// drifts alike for both; each round is compared with the one before it.
constexpr int kRounds = 41;

struct Kind {
  const char* name;
  UINT message;
  WPARAM wParam;
  UINT lead;  // a message posted before each measured one (0: none)
  WPARAM leadWParam;
  bool leadTimed;  // the lead is part of the measured unit (else posted and taken untimed)
};

// Takes one message from the queue and dispatches it.
void TakeOne() {
  MSG msg;
  GetMessageW(&msg, nullptr, 0, 0);
  DispatchMessageW(&msg);
}

// Posts kBatch messages of the kind and pumps them through GetMessage with
// the hook installed; returns nanoseconds per measured unit, posting and
// taking it. A lead message is posted and taken timed or untimed, as the kind
// says.
double Pump(HWND hwnd, HOOKPROC proc, HMODULE module, const Kind& kind) {
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, proc, module, GetCurrentThreadId());
  if (hook == nullptr) return -1;
  LARGE_INTEGER freq, start, end;
  QueryPerformanceFrequency(&freq);
  long long ticks = 0;
  auto timed = [&ticks, &start, &end](auto step) {
    QueryPerformanceCounter(&start);
    step();
    QueryPerformanceCounter(&end);
    ticks += end.QuadPart - start.QuadPart;
  };
  auto lead = [&timed, &kind](auto step) {
    if (kind.leadTimed) {
      timed(step);
    } else {
      step();
    }
  };
  if (kind.lead == 0) {
    timed([&] {
      for (int i = 0; i < kBatch; ++i) PostMessageW(hwnd, kind.message, kind.wParam, 0);
      for (int i = 0; i < kBatch; ++i) TakeOne();
    });
  } else {
    for (int i = 0; i < kBatch; ++i) {
      lead([&] { PostMessageW(hwnd, kind.lead, kind.leadWParam, 0); });
      timed([&] { PostMessageW(hwnd, kind.message, kind.wParam, 0); });
    }
    for (int i = 0; i < kBatch; ++i) {
      lead(TakeOne);  // the key-down
      timed(TakeOne);
    }
  }
  UnhookWindowsHookEx(hook);
  return ticks * 1e9 / freq.QuadPart / kBatch;
}

// A compiled layout in the Windows directory, as every installed copy has
// one (k gives 170), so that a character message is translated and written as
// in real typing. An existing file is left as it is.
void EnsureCompiledLayout() {
  char dir[MAX_PATH];
  GetWindowsDirectoryA(dir, MAX_PATH);
  const std::string path = std::string(dir) + "\\" + kestrova::kCompiledLayoutFileName;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  std::vector<unsigned char> bytes(kestrova::kCompiledLayoutFullSize, 0);
  bytes[kestrova::CompiledEntryOffset(kestrova::kKeyTypeNormal, 'k')] = 170;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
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

  // The installing program's mark, as InstallKeyHook leaves it: without it
  // the filter lets every key pass untouched.
  HANDLE mark = CreateEventA(nullptr, TRUE, FALSE, kestrova::kHookOwnerMarkName);

  EnsureCompiledLayout();
  // One key-down first, so the filter's one-time layout load is behind us.
  HHOOK warm = SetWindowsHookExW(WH_GETMESSAGE, keyHook, dll, GetCurrentThreadId());
  PostMessageW(hwnd, WM_KEYDOWN, 'K', 0);
  MSG msg;
  GetMessageW(&msg, nullptr, 0, 0);
  UnhookWindowsHookEx(warm);

  const Kind kinds[] = {{"non-keyboard message", WM_USER + 1, 0, 0, 0, false},
                        {"character message", WM_CHAR, 'k', WM_KEYDOWN, 'K', false},
                        {"character message alone", WM_CHAR, 'k', 0, 0, false},
                        {"key-down alone", WM_KEYDOWN, 'K', 0, 0, false},
                        {"key-down and its character", WM_CHAR, 'k', WM_KEYDOWN, 'K', true}};
  for (const Kind& kind : kinds) {
    std::vector<double> plain, filtered, ratios;
    for (int round = 0; round < kRounds; ++round) {  // alternate, so drift hits both alike
      plain.push_back(Pump(hwnd, PassThroughHook, nullptr, kind));
      filtered.push_back(Pump(hwnd, keyHook, dll, kind));
      ratios.push_back(filtered.back() / plain.back());
    }
    // The ratio is the median of each round's ratio to the pass-through round
    // just before it: a burst of load on the shared machine then spoils one
    // round's ratio, not the median of a whole column.
    std::printf("%-28s pass-through hook %8.1f ns/msg   KeyHookProc %8.1f ns/msg   ratio %.3f\n", kind.name,
                Median(plain), Median(filtered), Median(ratios));
  }
  DestroyWindow(hwnd);
  if (mark != nullptr) CloseHandle(mark);
  FreeLibrary(dll);
  return 0;
}
