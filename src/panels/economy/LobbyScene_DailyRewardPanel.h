#pragma once
// LobbyScene_DailyRewardPanel: the calendar of login rewards, one row per "daily_rewards"
// row with its reward and a check mark on every day already received; the day just granted
// plays its mark once. Closing returns to the settings panel when it was opened from there.
//
// Layout contract (BuildDailyRewardPanel): Grid (one row "Day<n>" per table row: Title,
// Label, Day, RewardImg (Count, Img), Checker), CloseBtn.

#include <memory>
#include <string_view>

#include "data/RewardManager.h"
#include "lobby/LobbyPanel.h"

/// One day of the calendar.
class LobbyScene_DailyRewardContent : public engine::Component {
 public:
  void Init(const RewardManager::DailyRewardData& data, bool isTodayGet);
};

class LobbyScene_DailyRewardPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kDailyRewardPanel; }
  /// `args.flag`: opened from the settings panel.
  void OpenPanel(const LobbyPanelArgs& args) override;
  void ClosePanel() override;

  engine::GameObject* m_pDailyRewardGrid = nullptr;
  bool m_isSettingOpen = false;
};

/// Builds the calendar on its root (hidden), one row per "daily_rewards" row.
void BuildDailyRewardPanel(engine::GameObject& root);
