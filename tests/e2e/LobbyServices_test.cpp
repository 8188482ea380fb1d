// The platform services the lobby calls, end to end against the sandbox: the live-ops
// notice of the first lobby start after a login, and the offer-wall button, shown only while
// the offer-wall SDK reports offers and opening the wall for the player.

#include <gtest/gtest.h>

#include <string>

#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "lobby/LobbyScene_Controller.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;

// Counts overlapping matches, since each search resumes one character after the last hit: "aa" is
// found twice in "aaa". The callers pass whole lines ending in a newline, which cannot overlap
// themselves.
int CountOf(const std::string& text, const std::string& line) {
  int count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

class LobbyServicesRoadTest : public e2etest::SandboxRoadFixture {};

TEST_F(LobbyServicesRoadTest, TheFirstLobbyAfterALoginShowsTheNoticeSpaceAndTheGameGoesOn) {
  // The notice is set up ahead of the login steps, so it is already in place when the lobby
  // starts.
  const std::string script = "sdk attribution notice Notice \"Spring sale\"\n" +
                             testsupport::ReadFile(kContent / "scripts" / "login.txt") +
                             "wait tappable \"UI Root/FeedbackPanel/OkBack/OkBtn\"\n"
                             "tap \"UI Root/FeedbackPanel/OkBack/OkBtn\"\n"
                             "wait 1\n";
  bool isLobby = false;
  const e2etest::ScriptRun run = Run(script, [&isLobby] { isLobby = LobbyScene_Controller::Find() != nullptr; });
  ASSERT_EQ(run.code, App::kExitOk) << run.full;
  // Each search below starts from the previous hit, so the checks prove the order lobby, notice
  // call, popup, and not just that all three lines occur.
  const std::size_t lobby = run.full.find("scene LobbyScene\n");
  ASSERT_NE(lobby, std::string::npos) << run.full;
  const std::size_t notice = run.full.find("sdk attribution showPopup Notice\n", lobby);
  ASSERT_NE(notice, std::string::npos) << run.full;
  EXPECT_NE(run.full.find("popup Ok Normal \"Spring sale\"", notice), std::string::npos) << run.full;
  EXPECT_EQ(CountOf(run.full, "sdk attribution showPopup Notice\n"), 1);
  // Only the maintenance notice ends the game; this one is read and closed.
  EXPECT_FALSE(run.Has("quit")) << run.trace;
  EXPECT_TRUE(isLobby);
}

TEST_F(LobbyServicesRoadTest, TheOfferWallButtonShowsOnlyWithOffersAndOpensTheWallForThePlayer) {
  // Starts as true so that the first run's EXPECT_FALSE can pass only if the callback really ran
  // and wrote false.
  bool isShown = true;
  const auto button = [&isShown] {
    const LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
    // A missing lobby or button also counts as not shown.
    isShown = lobby != nullptr && lobby->m_pOfferWallBtn != nullptr && lobby->m_pOfferWallBtn->IsActiveSelf();
  };
  const e2etest::ScriptRun first =
      Run("sdk offerwall offers 0\n" + testsupport::ReadFile(kContent / "scripts" / "login.txt"), button);
  ASSERT_EQ(first.code, App::kExitOk) << first.full;
  EXPECT_FALSE(isShown);
  // Read between the runs: the guest created by the first login is the player the second run signs
  // in as, so the runs cannot be swapped.
  const std::int64_t player = OnlyPlayer();
  ASSERT_NE(player, 0);

  const e2etest::ScriptRun second = Run("sdk offerwall offers 1\n" +
                                            testsupport::ReturningLogin() +
                                            "wait tappable \"UI Root/BasicPanel/OfferWallBtn\"\n"
                                            "tap \"UI Root/BasicPanel/OfferWallBtn\"\n",
                                        button);
  ASSERT_EQ(second.code, App::kExitOk) << second.full;
  EXPECT_TRUE(isShown);
  // The newline after the id makes the match exact: 1001 would not match a line ending in 10012.
  EXPECT_EQ(CountOf(second.full, "sdk offerwall openOfferWall " + std::to_string(player) + "\n"), 1) << second.full;
}

}  // namespace
