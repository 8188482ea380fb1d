// The attribution SDK's start-up in the login, end to end: set-up, popup resources, the
// maintenance space, then the first request; and a login that still reaches the lobby when
// the popup resources never come.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;

/// Whether `lines` appear in `trace` in this order (others may come between).
::testing::AssertionResult InOrder(const std::string& trace, const std::vector<std::string>& lines) {
  std::size_t at = 0;
  for (const std::string& line : lines) {
    const std::size_t found = trace.find(line + "\n", at);
    if (found == std::string::npos) return ::testing::AssertionFailure() << "not in order: " << line << "\n" << trace;
    at = found + line.size();
  }
  return ::testing::AssertionSuccess();
}

class AttributionRoadTest : public e2etest::SandboxRoadFixture {};

TEST_F(AttributionRoadTest, TheLoginStartsTheSdkThenItsPopupsThenTheFirstRequest) {
  const e2etest::ScriptRun run = Run(testsupport::ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_TRUE(InOrder(run.full, {"scene LoginScene", "sdk attribution initialize", "sdk attribution setUserId",
                                 "sdk attribution initLiveOps", "sdk attribution setPushEnabled 1",
                                 "sdk attribution requestPopupResources",
                                 "sdk attribution setNotificationIcon ic_dravenholt_pel_small - ff1d3741",
                                 "sdk attribution event popup-resources ok", "sdk attribution showPopup maintenance",
                                 "request getClientSync", "scene LobbyScene"}));
  EXPECT_FALSE(run.FullHas("sdk attribution wait"));
}

TEST_F(AttributionRoadTest, PopupResourcesThatNeverComeStillLetTheLoginReachTheLobby) {
  AddConfig("liveops_resources = never\n");
  const e2etest::ScriptRun run = Run(testsupport::ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  EXPECT_TRUE(InOrder(run.full, {"sdk attribution requestPopupResources", "sdk attribution wait popup-resources timed-out",
                                 "sdk attribution showPopup maintenance", "request getClientSync", "scene LobbyScene"}));
  EXPECT_FALSE(run.FullHas("sdk attribution event popup-resources"));
}

}  // namespace
