// The tables of a fresh layout database, as an installation lays it down.
#pragma once

#include <filesystem>
#include <string>

#include "app/store/database.h"

namespace kestrova::store {

// Creates the tables SYSTEM and KBL in an open, empty database.
[[nodiscard]] bool CreateLayoutTables(Database& database);

// Creates a new keyed database file with both tables (empty). For the
// installation and for tests; the program itself never creates the file.
[[nodiscard]] OpenResult CreateLayoutDatabase(const std::filesystem::path& file,
                                              const std::string& password);

}  // namespace kestrova::store
