// The assignment strings of a layout: how the editor's six key tables are
// kept in the KBL fields VALUES (key types 1-5, 240 characters) and VALUES1
// (key type 6, 48 characters), in the same block order as the compiled layout
// file. Shared by the editor, the viewer and the compiler.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/key_types.h"

namespace kestrova::store {

// The 288 assigned codes of a layout in block order: key type 1 to 6, each
// over its 48 base characters in ascending order (AssignmentIndex).
using Assignments = std::array<std::uint8_t, kAssignmentCount>;

// The editor's and viewer's form: per key type (index 0 = type 1), 128
// entries indexed by base character code; 0 = unassigned.
using KeyTables = std::array<std::array<std::uint8_t, 128>, kKeyTypeCount>;

struct EncodedAssignments {
  std::string values;   // 240 characters, key types 1-5
  std::string values1;  // 48 characters, key type 6
};

// Encodes the assignments: one character per entry whose byte is the code,
// a space for any code of 32 or less (unassigned).
EncodedAssignments EncodeAssignments(const Assignments& assignments);

// Decodes VALUES and VALUES1, each on its own: the byte of each character is
// its code; a character missing because a field is short or blank (a blank
// field reads as "") counts as 0. The fields are taken separately so that a
// blank VALUES can never shift the Link entries of VALUES1 into key type 1.
Assignments DecodeAssignments(std::string_view values, std::string_view values1);

// Conversions between the block order and the per-key-type tables.
KeyTables ToKeyTables(const Assignments& assignments);
Assignments FromKeyTables(const KeyTables& tables);

}  // namespace kestrova::store
