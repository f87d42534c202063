// Writing the default layout into the compiled layout file.
#include "app/store/layout_compiler.h"

#include <string>

#include "app/store/layout_database.h"
#include "shared/compiled_layout_format.h"

namespace kestrova::store {
namespace {

// A field read as text, cut or padded with spaces to its exact length.
std::string FixedField(const Recordset* record, const char* field, std::size_t length) {
  std::string text = record ? SafeText(ReadFieldValue(*record, field)) : std::string();
  text.resize(length, ' ');
  return text;
}

}  // namespace

std::string CompiledLayoutData(const StoreContext& context, int mode,
                               const Recordset* layoutRecord) {
  std::string data;
  data.push_back(static_cast<char>(kMarkerByteValue));
  if (mode == kCompileFull) {
    data.push_back(static_cast<char>(context.LinkKeyCode));
    data += FixedField(layoutRecord, "VALUES", kValuesLength);
    data += FixedField(layoutRecord, "VALUES1", kValues1Length);
  }
  return data;
}

std::int16_t WriteCompiledLayout(StoreContext& context, int mode, const Recordset* layoutRecord) {
  const std::string data = CompiledLayoutData(context, mode, layoutRecord);

  const auto path = context.windowsDirectory / kCompiledLayoutFileName;
  auto& files = context.Files();
  if (!files.FileExists(path)) {
    context.SystemMessage(kMsgFileNotFound);
    return 0;
  }
  const auto size = files.FileSize(path);
  if (!size) {
    context.SystemMessage(kMsgCompiledWriteFailed);
    return 0;
  }
  if (*size < static_cast<std::uintmax_t>(kCompiledLayoutMinSize)) {
    context.SystemMessage(kMsgNotValidFile);
    return 0;
  }
  if (!files.WriteAt(path, kMarkerOffset, data)) {
    context.SystemMessage(kMsgCompiledWriteFailed);
    return 0;
  }
  return 1;
}

}  // namespace kestrova::store
