// Opening, closing and reading the layout database for the program.
#include "app/store/layout_database.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kestrova::store {
namespace {

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The numeric reading of a stored value: numbers as they are, texts by their
// leading number ("12abc" is 12, "abc" is 0), null as 0.
double NumericReading(const FieldValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* s = std::get_if<std::string>(&value)) {
    const double d = std::strtod(s->c_str(), nullptr);
    return std::isfinite(d) ? d : 0.0;
  }
  return 0.0;
}

// Text of a number as the program shows it.
std::string NumberText(const FieldValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", *d);
    return buffer;
  }
  return "";
}

// The year of a date kept as text ("2024-05-01", "2024-05-01 10:00:00" or
// "5/1/2024"), or -1 when the text is no date.
int YearOfDateText(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return -1;
  text.remove_prefix(start);
  auto leadingNumber = [](std::string_view t, std::size_t& used) {
    int n = 0;
    used = 0;
    while (used < t.size() && used < 6 && t[used] >= '0' && t[used] <= '9') {
      n = n * 10 + (t[used] - '0');
      ++used;
    }
    return n;
  };
  std::size_t used = 0;
  const int first = leadingNumber(text, used);
  if (used == 0 || used >= text.size()) return -1;
  if (text[used] == '-') return first;  // year first
  if (text[used] == '/') {              // month/day/year
    auto rest = text.substr(used + 1);
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return -1;
    rest.remove_prefix(slash + 1);
    const int year = leadingNumber(rest, used);
    return used == 0 ? -1 : year;
  }
  return -1;
}

// A date kept as a number: days since 30 December 1899 (the program's date
// serial), shown as "YYYY-MM-DD" with the time when it has one.
std::string DateSerialText(double serial, int& year) {
  // Civil-from-days (proleptic Gregorian) on days since 1970-01-01.
  const double wholeDays = std::floor(serial);
  long long z = static_cast<long long>(wholeDays) - 25569 + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  const long long d = doy - (153 * mp + 2) / 5 + 1;
  const long long m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2) ++y;
  year = static_cast<int>(y);
  const long long seconds = std::llround((serial - wholeDays) * 86400.0);
  char buffer[128];
  if (seconds == 0 || seconds >= 86400) {
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld", y, m, d);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", y, m, d,
                  seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return buffer;
}

}  // namespace

std::string SafeText(const SafeValue& value) {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&value)) return NumberText(*d);
  return "";
}

std::int64_t SafeLong(const SafeValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  if (const auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(std::nearbyint(*d));
  return 0;
}

double SafeDouble(const SafeValue& value) {
  if (const auto* d = std::get_if<double>(&value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  return 0.0;
}

std::string OpenLayoutDatabase(StoreContext& context) {
  CloseLayoutDatabase(context);
  const auto file = context.databaseDirectory / kDatabaseFileName;
  // Shared with the copies other users run: the lock is taken per write.
  auto result = Database::Open(file, context.databasePassword, /*exclusive=*/false,
                               /*checkTables=*/true, context.busyTimeoutMs);
  if (!result.database) {
    RegisterDataAccess(context);
    return result.description;
  }
  context.database = std::move(result.database);
  return "OK";
}

void RegisterDataAccess(StoreContext& /*context*/) noexcept {
  // The engine is linked into the program: there is no component to copy or
  // register, so a failed open needs no repair here.
}

void CloseLayoutDatabase(StoreContext& context) noexcept {
  if (context.database) {
    context.database->Close();
    context.database.reset();
  }
}

void ReadSystemSettings(StoreContext& context) {
  context.defaultLayoutName.clear();
  if (!context.database) return;
  auto records = Recordset::Open(*context.database, kSelectSystem);
  if (!records) return;
  if (records->RecordCount() > 0 && records->MoveFirst()) {
    context.defaultLayoutName = SafeText(ReadFieldValue(*records, "DEFKBLNAME"));
  }
  records->Close();
}

// Conversions by declared type:
//   text                 null -> ""; blank after trimming -> ""; else as stored
//   double               null/empty -> 0; numeric reading 0 -> 0; else the double
//   byte, integer, long  as double, as a long integer
//   date                 null -> ""; blank -> ""; year <= 900 or >= 9999 -> "";
//                        else the value as text
//   any other type       an empty variant
SafeValue ReadFieldValue(const Recordset& recordset, std::string_view field) {
  const auto type = recordset.TypeOf(field);
  const auto value = recordset.Value(field);
  if (!type) return std::monostate{};
  const FieldValue stored = value ? *value : FieldValue{};
  const bool isNull = std::holds_alternative<std::monostate>(stored);
  switch (*type) {
    case FieldType::kText: {
      if (isNull) return std::string();
      std::string text = std::holds_alternative<std::string>(stored) ? std::get<std::string>(stored)
                                                                     : NumberText(stored);
      if (IsBlank(text)) return std::string();
      return text;
    }
    case FieldType::kDouble: {
      const double d = NumericReading(stored);
      return d == 0.0 ? 0.0 : d;
    }
    case FieldType::kByte:
    case FieldType::kInteger:
    case FieldType::kLong: {
      const double d = NumericReading(stored);
      if (d == 0.0) return std::int64_t{0};
      if (d >= 9.2e18 || d <= -9.2e18) return std::int64_t{0};
      return static_cast<std::int64_t>(std::nearbyint(d));
    }
    case FieldType::kDate: {
      if (isNull) return std::string();
      int year = -1;
      std::string text;
      if (const auto* s = std::get_if<std::string>(&stored)) {
        if (IsBlank(*s)) return std::string();
        text = *s;
        year = YearOfDateText(text);
      } else {
        text = DateSerialText(NumericReading(stored), year);
      }
      if (year <= 900 || year >= 9999) return std::string();
      return text;
    }
    case FieldType::kOther:
      break;
  }
  return std::monostate{};
}

int FindFirstMatch(Recordset& recordset, std::string_view field, const FieldValue& value) {
  return recordset.FindFirst(field, value) ? 1 : 0;
}

}  // namespace kestrova::store
