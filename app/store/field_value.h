// Values of database fields as the program sees them.
//
// The layout database keeps single-byte texts: every character of a text is
// one byte 0-255 of the system's character set, and the program's strings hold
// exactly those bytes. Numbers are whole numbers or doubles; a field may also
// hold nothing (null).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace kestrova::store {

// The declared type of a field, taken from the table's definition.
enum class FieldType {
  kText,     // TEXT, TEXT(n), CHAR, VARCHAR, MEMO
  kByte,     // BYTE
  kInteger,  // INTEGER, SMALLINT
  kLong,     // LONG, BIGINT
  kDouble,   // DOUBLE, REAL, FLOAT, SINGLE
  kDate,     // DATE, DATETIME
  kOther,    // anything else (BLOB, BOOLEAN, ...)
};

// A stored value: null, a whole number, a double or a single-byte text.
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// What ReadFieldValue hands back: an empty variant (std::monostate), a text,
// a double or a long integer, chosen by the field's declared type.
using SafeValue = std::variant<std::monostate, std::string, double, std::int64_t>;

// The field type of a declared column type such as "TEXT(30)" or "BYTE".
FieldType FieldTypeFromDeclared(std::string_view declared);

// Convenience readers for a SafeValue: the text ("" when not a text) and the
// number (0 when not a number).
std::string SafeText(const SafeValue& value);
std::int64_t SafeLong(const SafeValue& value);
double SafeDouble(const SafeValue& value);

}  // namespace kestrova::store
