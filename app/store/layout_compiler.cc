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

namespace {

// The machine's RVX.KBL must be there and hold at least 500 bytes; a refusal
// is told in its system message.
bool MachineFileAccepted(StoreContext& context, const std::filesystem::path& path) {
  auto& files = context.Files();
  if (!files.FileExists(path)) {
    context.SystemMessage(kMsgFileNotFound);
    return false;
  }
  const auto size = files.FileSize(path);
  if (!size) {
    context.SystemMessage(kMsgCompiledWriteFailed);
    return false;
  }
  if (*size < static_cast<std::uintmax_t>(kCompiledLayoutMinSize)) {
    context.SystemMessage(kMsgNotValidFile);
    return false;
  }
  return true;
}

// True when the user has a whole file of their own: the hook library reads
// nothing shorter from there.
bool HasOwnLayoutFile(StoreFiles& files, const std::filesystem::path& path) {
  if (!files.FileExists(path)) return false;
  const auto size = files.FileSize(path);
  return size && *size >= static_cast<std::uintmax_t>(kCompiledLayoutFullSize);
}

// Makes the user's own RVX.KBL from the machine file's bytes with `data` put
// in, written whole: a new file beside it, then moved into place (over a
// damaged earlier one). A failure leaves nothing beside it.
bool MakeOwnLayoutFile(StoreFiles& files, const std::filesystem::path& machine,
                       const std::filesystem::path& own, std::string_view data) {
  const std::optional<std::string> bytes = files.ReadAll(machine);
  if (!bytes || !files.CreateFolder(own.parent_path())) return false;
  std::filesystem::path beside = own;
  beside += ".new";
  if (files.WriteNew(beside, WithCompiledData(*bytes, data)) &&
      ReplaceWithRetries(files, beside, own)) {
    return true;
  }
  files.Remove(beside);
  return false;
}

// 1 when written; 0 after telling the write error.
std::int16_t Written(StoreContext& context, bool written) {
  if (written) return 1;
  context.SystemMessage(kMsgCompiledWriteFailed);
  return 0;
}

}  // namespace

// The user's own file takes every write once it exists; a full compile makes
// it from the machine file the first time. A short compile (the marker byte,
// which nothing reads) while the user has no file writes nothing: the
// machine file is the setup's and an administrator's. Only without a user
// folder is RVX.KBL in the Windows directory written, as before.
std::int16_t WriteCompiledLayout(StoreContext& context, int mode, const Recordset* layoutRecord) {
  const std::string data = CompiledLayoutData(context, mode, layoutRecord);
  auto& files = context.Files();
  const auto machine = context.windowsDirectory / kCompiledLayoutFileName;
  if (!context.userLayoutDirectory.empty()) {
    const auto own = context.userLayoutDirectory / kCompiledLayoutFileName;
    if (HasOwnLayoutFile(files, own)) return Written(context, RewriteCompiledLayout(files, own, data));
    if (mode != kCompileFull) return 1;
    if (!MachineFileAccepted(context, machine)) return 0;
    return Written(context, MakeOwnLayoutFile(files, machine, own, data));
  }
  if (!MachineFileAccepted(context, machine)) return 0;
  return Written(context, RewriteCompiledLayout(files, machine, data));
}

bool HasOwnCompiledLayout(StoreContext& context) {
  return !context.userLayoutDirectory.empty() &&
         HasOwnLayoutFile(context.Files(), context.userLayoutDirectory / kCompiledLayoutFileName);
}

// Compares past the marker byte, which nothing reads.
bool CompiledLayoutIsCurrent(StoreContext& context, const Recordset& layoutRecord) {
  auto& files = context.Files();
  auto read = context.windowsDirectory / kCompiledLayoutFileName;
  if (!context.userLayoutDirectory.empty()) {
    const auto own = context.userLayoutDirectory / kCompiledLayoutFileName;
    if (HasOwnLayoutFile(files, own)) read = own;
  }
  const auto bytes = files.ReadAll(read);
  if (!bytes || bytes->size() < kCompiledLayoutFullSize) return false;
  const std::string data = CompiledLayoutData(context, kCompileFull, &layoutRecord);
  return bytes->compare(kMarkerOffset + 1, data.size() - 1, data, 1) == 0;
}

}  // namespace kestrova::store
