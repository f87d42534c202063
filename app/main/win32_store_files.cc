// The store's file operations on Windows.
#include "app/main/win32_store_files.h"

#include <windows.h>

namespace kestrova::app {

// ReplaceFileW when the target exists (its rights, attributes and identity
// stay; readers that opened it with full sharing keep the old bytes), a move
// when there is nothing to replace. Either is one step for the target's name.
bool Win32StoreFiles::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
  const std::wstring source = from.wstring();
  const std::wstring target = to.wstring();
  if (GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES) {
    return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
  }
  return ReplaceFileW(target.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr) != FALSE;
}

}  // namespace kestrova::app
