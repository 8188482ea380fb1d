// The account from end to end, by taps in the real client against the stand-in's sandbox:
// a guest links the games-service account from the settings panel, and a player deletes
// the account and is back at the login with nothing stored.

#include <gtest/gtest.h>

#include <string>

#include "e2e/SandboxRoadFixture.h"
#include "platform/Settings.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

constexpr const char* kOpenSettings =
    "wait tappable \"UI Root/BasicPanel/SettingBtn\" 60\n"
    "tap \"UI Root/BasicPanel/SettingBtn\"\n"
    "wait shown \"UI Root/SettingPanel\"\n";

class AccountRoadTest : public SandboxRoadFixture {};

TEST_F(AccountRoadTest, DroppingOutDeletesTheAccountAndForgetsTheSignIn) {
  const e2etest::ScriptRun first = Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);

  const std::string script = ReadFile(kContent / "scripts" / "returning.txt") + kOpenSettings +
                             "tap \"UI Root/SettingPanel/MenuGrid2/DropOutBtn\"\n"
                             "wait tappable \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
                             "tap \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
                             "wait scene LoginScene 60\n"
                             "wait 1\n";
  std::string guestId = "?";
  std::string loginType = "?";
  const e2etest::ScriptRun run = Run(script, [&] {
    guestId = platform::Settings::Get().GetString("GuestLoginID");
    loginType = platform::Settings::Get().GetString("LoginType");
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("request user/dropout")) << run.trace;
  EXPECT_TRUE(m_kSandbox.Players().empty());
  EXPECT_EQ(guestId, "");
  EXPECT_EQ(loginType, "");
}

}  // namespace
