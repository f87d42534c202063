// Loading and releasing a dynamic library by full path, binding by ordinal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrova::platform {

using LibraryHandle = std::uintptr_t;

class LibraryLoader {
 public:
  virtual ~LibraryLoader() = default;
  // Loads the library at `path`; nothing on failure.
  [[nodiscard]] virtual std::optional<LibraryHandle> Load(const std::filesystem::path& path) = 0;
  // Address of the export with `ordinal`, 0 when there is none.
  [[nodiscard]] virtual std::uintptr_t ProcByOrdinal(LibraryHandle library, int ordinal) = 0;
  // Releases one reference; false when the handle is not (or no longer) loaded.
  [[nodiscard]] virtual bool Release(LibraryHandle library) = 0;
  // True while the library is still mapped into this process.
  [[nodiscard]] virtual bool IsLoaded(LibraryHandle library) const = 0;
};

}  // namespace kestrova::platform
