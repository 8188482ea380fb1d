// The account from end to end, by taps in the real client against the stand-in's sandbox:
// a guest links the games-service account from the settings panel, and a player deletes
// the account and is back at the login with nothing stored.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/SandboxRoadFixture.h"
#include "engine/core/GameObject.h"
#include "frame/SoundManager.h"
#include "platform/Settings.h"

namespace {

using e2etest::kContent;
using e2etest::SandboxRoadFixture;
using testsupport::ReadFile;

// Each command ends in a line break, so this piece can be put between a login script and further
// taps. It waits for the button first, since the lobby may still be loading when the login ends.
constexpr const char* kOpenSettings =
    "wait tappable \"UI Root/BasicPanel/SettingBtn\" 60\n"
    "tap \"UI Root/BasicPanel/SettingBtn\"\n"
    "wait shown \"UI Root/SettingPanel\"\n";

class AccountRoadTest : public SandboxRoadFixture {};

TEST_F(AccountRoadTest, AGuestLinksTheGamesServiceAccountFromTheSettings) {
  // Configures the sign-in to succeed with the user id g-77, the value expected below both in the
  // client's settings and in the sandbox's player.
  AddConfig("games_service_user_id = g-77\ngames_service_sign_in = success\n");
  // The first run only creates the guest. The second logs the same guest in again from the stored
  // data, so the link is made on a player that already exists.
  const e2etest::ScriptRun first = Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);

  const std::string script = testsupport::ReturningLogin() + kOpenSettings +
                             "tap \"UI Root/SettingPanel/MenuGrid2/MappingBtn\"\n"
                             // No player is bound to that account yet: the offer to bind it.
                             "wait tappable \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\" 60\n"
                             "tap \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
                             "wait tappable \"UI Root/FeedbackPanel/OkBack/OkBtn\" 60\n"
                             "label \"UI Root/FeedbackPanel/OkBack/Label\"\n"
                             "tap \"UI Root/FeedbackPanel/OkBack/OkBtn\"\n"
                             "wait shown \"UI Root/SettingPanel\"\n";
  std::string googleId;
  std::string loginType;
  // The callback reads the settings within the run, and the captured strings carry them out to the
  // checks below.
  const e2etest::ScriptRun run = Run(script, [&] {
    googleId = platform::Settings::Get().GetString("GoogleLoginID");
    loginType = platform::Settings::Get().GetString("LoginType");
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  // The client first asks whether the account already has a player. Only after the offer is
  // accepted does the second request bind it to this guest.
  EXPECT_TRUE(run.Has("request user/getNameByChannel")) << run.trace;
  EXPECT_TRUE(run.Has("request user/updateChannel")) << run.trace;
  EXPECT_EQ(googleId, "g-77");
  EXPECT_EQ(loginType, "GOOGLE");
  // The sandbox moved the player onto the games-service channel.
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  // The player count is still one, so the guest itself was moved to the new channel and no second
  // player was made.
  EXPECT_EQ(m_kSandbox.Players()[0].channelType, 1);
  EXPECT_EQ(m_kSandbox.Players()[0].channelId, "g-77");
}

TEST_F(AccountRoadTest, DroppingOutDeletesTheAccountAndForgetsTheSignIn) {
  const e2etest::ScriptRun first = Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);

  const std::string script = testsupport::ReturningLogin() + kOpenSettings +
                             "tap \"UI Root/SettingPanel/MenuGrid2/DropOutBtn\"\n"
                             "wait tappable \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
                             "tap \"UI Root/FeedbackPanel/OkCancelBack/OkBtn\"\n"
                             "wait scene LoginScene 60\n"
                             "wait 1\n";
  // Starts as "?" because the expected result is an empty string: if the callback never ran, the
  // checks would fail instead of passing by accident.
  std::string guestId = "?";
  std::string loginType = "?";
  const e2etest::ScriptRun run = Run(script, [&] {
    guestId = platform::Settings::Get().GetString("GuestLoginID");
    loginType = platform::Settings::Get().GetString("LoginType");
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_TRUE(run.Has("request user/dropout")) << run.trace;
  // Checks the sandbox's side; the two settings below check that the client has forgotten the
  // guest id and the login type as well.
  EXPECT_TRUE(m_kSandbox.Players().empty());
  EXPECT_EQ(guestId, "");
  EXPECT_EQ(loginType, "");
}

TEST_F(AccountRoadTest, TheSettingsSurviveARestartAndTakeEffect) {
  const e2etest::ScriptRun first = Run(ReadFile(kContent / "scripts" / "login.txt"));
  ASSERT_EQ(first.code, App::kExitOk) << first.trace;
  // Each tap flips one switch from its default: music off, effects off, fixed pad on.
  const std::string toggle = testsupport::ReturningLogin() + kOpenSettings +
                             "tap \"UI Root/SettingPanel/MenuGrid1/BgmSound/Btn\"\n"
                             "tap \"UI Root/SettingPanel/MenuGrid1/EffectSound/Btn\"\n"
                             "tap \"UI Root/SettingPanel/MenuGrid1/FixJoyStick/Btn\"\n"
                             "wait 1\n";
  // Starts as true, the opposite of what is expected, so that a callback that did not run cannot
  // pass for silence.
  bool musicAfterToggle = true;
  const e2etest::ScriptRun run = Run(toggle, [&] {
    // Source 0 carries the music; the switch must stop it while it plays, not just at the next
    // start.
    musicAfterToggle = SoundManager::Instance().GetSource(0).isPlaying();
  });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(musicAfterToggle);

  // A new start on the same data folder: the stored switches hold and the lobby stays quiet.
  // (The same login twice within a second would count as a double send.)
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  int fixedPad = -1;
  bool musicOnRestart = true;
  bool effectsOnRestart = true;
  std::string marks;
  // This script opens the settings but taps no switch, so whatever it finds comes from the stored
  // values.
  const e2etest::ScriptRun again = Run(testsupport::ReturningLogin() + kOpenSettings, [&] {
    SoundManager& sound = SoundManager::Instance();
    musicOnRestart = sound.GetSource(0).isPlaying();
    sound.PlayShot("dh_getitem");  // an effect: it stays silent
    effectsOnRestart = sound.GetSource(4).isPlaying();
    engine::GameObject* panel = engine::GameObject::Find("UI Root/SettingPanel");
    for (const char* mark : {"MenuGrid1/BgmSound/Btn/Off", "MenuGrid1/EffectSound/Btn/Off", "MenuGrid1/FixJoyStick/Btn/On"}) {
      // A missing panel or mark adds a "0" to the result, so the test fails on the comparison and
      // does not crash on a null pointer.
      engine::GameObject* shown = panel != nullptr ? panel->FindChild(mark) : nullptr;
      marks += shown != nullptr && shown->IsActiveSelf() ? "1" : "0";
    }
    // The default -1 tells a value that was never stored apart from a stored 0.
    fixedPad = platform::Settings::Get().GetInt("FixJoyStick", -1);
  });
  ASSERT_EQ(again.code, App::kExitOk) << again.trace;
  EXPECT_FALSE(musicOnRestart);
  EXPECT_FALSE(effectsOnRestart);
  // One digit for each mark, in the order of the list: "101" would mean that the effect switch
  // does not show its Off mark.
  EXPECT_EQ(marks, "111");
  // The stored value is 0 while the switch shows On, so 0 stands for the fixed pad and must not be
  // read as "off".
  EXPECT_EQ(fixedPad, 0) << "the fixed pad is stored for the stage";
}

}  // namespace
