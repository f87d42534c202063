// The clipboard through OpenClipboard with no owner window: a copy made here
// stays after the program ends, as the system keeps the data it was given.
#include "platform/win32/win32_clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "platform/win32/win32_utf8.h"

namespace kestrova::platform::win32 {

namespace {

// Other programs hold the clipboard for a moment while they read or write it.
bool OpenWithRetries() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    if (OpenClipboard(nullptr) != FALSE) return true;
    Sleep(20);
  }
  return false;
}

// A movable global block holding `bytes` and a terminating zero of `zeroSize`.
HGLOBAL BlockOf(const void* bytes, size_t size, size_t zeroSize) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size + zeroSize);
  if (block == nullptr) return nullptr;
  auto* at = static_cast<unsigned char*>(GlobalLock(block));
  if (at == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  if (size != 0) std::memcpy(at, bytes, size);
  std::memset(at + size, 0, zeroSize);
  GlobalUnlock(block);
  return block;
}

// Hands a block to the clipboard, which owns it from then on.
bool Place(UINT format, HGLOBAL block) {
  if (block == nullptr) return false;
  if (SetClipboardData(format, block) != nullptr) return true;
  GlobalFree(block);
  return false;
}

}  // namespace

std::optional<std::string> Win32Clipboard::ReadText() {
  if (!OpenWithRetries()) return std::nullopt;
  std::optional<std::string> text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT); data != nullptr) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data)); wide != nullptr) {
      const size_t capacity = GlobalSize(data) / sizeof(wchar_t);
      size_t length = 0;
      while (length < capacity && wide[length] != L'\0') ++length;
      text = Utf8FromWide(std::wstring_view(wide, length));
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

bool Win32Clipboard::WriteText(std::string_view utf8, std::string_view codePageBytes) {
  const std::wstring wide = WideFromUtf8(utf8);
  if (!OpenWithRetries()) return false;
  bool written = EmptyClipboard() != FALSE &&
                 Place(CF_UNICODETEXT, BlockOf(wide.data(), wide.size() * sizeof(wchar_t), sizeof(wchar_t)));
  if (written && !codePageBytes.empty()) {
    written = Place(CF_TEXT, BlockOf(codePageBytes.data(), codePageBytes.size(), 1));
  }
  CloseClipboard();
  return written;
}

std::array<char32_t, 256> Win32Clipboard::CodePageCharacters() const {
  std::array<char32_t, 256> characters{};
  for (int byte = 0; byte < 256; ++byte) {
    const char in = static_cast<char>(byte);
    wchar_t wide = 0;
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) == 1) {
      characters[static_cast<size_t>(byte)] = wide;
    }
  }
  return characters;
}

}  // namespace kestrova::platform::win32
