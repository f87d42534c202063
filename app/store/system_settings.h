// The program's settings in the SYSTEM table beyond the default layout name:
// the layouts made default most recently (RECENTKBL) and the key combination
// that switches typing off and on (SWITCHKEY). A database made before these
// columns existed reads them as unset, and gets them the first time one is
// written: opening a database never changes its file (a restored copy stays
// byte for byte what was backed up), every database the program ever
// installed still opens, and older copies of the program, which read SYSTEM
// by field name, keep working with a database that has them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/store/store_context.h"

namespace kestrova::store {

inline constexpr char kRecentLayoutsField[] = "RECENTKBL";
inline constexpr char kSwitchKeyField[] = "SWITCHKEY";

// Adds the settings columns SYSTEM lacks. False when a column is missing and
// could not be added (a read-only file); the settings then read as unset and
// writing them fails with a message.
[[nodiscard]] bool AddSettingsColumns(Database& database);

// The text of a field of the first SYSTEM row; none when the database is
// closed, the table has no row or no such column, or the field is null.
[[nodiscard]] std::optional<std::string> ReadSystemText(StoreContext& context,
                                                        std::string_view field);

// Writes a text field of the first SYSTEM row, adding the row (DEFKBLNAME "")
// when the table has none and the settings columns when the table lacks the
// field. False with the engine's reason in `error`.
[[nodiscard]] bool WriteSystemText(StoreContext& context, std::string_view field,
                                   const std::string& value, std::string& error);

// The names kept in RECENTKBL, most recent first (one name per line).
std::vector<std::string> SplitRecentLayouts(const std::string& stored);
// `name` moved to the front of the list, kept at most `limit` names long;
// names are compared trimmed and without regard to letter case.
std::string JoinRecentLayouts(std::vector<std::string> names, const std::string& name,
                              std::size_t limit);

}  // namespace kestrova::store
