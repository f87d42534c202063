#include "app/shell/layout_announcement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace kestrova::shell {
namespace {

class NoServices final : public ShellServices {
 public:
  bool AnotherInstanceRunning() override { return false; }
  std::int16_t CallInstallKeyHook(std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uint32_t) override {
    return 0;
  }
};

class LayoutAnnouncementTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform headless;
  ProgramContext ui{headless.Get()};
  NoServices services;
  ShellContext shell{ui, services};
};

// The name is what the hook library registers in every other process: the
// two deliverables must spell it alike.
TEST_F(LayoutAnnouncementTest, BroadcastsTheLayoutChangedMessage) {
  AnnounceNewDefaultLayout(shell);
  EXPECT_EQ(headless.broadcasts, std::vector<std::string>{"Kestrova.DefaultLayoutChanged"});
  AnnounceNewDefaultLayout(shell);
  EXPECT_EQ(headless.broadcasts.size(), 2u) << "every new default is announced";
}

TEST_F(LayoutAnnouncementTest, FailedBroadcastIsSilent) {
  headless.broadcastSucceeds = false;
  AnnounceNewDefaultLayout(shell);
  EXPECT_EQ(headless.broadcasts.size(), 1u);
  EXPECT_EQ(headless.ModalLoopsRun(), 0) << "no message box";
}

}  // namespace
}  // namespace kestrova::shell
