// The layout store on Windows (under Wine): an installed database opened
// with the password from the machine's protected setting, shared with a
// second process (refused to it only during a write), the compiled layout
// file rewritten, and a backup and
// restore through a real drive root.
//
//   store_e2e.exe run PROGRAM_DIR WINDOWS_DIR   the whole check; exit 0 when all pass
//   store_e2e.exe try DATABASE_FILE             one open attempt: exit 0 opened, 3 locked
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/store/backup_restore.h"
#include "app/store/layout_compiler.h"
#include "app/store/layout_database.h"
#include "platform/secret_setting.h"
#include "shared/compiled_layout_format.h"

namespace {

using namespace kestrova;
using namespace kestrova::store;

int failures = 0;

void Check(bool ok, const char* what, const std::string& detail = "") {
  std::printf("%s %s%s%s\n", ok ? "PASS" : "FAIL", what, detail.empty() ? "" : ": ",
              detail.c_str());
  std::fflush(stdout);
  if (!ok) ++failures;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs this program again with the arguments and returns its exit code.
DWORD RunSelf(const std::string& arguments) {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string command = std::string("\"") + self + "\" " + arguments;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return 99;
  }
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 98;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

void ForgetPasswordSetting() {
  RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, L"Software\\Kestrova", L"DatabasePassword");
}

void CheckSecretSetting() {
  ForgetPasswordSetting();
  auto settings = platform::MakeSecretSetting();
  Check(platform::DatabasePassword(*settings) == platform::kDefaultDatabasePassword,
        "password defaults when no setting is stored");
  const std::string secret = "Other-Pass7";
  Check(settings->Write(platform::kDatabasePasswordSetting, secret), "password setting stored");
  auto again = platform::MakeSecretSetting();
  Check(platform::DatabasePassword(*again) == secret, "password setting read back");
  BYTE raw[4096];
  DWORD size = sizeof raw;
  const bool present = RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Kestrova", L"DatabasePassword",
                                    RRF_RT_REG_BINARY, nullptr, raw, &size) == ERROR_SUCCESS;
  const std::string stored(reinterpret_cast<char*>(raw), present ? size : 0);
  Check(present && stored.find(secret) == std::string::npos,
        "registry holds the password sealed, not in clear");
  ForgetPasswordSetting();
}

// A backup or virus scanner that opens the database with share mode 0: the
// program is told the file is in use, as for a database another opener
// holds, and opens it once the other program lets go.
void CheckHeldWithoutSharing(StoreContext& context) {
  const auto file = context.databaseDirectory / kDatabaseFileName;
  HANDLE held = CreateFileW(file.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  Check(held != INVALID_HANDLE_VALUE, "database held without sharing");
  if (held == INVALID_HANDLE_VALUE) return;
  const std::string opened = OpenLayoutDatabase(context);
  Check(opened == "Layout Database Is In Use By Another Program.",
        "a database held without sharing is reported in use", opened);
  CloseHandle(held);
  const std::string again = OpenLayoutDatabase(context);
  Check(again == "OK", "the database opens once it is let go", again);
  CloseLayoutDatabase(context);
}

// The file's identity on its volume (its index), 0 when it cannot be read.
unsigned long long FileIdentity(const std::filesystem::path& file) {
  HANDLE h = CreateFileW(file.wstring().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  return ok ? (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

int Run(const std::filesystem::path& programDir, const std::filesystem::path& windowsDir) {
  CheckSecretSetting();

  std::vector<std::string> messages;
  StoreContext context;
  context.databaseDirectory = programDir;
  context.windowsDirectory = windowsDir;
  context.databasePassword = platform::DatabasePassword(*platform::MakeSecretSetting());
  context.systemMessage = [&messages](const std::string& text) { messages.push_back(text); };

  const std::string opened = OpenLayoutDatabase(context);
  Check(opened == "OK", "installed database opens with the default password", opened);
  if (opened != "OK") return 1;
  ReadSystemSettings(context);
  Check(context.defaultLayoutName == "Symbol Demo", "default layout name read",
        context.defaultLayoutName);

  const std::string databaseFile = (programDir / kDatabaseFileName).string();
  // Another user's copy opens the database while this one has it open; only
  // a copy in the middle of a write, past the busy wait, makes it in use.
  Check(RunSelf("try \"" + databaseFile + "\"") == 0, "second process opens it while it is open");
  Check(context.database->Execute("BEGIN EXCLUSIVE"), "a write transaction held");
  const DWORD duringWrite = RunSelf("try \"" + databaseFile + "\"");
  Check(duringWrite == 3, "second process refused during a write",
        "exit code " + std::to_string(duringWrite));
  Check(context.database->Execute("COMMIT"), "the write transaction ended");

  auto layouts = Recordset::Open(*context.database, kSelectKblByName);
  Check(layouts && FindFirstMatch(*layouts, "NAME", std::string("symbol demo")) == 1,
        "layout found by name");
  if (layouts && layouts->HasCurrent()) {
    context.LinkKeyCode = 75;
    Check(WriteCompiledLayout(context, kCompileFull, layouts.get()) == 1,
          "compiled layout file written");
    const std::string kbl = ReadAll(windowsDir / kCompiledLayoutFileName);
    const std::string values = SafeText(ReadFieldValue(*layouts, "VALUES"));
    Check(kbl.size() == 539 && static_cast<unsigned char>(kbl[kLinkKeyOffset]) == 75 &&
              kbl.compare(kBlocksOffset, 240, values) == 0,
          "compiled layout file holds the layout");
    layouts->Close();
  }

  // Backup to drive C and restore from it; C:\ is a real drive root here.
  context.driveRoot = [](char letter) -> std::optional<std::filesystem::path> {
    const std::string root = std::string(1, letter) + ":\\";
    if (GetDriveTypeA(root.c_str()) <= DRIVE_NO_ROOT_DIR) return std::nullopt;
    return std::filesystem::path(root);
  };
  context.inputBox = [](const InputBoxRequest&) { return std::optional<std::string>("c"); };
  context.messageBox = [](const MessageBoxRequest&) { return 1; };
  const std::filesystem::path copy = "C:\\Kestr.Amd";
  std::error_code ec;
  std::filesystem::remove(copy, ec);
  messages.clear();
  Check(BackupData(context) == TransferOutcome::kDone && messages == std::vector<std::string>{kMsgBackupDone},
        "backup to C:\\Kestr.Amd", messages.empty() ? "" : messages.back());
  Check(BackupData(context) == TransferOutcome::kDone, "backup over an earlier copy");
  messages.clear();
  const unsigned long long identity = FileIdentity(programDir / kDatabaseFileName);
  Check(RestoreData(context) == TransferOutcome::kDone && messages == std::vector<std::string>{kMsgRestoreDone},
        "restore from C:\\Kestr.Amd", messages.empty() ? "" : messages.back());
  Check(context.database && RunSelf("try \"" + databaseFile + "\"") == 0,
        "restored database open and shared");
  Check(identity != 0 && FileIdentity(programDir / kDatabaseFileName) == identity,
        "restore writes into the same file (its identity kept)");
  std::filesystem::remove(copy, ec);

  CloseLayoutDatabase(context);
  Check(RunSelf("try \"" + databaseFile + "\"") == 0, "database opens after close");
  CheckHeldWithoutSharing(context);
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "try") {
    auto result = Database::Open(argv[2], platform::kDefaultDatabasePassword, /*exclusive=*/false,
                                 /*checkTables=*/true, /*busyTimeoutMs=*/200);
    if (result.database) return 0;
    std::fprintf(stderr, "store_e2e try: %s\n", result.description.c_str());
    return result.error == OpenError::kLocked ? 3 : 4;
  }
  if (argc == 4 && std::string(argv[1]) == "run") return Run(argv[2], argv[3]);
  std::fprintf(stderr, "usage: store_e2e run PROGRAM_DIR WINDOWS_DIR | try DATABASE_FILE\n");
  return 2;
}
