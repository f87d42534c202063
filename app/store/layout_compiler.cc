// Writing the default layout into the compiled layout file.
#include "app/store/layout_compiler.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

// The file's bytes with `data` put in at the marker's offset (a file
// shorter than the data's end grows, as a write at that offset would).
std::string WithCompiledData(std::string bytes, std::string_view data) {
  const std::size_t end = kMarkerOffset + data.size();
  if (bytes.size() < end) bytes.resize(end, '\0');
  bytes.replace(kMarkerOffset, data.size(), data);
  return bytes;
}

// How often the new file is offered as RVX.KBL, and how far apart: a process
// whose library still opens the file without sharing deletion (one started
// before this version) holds it for the moment of its read.
constexpr int kReplaceTries = 5;
constexpr auto kReplaceRetryPause = std::chrono::milliseconds(20);

bool ReplaceWithRetries(StoreFiles& files, const std::filesystem::path& from,
                        const std::filesystem::path& to) {
  for (int attempt = 0; attempt < kReplaceTries; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(kReplaceRetryPause);
    if (files.Replace(from, to)) return true;
  }
  return false;
}

// Rewrites RVX.KBL whole or not at all: its bytes with `data` put in go into
// a new file beside it, which replaces it in one step, so a reader (the hook
// library in any process) sees the earlier file or the new one, never a
// part, and a failure at any step leaves the earlier file as it was. Where
// the folder lets no new file be made (on Windows a standard user may write
// RVX.KBL but create nothing in the Windows directory), the data is written
// in place, as the only write that user can make.
bool RewriteCompiledLayout(StoreFiles& files, const std::filesystem::path& path,
                           std::string_view data) {
  const std::optional<std::string> bytes = files.ReadAll(path);
  if (!bytes) return false;
  std::filesystem::path beside = path;
  beside += ".new";
  if (files.WriteNew(beside, WithCompiledData(*bytes, data))) {
    if (ReplaceWithRetries(files, beside, path)) return true;
  } else if (!files.FileExists(beside)) {
    return files.WriteAt(path, kMarkerOffset, data);
  }
  files.Remove(beside);
  return false;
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
  if (!RewriteCompiledLayout(files, path, data)) {
    context.SystemMessage(kMsgCompiledWriteFailed);
    return 0;
  }
  return 1;
}

}  // namespace kestrova::store
