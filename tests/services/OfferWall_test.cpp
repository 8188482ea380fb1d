// The offer wall and the notifications' session over the app's pause and resume: connected
// at start-up with the configured credentials (debug mode in debug builds only), switched off
// in the background, connected again on return and then told the player's serial; the SDK's
// events go to their handlers or end in a warning, and texts that are not JSON objects are
// ignored.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogHub.h"
#include "net/PlayerManager.h"
#include "platform/Config.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/LocalPushManager.h"
#include "services/NoahManager.h"
#include "support/SceneFrameFixture.h"

namespace {

using platform::sdk::OfferWallEvent;

// Runs the offer wall manager against a fake SDK and watches two results: the log of SDK calls and
// the warnings sent to the log hub. SetUp hands over the credentials before any test calls Init,
// which connects with them. Answers and queued events are looked at only after a Tick. A test that
// wants other credentials replaces the settings before its own Init.
class OfferWallTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    platform::Config config;
    config.Set("offerwall_app_key", "ABC_0123456789abcdef");
    config.Set("offerwall_secret_key", "DEF_0123456789abcdef");
    config.Set("offerwall_install_action_id", "GHI_0123456789abcdef");
    NoahManager::SetBuildSettings(config);
    // The message arrives as a view, so a copy is kept. The listener captures this fixture and has
    // to be removed before the fixture is gone.
    m_hLog = engine::LogHub::AddListener([this](std::string_view message, std::string_view, engine::LogType type) {
      if (type == engine::LogType::Warning) m_lWarnings.emplace_back(message);
    });
  }
  void TearDown() override {
    engine::LogHub::RemoveListener(m_hLog);
    SceneFrameTest::TearDown();
  }
  engine::LogListenerHandle m_hLog;
  std::vector<std::string> m_lWarnings;
};

TEST_F(OfferWallTest, PauseAndResumeSwitchTheWallAndTheSessionAndAConnectTellsTheSerial) {
  PlayerManager::GetInst().m_strSrl = "1001";
  // Fetched only so that the push manager exists before the pause and resume below.
  LocalPushManager::Instance();
  NoahManager::Instance().Init();
  Tick();
  // Compared with the build's own constant, so the test holds in debug and release builds alike.
  EXPECT_EQ(platform::sdk::FakeOfferWall().IsDebugMode(), NoahManager::kIsDebugBuild);
  EXPECT_TRUE(platform::sdk::FakeOfferWall().IsConnected());
  // The start-up connect has no completion handler: its answer only warns.
  EXPECT_EQ(m_lWarnings, std::vector<std::string>{"offer wall: no connect handler"});
  // The serial is already known here, yet the start-up connect does not pass it on; only the
  // connect after a resume does.
  EXPECT_EQ(NoahManager::Instance().GetUserId(), "");

  platform::sdk::ResetLog();
  platform::sdk::NotifyPause(true);
  platform::sdk::NotifyPause(false);
  Tick();
  // The order counts: the banner is closed before the wall is suspended, and on return the wall is
  // resumed, connected, and told the serial only after the event that follows the connect.
  EXPECT_EQ(platform::sdk::Calls(),
            (std::vector<std::string>{"sdk app pause", "sdk attribution endSession", "sdk offerwall closeBanner",
                                      "sdk offerwall suspend", "sdk app resume", "sdk attribution startSession",
                                      "sdk attribution resumeLiveOps", "sdk offerwall resume",
                                      "sdk offerwall connect credentials", "sdk offerwall event 3",
                                      "sdk offerwall setUserId 1001"}));
  EXPECT_EQ(NoahManager::Instance().GetUserId(), "1001");

  // A connect that fails leaves the user id as it was.
  PlayerManager::GetInst().m_strSrl = "2002";
  // The serial was changed to 2002 just before, so a user id set despite the failed connect would
  // show up.
  platform::sdk::FakeOfferWall().SetConnectOk(false);
  platform::sdk::NotifyPause(true);
  platform::sdk::NotifyPause(false);
  Tick();
  EXPECT_EQ(NoahManager::Instance().GetUserId(), "1001");
}

TEST_F(OfferWallTest, EventsGoToTheirHandlersOrWarnAndTextsThatAreNotObjectsAreIgnored) {
  NoahManager& wall = NoahManager::Instance();
  std::vector<std::string> seen;
  // Point is the only handler set; events that need another one have to end in a warning.
  wall.SetHandler(NoahManager::Handler::Point, [&seen](const TolvyJson::PlainMap* table, const std::string& text) {
    seen.push_back(std::string(table != nullptr ? "table " : "none ") + text);
  });
  // A banner click opens the wall only when "result" is "1"; "0" and a text that is not JSON do
  // nothing. One banner view gives two warnings, as two handlers are missing. "not json" and "[1]"
  // give none, although their events have no handler set here either.
  const struct {
    OfferWallEvent event;
    const char* text;
    std::vector<std::string> warnings;
    std::vector<std::string> sdk;  // the SDK calls the event leads to
  } cases[] = {
      {OfferWallEvent::FifteenMinute, R"({"result":"1"})", {}, {}},
      {OfferWallEvent::PointBalance, R"({"result":"1","point":5})", {}, {}},
      {OfferWallEvent::Commit, R"({"result":"1","action_id":"a"})", {"offer wall: no commit handler"}, {}},
      {OfferWallEvent::BannerView, R"({"result":"1"})",
       {"offer wall: no banner view handler", "offer wall: no show banner handler"}, {}},
      {OfferWallEvent::RewardView, "not json", {}, {}},
      {OfferWallEvent::Shop, "[1]", {}, {}},
      {OfferWallEvent::BannerClick, R"({"result":"1"})", {}, {"sdk offerwall openOfferWallFromBanner"}},
      {OfferWallEvent::BannerClick, R"({"result":"0"})", {}, {}},
      {OfferWallEvent::BannerClick, "oops", {}, {}},
      {OfferWallEvent::OfferViewDisappeared, R"({"result":"1"})", {"offer wall: no offer view disappeared handler"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    m_lWarnings.clear();
    platform::sdk::ResetLog();
    platform::sdk::FakeOfferWall().QueueEvent(c.event, c.text);
    Tick();
    EXPECT_EQ(m_lWarnings, c.warnings);
    std::vector<std::string> sdk = platform::sdk::Calls();
    // The fake logs each event it delivers. Those lines are dropped so that only the calls made in
    // response are compared.
    std::erase_if(sdk, [](const std::string& line) { return line.rfind("sdk offerwall event ", 0) == 0; });
    EXPECT_EQ(sdk, c.sdk);
  }
  // Collected over all the cases: the handler ran once, for the point balance, and got both the
  // parsed table and the original text.
  EXPECT_EQ(seen, std::vector<std::string>{R"(table {"result":"1","point":5})"});
}

TEST_F(OfferWallTest, CredentialsOfTheWrongFormDoNotConnectAndAreNeverWritten) {
  platform::Config config;
  // A key of the wrong form, with the other two left unset. It contains "secret" so that the
  // search through the log below can recognise it.
  config.Set("offerwall_app_key", "secret-app-key");
  NoahManager::SetBuildSettings(config);
  NoahManager::Instance().Init();
  Tick();
  EXPECT_FALSE(platform::sdk::FakeOfferWall().IsConnected());
  for (const std::string& line : platform::sdk::Calls()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  // The attempt itself is still logged, with a fixed word in place of the credentials.
  EXPECT_EQ(platform::sdk::CallsOf("offerwall", "connect"), std::vector<std::string>{"sdk offerwall connect bad-credentials"});
}

}  // namespace
