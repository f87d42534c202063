// Drives the "Convert Text" window and reads the clipboard for the Wine
// suite, through the program's accessibility interface, real input and the
// clipboard only:
//   convert_driver wait-window SECONDS     the "Convert Text" window is shown
//   convert_driver wait-gone SECONDS       ... and is gone
//   convert_driver press NAME              does the default action of its button NAME ("Paste")
//   convert_driver put-codes CODE...       the clipboard gets these bytes as a program without
//                                          Unicode copies text (CF_TEXT; the system makes the rest)
//   convert_driver put-sentence            the clipboard gets the sample sentence in Unicode
//   convert_driver clipboard               prints the clipboard's Unicode text in UTF-8, then "|"
//                                          and its code-page bytes in decimal
//   convert_driver field NAME              prints the value of the field NAME ("From", "To")
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/e2e/common/accessible_client.h"
#include "tests/e2e/common/win_input.h"

namespace {

constexpr char kCaption[] = "Convert Text - Quillmarsh Kestrova";
constexpr wchar_t kSentence[] = L"\u0BB5\u0BA3\u0B95\u0BCD\u0B95\u0BAE\u0BCD, \u0BA4\u0BAE\u0BBF\u0BB4\u0BCD "
                                L"\u0B87\u0BA9\u0BBF\u0BA4\u0BC1!";

int Fail(const char* why) {
  std::printf("%s\n", why);
  return 1;
}

bool OpenWithRetries() {
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(20);
  }
  return false;
}

bool Put(UINT format, const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (block == nullptr) return false;
  memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  if (!OpenWithRetries()) return false;
  EmptyClipboard();
  const bool put = SetClipboardData(format, block) != nullptr;
  CloseClipboard();
  return put;
}

std::string Utf8(const wchar_t* text, int length) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
  return out;
}

int PrintClipboard() {
  if (!OpenWithRetries()) return Fail("the clipboard could not be opened");
  std::string unicode, bytes;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    unicode = Utf8(text, static_cast<int>(wcslen(text)));
    GlobalUnlock(data);
  }
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    const auto* text = static_cast<const unsigned char*>(GlobalLock(data));
    for (size_t i = 0; text[i] != 0; ++i) bytes += (bytes.empty() ? "" : " ") + std::to_string(text[i]);
    GlobalUnlock(data);
  }
  CloseClipboard();
  std::printf("%s|%s\n", unicode.c_str(), bytes.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: convert_driver COMMAND [ARGS]");
  CoInitialize(nullptr);
  const std::string command = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
  using namespace kestrova::e2e;
  if (command == "wait-window") return WaitForWindow(kCaption, seconds * 1000, true) ? 0 : Fail("no window");
  if (command == "wait-gone") return WaitForWindow(kCaption, seconds * 1000, false) ? 0 : Fail("still shown");
  if (command == "clipboard") return PrintClipboard();
  if (command == "put-sentence") {
    return Put(CF_UNICODETEXT, kSentence, sizeof kSentence) ? 0 : Fail("not put");
  }
  if (command == "put-codes") {
    std::string bytes;
    for (int i = 2; i < argc; ++i) bytes += static_cast<char>(std::atoi(argv[i]));
    return Put(CF_TEXT, bytes.c_str(), bytes.size() + 1) ? 0 : Fail("not put");
  }
  HWND window = FindShown(kCaption);
  if (window == nullptr) return Fail("no Convert Text window");
  if (command == "press" && argc > 2) {
    AccessibleElement button = FindElement(window, ROLE_SYSTEM_PUSHBUTTON, argv[2]);
    if (!button.Valid()) return Fail("no such button");
    return button.DoDefaultAction() ? 0 : Fail("the button refused");
  }
  if (command == "field" && argc > 2) {
    AccessibleElement field = FindElement(window, 0, argv[2]);
    if (!field.Valid()) return Fail("no such field");
    std::printf("%s\n", field.value.c_str());
    return 0;
  }
  return Fail("unknown command");
}
