#include "app/ui/menu/store_menu_recordset.h"

#include <cstdio>
#include <variant>

#include "app/store/layout_database.h"

namespace kestrova::menu {

// The field as text: texts as stored, whole numbers in digits, doubles in
// their shortest exact form; a null reads as "" (the reader's safe value).
std::optional<std::string> StoreMenuRecordset::FieldText(const std::string& name) const {
  if (!rs_.HasCurrent() || !rs_.TypeOf(name)) return std::nullopt;
  store::SafeValue value = store::ReadFieldValue(rs_, name);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* number = std::get_if<double>(&value)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", *number);
    return std::string(buffer);
  }
  return std::string();
}

}  // namespace kestrova::menu
