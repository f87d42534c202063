#include "e2e_support.h"

#include <cstdio>

#include "tests/e2e/common/win_input.h"

namespace kestrova::e2e {
namespace {

constexpr WORD kSentinelKey = VK_F9;
constexpr DWORD kWaitMs = 15000;

bool IsModifierKey(unsigned code) {
  return code == VK_SHIFT || code == VK_CONTROL || code == VK_MENU || (code >= VK_LSHIFT && code <= VK_RMENU);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return lines;
  std::string text;
  char buf[4096];
  DWORD got = 0;
  while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) text.append(buf, got);
  CloseHandle(h);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
  return p.substr(0, p.find_last_of('\\') + 1);
}

std::string WindowsFolder() {
  char path[MAX_PATH];
  UINT n = GetWindowsDirectoryA(path, MAX_PATH);
  std::string p(path, n);
  if (p.empty() || p.back() != '\\') p += '\\';
  return p;
}

bool StartTarget(Target& target, const std::string& exe, const std::string& title, bool unicode, bool peek,
                 const std::string& extra) {
  target = Target{};
  target.title = title;
  target.logPath = ProgramFolder() + title + ".log";
  DeleteFileA(target.logPath.c_str());
  std::string cmd = "\"" + exe + "\" \"" + title + "\" \"" + target.logPath + "\" " +
                    (unicode ? "unicode" : "ansi") + (peek ? " peek" : "") +
                    (extra.empty() ? "" : " \"" + extra + "\"");
  STARTUPINFOA si{};
  si.cb = sizeof si;
  if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &target.process)) {
    return false;
  }
  const DWORD end = GetTickCount() + kWaitMs;
  while (GetTickCount() < end) {
    target.window = FindWindowA(nullptr, title.c_str());
    if (target.window != nullptr) return true;
    if (WaitForSingleObject(target.process.hProcess, 50) == WAIT_OBJECT_0) return false;
  }
  return false;
}

bool AttachTarget(Target& target, const std::string& title) {
  target = Target{};
  target.title = title;
  target.logPath = ProgramFolder() + title + ".log";
  target.window = FindWindowA(nullptr, title.c_str());
  target.consumed = ReadLines(target.logPath).size();
  return target.window != nullptr;
}

void StopTarget(Target& target) {
  if (target.process.hProcess == nullptr) {
    if (target.window != nullptr) PostMessageA(target.window, WM_CLOSE, 0, 0);
    target.window = nullptr;
    return;
  }
  if (target.window != nullptr) PostMessageA(target.window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(target.process.hProcess, 5000) != WAIT_OBJECT_0) {
    TerminateProcess(target.process.hProcess, 1);
    WaitForSingleObject(target.process.hProcess, 5000);
  }
  CloseHandle(target.process.hProcess);
  CloseHandle(target.process.hThread);
  target.process = PROCESS_INFORMATION{};
  target.window = nullptr;
}

bool FocusTarget(const Target& target) {
  const DWORD end = GetTickCount() + kWaitMs;
  while (GetTickCount() < end) {
    SetForegroundWindow(target.window);
    if (GetForegroundWindow() == target.window) return true;
    Sleep(50);
  }
  return false;
}

Key Tap(WORD vk) { return Key{vk, {}}; }
Key Chord(std::initializer_list<WORD> modifiers, WORD vk) { return Key{vk, modifiers}; }

bool TypeAndCollect(Target& target, const std::vector<Key>& keys, std::vector<std::string>& lines) {
  lines.clear();
  if (!FocusTarget(target)) return false;
  std::vector<INPUT> inputs;
  for (const Key& key : keys) {
    for (WORD m : key.modifiers) inputs.push_back(KeyInput(m, false));
    inputs.push_back(KeyInput(key.vk, false));
    inputs.push_back(KeyInput(key.vk, true));
    for (auto it = key.modifiers.rbegin(); it != key.modifiers.rend(); ++it) inputs.push_back(KeyInput(*it, true));
  }
  inputs.push_back(KeyInput(kSentinelKey, false));
  inputs.push_back(KeyInput(kSentinelKey, true));
  // A few keys at a time, so the system's input queue never overflows.
  for (std::size_t i = 0; i < inputs.size(); i += 16) {
    const UINT n = static_cast<UINT>(inputs.size() - i < 16 ? inputs.size() - i : 16);
    if (SendInput(n, inputs.data() + i, sizeof(INPUT)) != n) return false;
  }
  const std::string sentinel = "KEYUP " + std::to_string(kSentinelKey);
  const DWORD end = GetTickCount() + kWaitMs;
  while (GetTickCount() < end) {
    std::vector<std::string> all = ReadLines(target.logPath);
    for (std::size_t i = target.consumed; i < all.size(); ++i) {
      if (all[i] == sentinel) {
        for (std::size_t j = target.consumed; j < i; ++j) {
          const std::string& line = all[j];
          const unsigned code = static_cast<unsigned>(std::strtoul(line.c_str() + line.find(' ') + 1, nullptr, 10));
          const bool keyMessage = line.rfind("CHAR", 0) != 0 && line.rfind("SYSCHAR", 0) != 0;
          if (keyMessage && IsModifierKey(code)) continue;
          if (line == "KEYDOWN " + std::to_string(kSentinelKey)) continue;
          lines.push_back(line);
        }
        target.consumed = i + 1;
        return true;
      }
    }
    Sleep(20);
  }
  return false;
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  CloseHandle(h);
  return ok;
}

void Report::Check(bool ok, const std::string& name, const std::string& detail) {
  if (ok) {
    ++passed_;
    std::printf("PASS: %s\n", name.c_str());
  } else {
    ++failed_;
    std::printf("FAIL: %s%s%s\n", name.c_str(), detail.empty() ? "" : ": ", detail.c_str());
  }
  std::fflush(stdout);
}

void Report::Expect(const std::string& name, const std::vector<std::string>& got,
                    const std::vector<std::string>& expected) {
  Check(got == expected, name, "got [" + Join(got) + "], expected [" + Join(expected) + "]");
}

int Report::Finish() {
  std::printf("%d passed, %d failed\n", passed_, failed_);
  std::fflush(stdout);
  return failed_ == 0 ? 0 : 1;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) {
    if (!out.empty()) out += ", ";
    out += line;
  }
  return out;
}

}  // namespace kestrova::e2e
