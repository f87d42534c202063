#include "hooklib/hook_install.h"

#include <gtest/gtest.h>

#include "shared/install_guard.h"
#include "tests/hooklib/fake_hook_os.h"

namespace kestrova {
namespace {

constexpr std::uintptr_t kModule = 0x180000000u;

struct Call {
  std::uintptr_t module;
  std::uintptr_t moduleWithOffset;
  std::uint32_t guard;
};
constexpr Call kProgramsCall{kModule, kModule + kInstallHandleOffset, kInstallGuardNumber};

TEST(InstallKeyHook, OneCallFromAFreshProcess) {
  struct Case {
    const char* label;
    Call call;
    bool markCreatable;
    bool refuseHook;
    std::int16_t expectResult;
    bool expectHook;
    bool expectMark;
  };
  const Case cases[] = {
      {"the program's call", kProgramsCall, true, false, 1, true, true},
      {"a null module", {0, kInstallHandleOffset, kInstallGuardNumber}, true, false, 0, false, false},
      {"no offset", {kModule, kModule, kInstallGuardNumber}, true, false, 0, false, false},
      {"a wrong guard", {kModule, kModule + kInstallHandleOffset, kInstallGuardNumber + 1}, true, false, 0, false,
       false},
      // Every process would take such a hook for a killed program's and let
      // keys pass: the caller shows the engine disabled instead.
      {"the mark cannot be created", kProgramsCall, false, false, 0, false, false},
      // Reported as the failure it is: nothing is hooked and no mark is left.
      {"the system refuses the hook", kProgramsCall, true, true, 0, false, false},
  };
  for (const Case& c : cases) {
    fakeos::Reset();
    fakeos::System().markCreatable = c.markCreatable;
    fakeos::System().refuseHook = c.refuseHook;
    EXPECT_EQ(InstallKeyHook(c.call.module, c.call.moduleWithOffset, c.call.guard), c.expectResult) << c.label;
    EXPECT_EQ(fakeos::System().hooksHeld, c.expectHook ? 1 : 0) << c.label;
    EXPECT_EQ(fakeos::System().markHeld, c.expectMark) << c.label;
    if (c.expectHook) {
      EXPECT_EQ(fakeos::System().hookModule, kModule) << c.label;
    }
  }
}

TEST(InstallKeyHook, LaterCallsReplaceOrKeepTheHook) {
  struct Case {
    const char* label;
    Call second;
    std::int16_t expectResult;
  };
  const Case cases[] = {
      {"a second valid call replaces the hook", kProgramsCall, 1},
      {"a refused call keeps it", {kModule, kModule, kInstallGuardNumber}, 0},
  };
  for (const Case& c : cases) {
    fakeos::Reset();
    ASSERT_EQ(InstallKeyHook(kProgramsCall.module, kProgramsCall.moduleWithOffset, kProgramsCall.guard), 1);
    // The mark is kept across the re-install even if a new one could not be
    // made now: other processes never see a gap.
    fakeos::System().markCreatable = false;
    EXPECT_EQ(InstallKeyHook(c.second.module, c.second.moduleWithOffset, c.second.guard), c.expectResult) << c.label;
    EXPECT_EQ(fakeos::System().hooksHeld, 1) << c.label << ": exactly one hook";
    EXPECT_TRUE(fakeos::System().markHeld) << c.label;
  }
}

TEST(InstallKeyHook, TheDetachRemovesHookAndMark) {
  fakeos::Reset();
  ASSERT_EQ(InstallKeyHook(kProgramsCall.module, kProgramsCall.moduleWithOffset, kProgramsCall.guard), 1);
  RemoveKeyHook();
  EXPECT_EQ(fakeos::System().hooksHeld, 0);
  EXPECT_FALSE(fakeos::System().markHeld);
  RemoveKeyHook();  // a process that never installed: nothing to do
  EXPECT_EQ(fakeos::System().hooksHeld, 0);
}

}  // namespace
}  // namespace kestrova
