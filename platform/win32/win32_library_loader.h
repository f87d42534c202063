// Libraries on Windows: loaded by full path, procedures bound by ordinal.
#pragma once

#include "platform/library_loader.h"

namespace kestrova::platform::win32 {

class Win32LibraryLoader final : public LibraryLoader {
 public:
  std::optional<LibraryHandle> Load(const std::filesystem::path& path) override;
  std::uintptr_t ProcByOrdinal(LibraryHandle library, int ordinal) override;
  bool Release(LibraryHandle library) override;
  bool IsLoaded(LibraryHandle library) const override;
};

}  // namespace kestrova::platform::win32
