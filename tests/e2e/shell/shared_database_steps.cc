/*
 * Opens a layout database shared, as a second copy of the program would, and either holds the
 * write lock for a while or tries once to take it. Both steps open with a busy wait of 0, so a
 * lock held elsewhere makes the open or BEGIN fail at once instead of waiting. hold-write creates
 * "holding" only after its lock is taken, so another process can wait for that file before calling
 * try-write. Neither step changes data: each write transaction ends in ROLLBACK.
 */
#include "tests/e2e/shell/shared_database_steps.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/store/database.h"
#include "platform/secret_setting.h"

namespace kestrova::e2e {
namespace {

int Fail(const std::string& text) {
  std::fprintf(stderr, "shell_driver: %s\n", text.c_str());
  return 1;
}

// The database opened as a copy of the program opens it (shared), with the
// busy wait given.
std::unique_ptr<store::Database> OpenShared(const char* path, int busyMs, std::string& error) {
  auto opened = store::Database::Open(path, platform::kDefaultDatabasePassword, /*exclusive=*/false,
                                      /*checkTables=*/true, busyMs);
  if (!opened.database) error = opened.description;
  return std::move(opened.database);
}

int HoldWrite(const char* path, int seconds) {
  std::string error;
  auto db = OpenShared(path, 0, error);
  if (!db) return Fail("could not open " + std::string(path) + ": " + error);
  if (!db->Execute("BEGIN IMMEDIATE")) return Fail("could not begin a write: " + db->LastError());
  // The flag file is made only once the lock is held; a failure to create it is ignored.
  HANDLE flag = CreateFileA("holding", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (flag != INVALID_HANDLE_VALUE) CloseHandle(flag);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  (void)db->Execute("ROLLBACK");
  db->Close();
  return 0;
}

int TryWrite(const char* path) {
  std::string error;
  auto db = OpenShared(path, 0, error);
  if (!db) {
    std::printf("busy\n");  // the open itself met the other's lock
    return 0;
  }
  // ROLLBACK runs only after BEGIN succeeded and releases the lock at once; either answer exits 0,
  // so the result is read from the output.
  const bool written = db->Execute("BEGIN IMMEDIATE") && db->Execute("ROLLBACK");
  std::printf("%s\n", written ? "written" : "busy");
  db->Close();
  return 0;
}

}  // namespace

int SharedDatabaseStepCommand(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "hold-write") {
    if (argc < 4) return Fail("hold-write PATH SECONDS");
    // A non-numeric SECONDS gives 0, so the lock is released almost as soon as it is taken.
    return HoldWrite(argv[2], std::atoi(argv[3]));
  }
  if (command == "try-write") {
    if (argc < 3) return Fail("try-write PATH");
    return TryWrite(argv[2]);
  }
  return -1;
}

}  // namespace kestrova::e2e
