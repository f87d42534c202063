// Builds compiled layout files byte by byte for the hook library's tests.
#pragma once

#include <string>

#include "shared/compiled_layout_format.h"

namespace kestrova::testing {

class CompiledLayoutBuilder {
 public:
  explicit CompiledLayoutBuilder(std::size_t size = kCompiledLayoutFullSize) : bytes_(size, '\0') {}

  // Assigns a font code to a key type's base character.
  CompiledLayoutBuilder& Assign(int keyType, char32_t baseCharacter, int fontCode) {
    const int offset = CompiledEntryOffset(keyType, static_cast<int>(baseCharacter));
    if (offset >= 0 && static_cast<std::size_t>(offset) < bytes_.size()) {
      bytes_[offset] = static_cast<char>(fontCode);
    }
    return *this;
  }
  CompiledLayoutBuilder& LinkKey(int code) {
    bytes_[kLinkKeyOffset] = static_cast<char>(code);
    return *this;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace kestrova::testing
