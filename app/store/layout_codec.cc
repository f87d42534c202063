// Encoding and decoding of a layout's assignment strings.
#include "app/store/layout_codec.h"

namespace kestrova::store {

EncodedAssignments EncodeAssignments(const Assignments& assignments) {
  EncodedAssignments out;
  out.values.reserve(kValuesLength);
  out.values1.reserve(kValues1Length);
  for (int i = 0; i < kAssignmentCount; ++i) {
    const std::uint8_t code = assignments[i];
    // Codes 0 to 32 all become a space, and DecodeAssignments reads a space back as 32, not 0.
    const char ch = code <= 32 ? ' ' : static_cast<char>(code);
    (i < kValuesLength ? out.values : out.values1).push_back(ch);
  }
  return out;
}

Assignments DecodeAssignments(std::string_view values, std::string_view values1) {
  Assignments out{};
  for (int i = 0; i < kValuesLength && i < static_cast<int>(values.size()); ++i) {
    out[i] = static_cast<std::uint8_t>(values[i]);
  }
  for (int i = 0; i < kValues1Length && i < static_cast<int>(values1.size()); ++i) {
    // The fixed offset keeps VALUES1 in the last block whatever the length of VALUES.
    out[kValuesLength + i] = static_cast<std::uint8_t>(values1[i]);
  }
  return out;
}

KeyTables ToKeyTables(const Assignments& assignments) {
  KeyTables tables{};
  for (int type = kFirstKeyType; type <= kLastKeyType; ++type) {
    const auto& order = BaseCharactersOf(type);
    for (int k = 0; k < kKeysPerType; ++k) {
      // Types are numbered from 1 and arrays from 0. For example, type 2 with k 0 reads
      // assignments[kKeysPerType] into the slot of that type's first base character.
      tables[type - 1][order.codes[k]] = assignments[(type - 1) * kKeysPerType + k];
    }
  }
  return tables;
}

Assignments FromKeyTables(const KeyTables& tables) {
  Assignments out{};
  for (int type = kFirstKeyType; type <= kLastKeyType; ++type) {
    const auto& order = BaseCharactersOf(type);
    for (int k = 0; k < kKeysPerType; ++k) {
      // This is the reverse of ToKeyTables: only the base-character slots are read, so any other
      // table entries are dropped.
      out[(type - 1) * kKeysPerType + k] = tables[type - 1][order.codes[k]];
    }
  }
  return out;
}

}  // namespace kestrova::store
