// Reading and writing the program's settings in SYSTEM.
#include "app/store/system_settings.h"

#include <algorithm>
#include <cctype>

#include "app/store/layout_database.h"

namespace kestrova::store {
namespace {

// Each settings column with the statement that adds it. Both are texts, so a
// row that existed before reads null: "never set".
struct SettingsColumn {
  const char* field;
  const char* addStatement;
};
// Missing columns are added in this order.
constexpr SettingsColumn kSettingsColumns[] = {
    {kRecentLayoutsField, "ALTER TABLE SYSTEM ADD COLUMN RECENTKBL MEMO"},
    {kSwitchKeyField, "ALTER TABLE SYSTEM ADD COLUMN SWITCHKEY TEXT(40)"},
};

// Trimmed, upper-cased: how layout names are compared.
std::string NameKey(const std::string& name) {
  // Only spaces are trimmed, and a name of nothing but spaces gives an empty key. For example, "
  // rvx " gives "RVX".
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  std::string key = name.substr(first, name.find_last_not_of(' ') - first + 1);
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return key;
}

}  // namespace

bool AddSettingsColumns(Database& database) {
  auto system = Recordset::Open(database, kSelectSystem);
  if (!system) return false;
  std::vector<const char*> missing;
  for (const SettingsColumn& column : kSettingsColumns) {
    if (!system->TypeOf(column.field)) missing.push_back(column.addStatement);
  }
  // The recordset is closed before any ALTER statement runs.
  system->Close();
  bool ok = true;
  // Execute comes first in the expression, so every missing column is still tried after an earlier
  // one fails.
  for (const char* statement : missing) ok = database.Execute(statement) && ok;
  return ok;
}

std::optional<std::string> ReadSystemText(StoreContext& context, std::string_view field) {
  if (!context.database) return std::nullopt;
  auto system = Recordset::Open(*context.database, kSelectSystem);
  if (!system) return std::nullopt;
  std::optional<std::string> text;
  if (system->TypeOf(field) && system->RecordCount() > 0 && system->MoveFirst()) {
    const auto value = system->Value(field);
    // A null or non-text value leaves the result as none.
    if (value && std::holds_alternative<std::string>(*value)) text = std::get<std::string>(*value);
  }
  system->Close();
  return text;
}

bool WriteSystemText(StoreContext& context, std::string_view field, const std::string& value,
                     std::string& error) {
  if (!context.database) return false;
  auto system = Recordset::Open(*context.database, kSelectSystem, &error);
  // The first recordset's fields were read before the columns existed, so it is closed and SYSTEM
  // is opened again after adding them.
  if (system && !system->TypeOf(field)) {
    // A database older than the setting: its columns first.
    system->Close();
    if (!AddSettingsColumns(*context.database)) {
      error = context.database->LastError();
      return false;
    }
    system = Recordset::Open(*context.database, kSelectSystem, &error);
  }
  if (!system) return false;
  bool ok = true;
  if (system->RecordCount() == 0) {
    // An empty table first gets a row with DEFKBLNAME empty; Requery then reads it back as stored
    // and makes it the first row.
    ok = system->AddNew() && system->SetField("DEFKBLNAME", FieldValue(std::string())) &&
         system->Update() && system->Requery();
  }
  // The chain stops at the first step that fails, so a failure at any point leaves ok false.
  ok = ok && system->MoveFirst() && system->Edit() && system->SetField(field, FieldValue(value)) &&
       system->Update();
  if (!ok) {
    error = system->LastError();
    // Drops any AddNew or Edit left pending by a failed SetField or Update.
    system->CancelUpdate();
  }
  system->Close();
  return ok;
}

std::vector<std::string> SplitRecentLayouts(const std::string& stored) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // The <= test also handles the piece after a final newline. For example, "A\n\nB" splits into
  // "A", "" and "B", and the blank one is dropped; an empty text gives no names. Kept names are
  // not trimmed.
  while (start <= stored.size()) {
    const auto end = std::min(stored.find('\n', start), stored.size());
    std::string name = stored.substr(start, end - start);
    if (!NameKey(name).empty()) names.push_back(std::move(name));
    start = end + 1;
  }
  return names;
}

std::string JoinRecentLayouts(std::vector<std::string> names, const std::string& name,
                              std::size_t limit) {
  const std::string key = NameKey(name);
  // Every entry with the same key is removed, duplicates included. A blank name removes blank
  // entries and is not inserted.
  std::erase_if(names, [&key](const std::string& n) { return NameKey(n) == key; });
  if (!key.empty()) names.insert(names.begin(), name);
  // For example, {"b","A"} with name "a" and limit 2 becomes {"a","b"}, joined as "a\nb". A limit
  // of 0 gives an empty text.
  if (names.size() > limit) names.resize(limit);
  std::string joined;
  for (const std::string& n : names) {
    if (!joined.empty()) joined += '\n';
    joined += n;
  }
  return joined;
}

}  // namespace kestrova::store
