// The operations the program uses to open and read the layout database.
#pragma once

#include <string>
#include <string_view>

#include "app/store/field_value.h"
#include "app/store/recordset.h"
#include "app/store/store_context.h"

namespace kestrova::store {

// The program's SQL texts.
inline constexpr char kSelectSystem[] = "SELECT * From SYSTEM";
inline constexpr char kSelectKbl[] = "SELECT * From KBL";
inline constexpr char kSelectKblByName[] = "SELECT * From KBL ORDER BY NAME";

// Opens database directory + KESTR.AMD read-write, keyed with the context's
// password, shared with other copies of the program (each write is its own
// short transaction; an open waits up to context.busyTimeoutMs for another
// copy's transaction), and keeps it as the context's database. Returns "OK",
// or the engine's error description in the user's words (the database stays
// closed then). Any database the context held before is closed first.
[[nodiscard]] std::string OpenLayoutDatabase(StoreContext& context);

// With an embedded engine there is no data-access component to register:
// nothing is copied and no registration tool is started. Kept so the
// program's start-up sequence reads as before; it does nothing.
void RegisterDataAccess(StoreContext& context) noexcept;

// Closes the context's database; a database that was never opened is fine.
void CloseLayoutDatabase(StoreContext& context) noexcept;

// Sets the default layout name from DEFKBLNAME of the first SYSTEM row, or ""
// when the table is empty or cannot be read.
void ReadSystemSettings(StoreContext& context);

// The field's value made safe by its declared type: texts never null, numbers
// never null, dates outside the years 901-9998 empty; see the .cc for the
// table of conversions. With no current row the field reads as null ("" for
// a text or date, 0 for a number); an unknown field, a closed recordset or a
// field of another type gives the empty variant (std::monostate).
[[nodiscard]] SafeValue ReadFieldValue(const Recordset& recordset, std::string_view field);

// Finds the first row whose field equals the value (bound, never spliced into
// SQL); 1 when found (the recordset stands on it), 0 otherwise.
[[nodiscard]] int FindFirstMatch(Recordset& recordset, std::string_view field,
                                 const FieldValue& value);

}  // namespace kestrova::store
