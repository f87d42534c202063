// The program-wide values of the layout store, held in one explicit context
// that the program passes to every store call (so every test starts fresh),
// and the user-interface functions the store is given rather than calling
// screens itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/store/database.h"
#include "app/store/store_files.h"

namespace kestrova::store {

// The file name of the layout database in the database directory.
inline constexpr char kDatabaseFileName[] = "KESTR.AMD";
// The file name of the copy on a backup drive, in this letter case.
inline constexpr char kBackupFileName[] = "Kestr.Amd";

// What the input box is asked to show (one-line prompt with a text field).
struct InputBoxRequest {
  std::string title;
  int left = 0, top = 0, width = 0, height = 0;
  int fieldWidth = 0;
  std::string prompt;
  std::string defaultText;
  int maxLength = 0;
  std::int32_t foreColour = 0, backColour = 0, fieldForeColour = 0, fieldBackColour = 0;
  std::string fontName;
  int fontSize = 0;
  std::string BUI;
};

// What the message box is asked to show when the store needs an answer.
struct MessageBoxRequest {
  std::string title;
  int top = 0, width = 0;
  std::string message;
  int buttonStyle = 0;    // 0 "OK", 2 "Yes" and "No"
  int defaultButton = 0;
  std::int32_t foreColour = 0, backColour = 0;
  std::string fontName;
  int fontSize = 0;
  std::string BUI;
};

struct StoreContext {
  // --- program-wide values -------------------------------------------------
  // Where KESTR.AMD lies: the program's current directory at first activation.
  std::filesystem::path databaseDirectory;
  // The open layout database, or null.
  std::unique_ptr<Database> database;
  // DEFKBLNAME of SYSTEM, read at startup.
  std::string defaultLayoutName;
  // The link key of the layout loaded in the editor (0 = none).
  std::uint8_t LinkKeyCode = 0;
  // The Windows directory, where RVX.KBL lies: the machine's default layout.
  std::filesystem::path windowsDirectory;
  // The user's own folder for RVX.KBL (%LOCALAPPDATA%\Kestrova), where the
  // compiler writes the user's default and the hook library reads it in the
  // user's processes; empty when the user has none (RVX.KBL in the Windows
  // directory is then written, as before).
  std::filesystem::path userLayoutDirectory;
  // The database password (a machine-wide setting; never shown or logged).
  std::string databasePassword;
  // How long an open or a write waits for another copy's transaction.
  int busyTimeoutMs = kBusyTimeoutMs;

  // --- injected functions ----------------------------------------------------
  // Shows a text as the system message. Every message of the store goes here.
  std::function<void(const std::string&)> systemMessage;
  // Shows the input box; the answer when closed with Enter, none otherwise.
  std::function<std::optional<std::string>(const InputBoxRequest&)> inputBox;
  // Shows the message box and returns the number of the chosen button (1 = Yes).
  std::function<int(const MessageBoxRequest&)> messageBox;
  // The root folder of a drive letter A-Z, or none when no such drive exists.
  std::function<std::optional<std::filesystem::path>(char letter)> driveRoot;
  // File operations (replaceable so tests can inject faults); null = real files.
  std::shared_ptr<StoreFiles> files;

  // Shows a system message when a function is wired.
  void SystemMessage(const std::string& text) const {
    if (systemMessage) systemMessage(text);
  }
  // The file operations in use.
  StoreFiles& Files();
};

}  // namespace kestrova::store
