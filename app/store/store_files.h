// The few file operations of the compiler and of backup and restore, behind
// an interface so tests can make them fail (full disk, read-only target,
// failed rename) and show that nothing is lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova::store {

class StoreFiles {
 public:
  virtual ~StoreFiles() = default;
  // True when the path names an existing entry that is not a directory.
  [[nodiscard]] virtual bool FileExists(const std::filesystem::path& path);
  // True when listing the directory yields at least one entry.
  [[nodiscard]] virtual bool DirectoryExists(const std::filesystem::path& path);
  // Size of a file in bytes, or none.
  [[nodiscard]] virtual std::optional<std::uintmax_t> FileSize(const std::filesystem::path& path);
  // Writes bytes at an offset of an existing file, without truncating it and
  // without ever creating it. False on any failure.
  [[nodiscard]] virtual bool WriteAt(const std::filesystem::path& path, std::uintmax_t offset,
                                     std::string_view bytes);
  // The whole content of a file, or none when it cannot be read.
  [[nodiscard]] virtual std::optional<std::string> ReadAll(const std::filesystem::path& path);
  // Creates (or empties) `path` and writes `bytes` into it, flushed. False
  // on any failure; a file it made is left for the caller to remove, so no
  // file there afterwards means none could be created.
  [[nodiscard]] virtual bool WriteNew(const std::filesystem::path& path, std::string_view bytes);
  // Copies a whole file to a new file (the target must not exist) and checks
  // that the copy has the source's size. False, with no target left behind,
  // on any failure.
  [[nodiscard]] virtual bool CopyToNew(const std::filesystem::path& from,
                                       const std::filesystem::path& to);
  // Creates a folder and the folders above it that are missing; true when
  // it exists afterwards.
  [[nodiscard]] virtual bool CreateFolder(const std::filesystem::path& path);
  // Moves a file over another, replacing it in one step.
  [[nodiscard]] virtual bool Replace(const std::filesystem::path& from,
                                     const std::filesystem::path& to);
  // Removes a file; false when it could not be removed (a missing file is fine).
  virtual bool Remove(const std::filesystem::path& path);
};

}  // namespace kestrova::store
