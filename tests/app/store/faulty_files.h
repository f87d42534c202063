// File operations that fail on request, to show that a failed write, a full
// disk or a read-only target loses nothing.
#pragma once

#include <fstream>
#include <functional>

#include "app/store/store_files.h"
#include "tests/app/store/store_fixture.h"

namespace kestrova::store::testing {

class FaultyFiles : public StoreFiles {
 public:
  bool failWrite = false;       // nothing can be written: WriteAt and WriteNew fail before writing
  bool failRead = false;        // ReadAll fails (the file is locked)
  bool refuseNewFile = false;   // WriteNew cannot create its file (a folder the user may not add to)
  bool cutNewFileShort = false; // WriteNew runs out of space half-way and leaves that half
  int failCopyNumber = 0;       // the n-th CopyToNew (1-based) runs out of space half-way
  bool failReplace = false;     // Replace fails (read-only target folder)
  int failReplaces = 0;         // the first n Replace calls fail (a reader holds the target)
  int copies = 0;
  int replaces = 0;
  // Runs after each successful Replace with its number (1-based) and target:
  // another program taking hold of a file the moment it is in place.
  std::function<void(int number, const std::filesystem::path& to)> afterReplace;

  bool WriteAt(const std::filesystem::path& path, std::uintmax_t offset,
               std::string_view bytes) override {
    if (failWrite) return false;
    return StoreFiles::WriteAt(path, offset, bytes);
  }
  std::optional<std::string> ReadAll(const std::filesystem::path& path) override {
    if (failRead) return std::nullopt;
    return StoreFiles::ReadAll(path);
  }
  bool WriteNew(const std::filesystem::path& path, std::string_view bytes) override {
    if (failWrite || refuseNewFile) return false;
    if (cutNewFileShort) {
      WriteBytes(path, std::string(bytes.substr(0, bytes.size() / 2)));
      return false;
    }
    return StoreFiles::WriteNew(path, bytes);
  }
  bool CopyToNew(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (++copies == failCopyNumber) {
      // A full disk: half the file arrives, then the write fails. The partial
      // file is left behind for the caller to clean up.
      const std::string bytes = ReadBytes(from);
      WriteBytes(to, bytes.substr(0, bytes.size() / 2));
      return false;
    }
    return StoreFiles::CopyToNew(from, to);
  }
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (failReplace) return false;
    if (failReplaces > 0) {
      --failReplaces;
      return false;
    }
    if (!StoreFiles::Replace(from, to)) return false;
    ++replaces;
    if (afterReplace) afterReplace(replaces, to);
    return true;
  }
};

}  // namespace kestrova::store::testing
