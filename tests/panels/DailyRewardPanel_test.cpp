// The daily reward calendar: a mark on every day received, the new day's mark played once,
// no mark for a day beyond the table, and the way back to the settings.

#include <gtest/gtest.h>

#include <string>

#include "data/RewardManager.h"
#include "engine/core/GameObject.h"
#include "frame/LanguageManager.h"
#include "panels/PanelFixture.h"

namespace {

using paneltest::PanelFixture;

constexpr const char* kPanel = "UI Root/DailyRewardPanel";
std::string Day(int day) { return std::string(kPanel) + "/Grid/Day" + std::to_string(day); }

class DailyRewardPanelTest : public PanelFixture {};

TEST_F(DailyRewardPanelTest, ReceivedDaysAreMarkedAndTheNewDaysMarkPlaysOnce) {
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iLastDailyRewardDay = 3;
  player.m_isGetDailyReward = false;
  LobbyScene_Controller& lobby = StartLobby();
  const std::size_t days = RewardManager::GetInst().m_lDailyRewardDataList.size();
  ASSERT_GE(days, 5u);
  lobby.OpenDailyRewardPanel(false);
  Tick();
  EXPECT_EQ(Label(Day(1) + "/Title"), "[ " + LanguageManager::GetInst().GetText("DAILY_REWARD_TITLE", "1") + " ]");
  EXPECT_EQ(Label(Day(1) + "/Day"), "DAY1");
  EXPECT_EQ(Label(Day(1) + "/RewardImg/Count"), "500");
  for (int day = 1; day <= static_cast<int>(days); ++day) EXPECT_EQ(Shown(Day(day) + "/Checker"), day <= 3) << day;
  Tap(std::string(kPanel) + "/CloseBtn");
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown("UI Root/SettingPanel")) << "opened by the lobby, it just closes";

  // Day 4 just granted, the calendar opened from the settings: its mark grows in from
  // double size over 1.5 s, once.
  player.m_iLastDailyRewardDay = 4;
  player.m_isGetDailyReward = true;
  Tap("UI Root/BasicPanel/SettingBtn");
  Tick();
  Tap("UI Root/SettingPanel/MenuGrid2/DailyRewardBtn");
  Tick();
  engine::GameObject* mark = engine::GameObject::Find(Day(4) + "/Checker");
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->IsActiveSelf());
  EXPECT_GT(mark->GetTransform().GetLocalScale().x, 1.5f);
  EXPECT_FALSE(player.m_isGetDailyReward);
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(mark->GetTransform().GetLocalScale().x, 1.0f);
  Tap(std::string(kPanel) + "/CloseBtn");
  EXPECT_TRUE(Shown("UI Root/SettingPanel")) << "opened from the settings, it returns there";

  // A last day beyond the table: no mark plays and the flag stays.
  player.m_iLastDailyRewardDay = 99;
  player.m_isGetDailyReward = true;
  lobby.OpenDailyRewardPanel(false);
  Tick();
  EXPECT_TRUE(player.m_isGetDailyReward);
  EXPECT_EQ(engine::GameObject::Find(Day(4) + "/Checker")->GetTransform().GetLocalScale().x, 1.0f);
}

}  // namespace
