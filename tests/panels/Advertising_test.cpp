// Rewarded videos from the lobby's random ad box: the notice's OK plays a video (or gives the
// reward at once), and its reward goes to the server as "lobby/rewardAd" once the video is
// closed. The sound is muted only while a video runs, and the stored sound settings never
// change, so a client killed during a video starts again with the player's own settings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/SoundManager.h"
#include "net/PlayerManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_BoxRewardInfoPanel.h"
#include "platform/Settings.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AdManager.h"

namespace {

using paneltest::PanelFixture;
using Watch = platform::sdk::FakeAdSdk::Watch;

constexpr const char* kNotice = "UI Root/BoxRewardInfoPanel";
constexpr const char* kLoading = "UI Root/FeedbackPanel/LoadingPanel";

class AdvertisingTest : public paneltest::WithOkCancelActions<PanelFixture> {
 protected:
  void SetUp() override {
    WithOkCancelActions::SetUp();
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
  }
  bool MusicPlays() const { return SoundManager::Instance().GetSource(0).isPlaying(); }
  int Stored(const char* key) const { return platform::Settings::Get().GetInt(key, -1); }
};

TEST_F(AdvertisingTest, EachWayAVideoEndsGivesTheRewardOnceAndLeavesTheSoundAsItWas) {
  const struct {
    const char* name;
    bool isSkip;
    bool isReady;
    Watch watch;
    /// The ad SDK's lines from the OK on (the preload at the login is not part of it).
    std::vector<std::string> sdk;
  } cases[] = {
      {"skip flag", true, true, Watch::ToEnd, {}},
      {"no video ready", false, false, Watch::ToEnd, {}},
      {"watched to the end", false, true, Watch::ToEnd,
       {"sdk ad show", "sdk ad event interstitial-displayed", "sdk ad video watched", "sdk ad event interstitial-hidden",
        "sdk ad preload", "sdk ad event interstitial-loaded"}},
      {"closed early", false, true, Watch::ClosedEarly,
       {"sdk ad show", "sdk ad event interstitial-displayed", "sdk ad video closed-early",
        "sdk ad event interstitial-hidden", "sdk ad preload", "sdk ad event interstitial-loaded"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    platform::Settings::Get().SetInt("bgmSound", 1);
    platform::Settings::Get().SetInt("effectSound", 1);
    LobbyScene_Controller& lobby = StartLobby();
    SoundManager::Instance().Play("dh_main", 0, true);
    ASSERT_TRUE(MusicPlays());
    PlayerManager::GetInst().m_isSkipAdVideo = c.isSkip;
    platform::sdk::FakeAd().SetReady(c.isReady);
    platform::sdk::FakeAd().SetWatch(c.watch);

    lobby.OpenBoxRewardInfoPanel(static_cast<int>(LobbyScene_BoxRewardInfoPanel::PanelState::LobbyRandomBox));
    Tick();
    ASSERT_TRUE(Shown(kNotice));
    const std::size_t before = platform::sdk::CallsOf("ad").size();
    Tap(std::string(kNotice) + "/OkBtn");
    const bool isVideo = !c.isSkip && c.isReady;
    if (isVideo) {
      // While it runs: muted, the loading panel up, nothing sent, the stored choices kept.
      Tick();
      EXPECT_TRUE(AdManager::Instance().IsPlaying());
      EXPECT_FALSE(MusicPlays());
      EXPECT_TRUE(Shown(kLoading));
      EXPECT_TRUE(m_pRequests->m_lCalls.empty());
      EXPECT_EQ(Stored("bgmSound"), 1);
      EXPECT_EQ(Stored("effectSound"), 1);
      for (int i = 0; i < 2 * platform::sdk::FakeAdSdk::kWatchPolls && AdManager::Instance().IsPlaying(); ++i) Tick();
    }
    Tick();
    EXPECT_FALSE(AdManager::Instance().IsPlaying());
    EXPECT_EQ(m_pRequests->m_lCalls, std::vector<std::string>{"RewardAd 1"});
    EXPECT_FALSE(Shown(kLoading));
    EXPECT_TRUE(MusicPlays());
    EXPECT_EQ(Stored("bgmSound"), 1);
    EXPECT_EQ(Stored("effectSound"), 1);
    const std::vector<std::string> all = platform::sdk::CallsOf("ad");
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.sdk);
    ASSERT_EQ(AdManager::Instance().GetPlayedAds().size(), 1u);
    EXPECT_EQ(AdManager::Instance().GetAdState(), AdManager::AdState::VideoRandom);
  }
}

TEST_F(AdvertisingTest, WithTheSoundOffAVideoLeavesItOff) {
  platform::Settings::Get().SetInt("bgmSound", 0);
  platform::Settings::Get().SetInt("effectSound", 0);
  LobbyScene_Controller& lobby = StartLobby();
  platform::sdk::FakeAd().SetReady(true);
  lobby.OpenBoxRewardInfoPanel(static_cast<int>(LobbyScene_BoxRewardInfoPanel::PanelState::LobbyRandomBox));
  Tick();
  Tap(std::string(kNotice) + "/OkBtn");
  for (int i = 0; i < 2 * platform::sdk::FakeAdSdk::kWatchPolls && AdManager::Instance().IsPlaying(); ++i) Tick();
  EXPECT_FALSE(AdManager::Instance().IsPlaying());
  EXPECT_FALSE(MusicPlays());
  EXPECT_EQ(Stored("bgmSound"), 0);
  EXPECT_EQ(Stored("effectSound"), 0);
  EXPECT_EQ(m_pRequests->m_lCalls, std::vector<std::string>{"RewardAd 1"});
}

}  // namespace
