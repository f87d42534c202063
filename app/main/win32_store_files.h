// The store's file operations on Windows: as the portable ones, but a file
// that already exists is replaced with ReplaceFileW, which keeps the replaced
// file's security (the setup grants standard users modify rights on RVX.KBL
// alone; a file moved over it would take the Windows directory's rights
// instead, and no standard user could write the layout again).
#pragma once

#include <filesystem>

#include "app/store/store_files.h"

namespace kestrova::app {

class Win32StoreFiles final : public store::StoreFiles {
 public:
  bool Replace(const std::filesystem::path& from, const std::filesystem::path& to) override;
};

}  // namespace kestrova::app
