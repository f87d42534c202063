// A fresh installed copy and program for each test: a temporary folder that
// is both the program's directory and the Windows directory, holding a keyed
// layout database with a default layout, RVX.KBL and KESTR.DLL, and a
// program over the headless platform with recorded Windows services.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/program/program.h"
#include "app/store/layout_database.h"
#include "app/store/layout_schema.h"
#include "app/ui/dialogs/message_box.h"
#include "app/ui/menu/toolkit_menu.h"
#include "platform/headless/headless_platform.h"

namespace kestrova::shell::testing {

inline constexpr char kPassword[] = "sh3ll#Test!";

class FakeServices final : public ShellServices {
 public:
  bool AnotherInstanceRunning() override { return anotherInstance; }
  std::int16_t CallInstallKeyHook(std::uintptr_t proc, std::uintptr_t library, std::uintptr_t plus,
                                  std::uint32_t guard) override {
    installs.push_back({proc, library, plus, guard});
    return installResult;
  }
  struct Install {
    std::uintptr_t proc, library, plus;
    std::uint32_t guard;
  };
  // The 32-bit side: what the program asked of its host, in order
  // ("start HOST LIBRARY", "stop", "call-off"), and whether the host can
  // start. With answerLater the start waits for AnswerHostStart, as a start
  // on a thread of its own does.
  void StartHookHost(const std::filesystem::path& host, const std::filesystem::path& library,
                     std::function<void(bool)> answered) override {
    StopHookHost();
    hostCalls.push_back("start " + host.string() + " " + library.string());
    pendingAnswer = std::move(answered);
    if (!answerLater) AnswerHostStart();
  }
  // The pending start answers (hostStarts says how); false when none waits.
  bool AnswerHostStart() {
    if (!pendingAnswer) return false;
    std::function<void(bool)> answered = std::move(pendingAnswer);
    pendingAnswer = nullptr;
    hostRunning = hostStarts;
    answered(hostStarts);
    return true;
  }
  void StopHookHost() override {
    if (pendingAnswer) {
      hostCalls.push_back("call-off");
      pendingAnswer = nullptr;
    }
    if (!hostRunning) return;
    hostCalls.push_back("stop");
    hostRunning = false;
  }

  bool ThirtyTwoBitSideRunning() override { return thirtyTwoBitSide; }
  bool anotherInstance = false;
  bool thirtyTwoBitSide = false;
  std::vector<Install> installs;
  bool hostStarts = true;
  bool hostRunning = false;
  bool answerLater = false;
  std::function<void(bool)> pendingAnswer;
  std::vector<std::string> hostCalls;
  std::int16_t installResult = 1;  // 0: the library refuses (its mark cannot be created)
};

class ShellTest : public ::testing::Test {
 protected:
  explicit ShellTest(platform::PixelSize screen = {800, 600}) : headless(screen) {}

  void SetUp() override {
    std::random_device rd;
    folder = std::filesystem::temp_directory_path() /
             ("kestrova-shell-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    headless.windowsDirectory = folder.string();
    headless.currentDirectory = folder.string();
    headless.executablePath = (folder / "KESTROVA.EXE").string();
    headless.commonDataDirectory = (folder / "ProgramData").string();
    MakeDatabase(folder / "KESTR.AMD", kPassword, defaultName);
    std::ofstream(folder / "RVX.KBL", std::ios::binary) << std::string(539, '\0');
    std::ofstream(folder / "KESTR.DLL", std::ios::binary) << "MZ";
    headless.loadableLibraries[DllPath()] = 0;
  }

  void TearDown() override {
    program.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  // A keyed database with both tables and a SYSTEM row naming the default.
  static void MakeDatabase(const std::filesystem::path& file, const std::string& password,
                           const std::string& defaultName) {
    auto created = store::CreateLayoutDatabase(file, password);
    ASSERT_TRUE(created.database) << created.description;
    auto rs = store::Recordset::Open(*created.database, store::kSelectSystem);
    ASSERT_TRUE(rs);
    ASSERT_TRUE(rs->AddNew());
    ASSERT_TRUE(rs->SetField("DEFKBLNAME", store::FieldValue(defaultName)));
    ASSERT_TRUE(rs->Update());
    rs->Close();
    created.database->Close();
  }

  std::string DllPath() const { return (folder / "KESTR.DLL").string(); }

  // Makes the program and loads its main window (no activation yet).
  bool Load(const std::string& password = kPassword) {
    program = std::make_unique<ShellProgram>(headless.Get(), services, password);
    // Every modal box records its text and is closed by the headless platform.
    return program->Start();
  }
  // Loads and runs the first activation.
  void Start(const std::string& password = kPassword) {
    ASSERT_TRUE(Load(password));
    MainWindow().InjectActivate();
  }

  ShellContext& Shell() { return program->Shell(); }
  // The main menu's window, where the keys go while the main menu is in front.
  platform::HeadlessWindow* MainMenuWindow() {
    auto* port = dynamic_cast<menu::ToolkitMenuForm*>(Shell().menus.MainMenu().moFrm.get());
    return port != nullptr ? static_cast<platform::HeadlessWindow*>(port->Template().Window()) : nullptr;
  }
  platform::HeadlessWindow& MainWindow() {
    return static_cast<platform::HeadlessWindow&>(*program->MainForm().Window());
  }

  // Records the text of the next `count` message boxes and closes each with Enter.
  void AnswerMessages(int count) {
    for (int i = 0; i < count; ++i) {
      headless.PushModalDriver([this](platform::HeadlessWindow& w) {
        if (program && Shell().ui.mbibForm) messages.push_back(Shell().ui.mbibForm->glMsgStr);
        w.InjectKey(13);
      });
    }
  }

  platform::HeadlessPlatform headless;
  FakeServices services;
  std::filesystem::path folder;
  std::string defaultName = "Symbol Demo";
  std::unique_ptr<ShellProgram> program;
  std::vector<std::string> messages;
};

}  // namespace kestrova::shell::testing
