// Reads back what the installer leaves on a file, for the Wine suite:
//   installer_check version PATH   "<file version>|<product version>|
//                                  <product name>|<description>" from the
//                                  version resource, fixed numbers first
//   installer_check hold NAME SECONDS  holds the named mutex (as a running
//                                  program holds its instance mutex), writes
//                                  the file "holding" in the current folder
//                                  and waits
// Exit code 0 on success, 1 with the reason on stderr.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int Fail(const std::string& text) {
  std::fprintf(stderr, "installer_check: %s\n", text.c_str());
  return 1;
}

std::wstring Wide(const char* text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring wide(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), n);
  return wide;
}

std::string StringValue(const std::string& block, const char* name) {
  const std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  char* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) ||
      value == nullptr) {
    return "?";
  }
  return std::string(value, length > 0 ? length - 1 : 0);
}

int PrintVersion(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return Fail(std::string("no version resource in ") + path);
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(path, 0, size, block.data())) return Fail("GetFileVersionInfo failed");
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || fixed == nullptr) {
    return Fail("no fixed version numbers");
  }
  std::printf("%lu.%lu.%lu.%lu %s|%s|%s|%s\n", static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
              static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
              static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
              static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)),
              StringValue(block, "FileVersion").c_str(), StringValue(block, "ProductVersion").c_str(),
              StringValue(block, "ProductName").c_str(), StringValue(block, "FileDescription").c_str());
  return 0;
}

int Hold(const char* name, int seconds) {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  if (mutex == nullptr) return Fail("CreateMutex failed");
  HANDLE flag = CreateFileA("holding", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (flag != INVALID_HANDLE_VALUE) CloseHandle(flag);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  CloseHandle(mutex);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Fail("usage: installer_check version PATH, or hold NAME SECONDS");
  const std::string command = argv[1];
  if (command == "hold" && argc == 4) return Hold(argv[2], std::atoi(argv[3]));
  if (command == "version") return PrintVersion(argv[2]);
  return Fail("unknown command " + command);
}
