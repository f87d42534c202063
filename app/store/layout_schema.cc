// The layout database's tables.
#include "app/store/layout_schema.h"

namespace kestrova::store {

// NAME compares without regard to letter case, so ORDER BY NAME and look-ups
// by name behave as users expect. Texts hold single-byte characters, stored
// as the characters U+0000-U+00FF.
constexpr char kCreateTables[] =
    "BEGIN;"
    "CREATE TABLE SYSTEM (DEFKBLNAME TEXT(50), COMPAWITH BYTE);"
    "CREATE TABLE KBL (NAME TEXT(50) COLLATE NOCASE, FONTNAME TEXT(50), \"VALUES\" TEXT(255),"
    " VALUES1 TEXT(100), LINKKEY BYTE);"
    "CREATE INDEX KBL_BY_NAME ON KBL (NAME);"
    "COMMIT;";

bool CreateLayoutTables(Database& database) {
  if (database.Execute(kCreateTables)) return true;
  (void)database.Execute("ROLLBACK");
  return false;
}

OpenResult CreateLayoutDatabase(const std::filesystem::path& file, const std::string& password) {
  auto result = Database::Create(file, password);
  if (result.database && !CreateLayoutTables(*result.database)) {
    result.error = OpenError::kOther;
    result.description = result.database->LastError();
    result.database.reset();
    std::error_code ec;
    std::filesystem::remove(file, ec);
  }
  return result;
}

}  // namespace kestrova::store
