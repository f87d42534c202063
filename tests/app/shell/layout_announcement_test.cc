/*
 * Checks how a new default layout is announced. AnnounceNewDefaultLayout broadcasts one named
 * message per call through the headless platform. It returns a LayoutReach built from whether the
 * broadcast was delivered and whether the services report a 32-bit side running. SetDefaultNotice
 * turns that reach, or its absence, into the notice text. Two stub services supply the 32-bit
 * answer: one from a field the test sets, the other leaving the base class's answer.
 */
#include "app/shell/layout_announcement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"

namespace kestrova::shell {
namespace {

class SideServices final : public ShellServices {
 public:
  bool AnotherInstanceRunning() override { return false; }
  std::int16_t CallInstallKeyHook(std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uint32_t) override {
    return 0;
  }
  // Answers from thirtyTwoBitSide, which each case sets before announcing.
  bool ThirtyTwoBitSideRunning() override { return thirtyTwoBitSide; }
  bool thirtyTwoBitSide = false;
};

// Services that do not answer the 32-bit question: the side counts as not running.
class PlainServices final : public ShellServices {
 public:
  bool AnotherInstanceRunning() override { return false; }
  std::int16_t CallInstallKeyHook(std::uintptr_t, std::uintptr_t, std::uintptr_t, std::uint32_t) override {
    return 0;
  }
};

class LayoutAnnouncementTest : public ::testing::Test {
 protected:
  platform::HeadlessPlatform headless;
  // Members are built in declaration order, so headless exists before ui takes its platform, and
  // ui and services before shell.
  ProgramContext ui{headless.Get()};
  SideServices services;
  ShellContext shell{ui, services};
};

// The name is what the hook library registers in every other process: the
// two deliverables must spell it alike.
TEST_F(LayoutAnnouncementTest, BroadcastsTheLayoutChangedMessage) {
  (void)AnnounceNewDefaultLayout(shell);
  EXPECT_EQ(headless.broadcasts, std::vector<std::string>{"Kestrova.DefaultLayoutChanged"});
  (void)AnnounceNewDefaultLayout(shell);
  EXPECT_EQ(headless.broadcasts.size(), 2u) << "every new default is announced";
}

// How far the announcement reached, and the notice that says so.
TEST_F(LayoutAnnouncementTest, ReachAndNotice) {
  struct Case {
    const char* label;
    bool delivered;
    bool thirtyTwoBitSide;
    LayoutReach reach;
    const char* notice;
  } cases[] = {
      {"delivered, 64-bit only", true, false, LayoutReach::kDelivered64BitOnly,
       "Successfully Set.\rThe Layout Is Active Now In Your Running 64-Bit Applications.\r"
       "It Does Not Reach 32-Bit Applications."},
      {"delivered to both sides", true, true, LayoutReach::kDeliveredToAll,
       "Successfully Set.\rThe Layout Is Active Now In Your Running Applications."},
      {"broadcast failed", false, true, LayoutReach::kNotDelivered,
       "Successfully Set.\rRestart Your Applications Currently You Are Working In"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // broadcastSucceeds decides whether the headless broadcast counts as delivered. When it fails,
    // the reach is kNotDelivered even though a 32-bit side is running.
    headless.broadcastSucceeds = c.delivered;
    services.thirtyTwoBitSide = c.thirtyTwoBitSide;
    const LayoutReach reach = AnnounceNewDefaultLayout(shell);
    EXPECT_EQ(reach, c.reach);
    EXPECT_EQ(SetDefaultNotice(reach), c.notice);
  }
  EXPECT_EQ(SetDefaultNotice(std::nullopt), "Successfully Set.") << "RVX.KBL not written";
  EXPECT_EQ(headless.ModalLoopsRun(), 0) << "announcing shows no box itself";
}

TEST(LayoutAnnouncement, ServicesThatDoNotAnswerTheQueryReachOnly64BitPrograms) {
  platform::HeadlessPlatform headless;
  ProgramContext ui{headless.Get()};
  PlainServices services;
  ShellContext shell{ui, services};
  // PlainServices does not override ThirtyTwoBitSideRunning, so the base answer applies and the
  // reach is 64-bit only.
  EXPECT_EQ(AnnounceNewDefaultLayout(shell), LayoutReach::kDelivered64BitOnly);
}

}  // namespace
}  // namespace kestrova::shell
