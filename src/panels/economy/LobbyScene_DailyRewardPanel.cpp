// The daily reward calendar: opening, its rows and the new day's mark, closing, the layout.

#include "panels/economy/LobbyScene_DailyRewardPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "net/PlayerManager.h"
#include "panels/PanelLayouts.h"

using namespace panellayout;

namespace {

// Shared by the scale and the fade, so that both end together.
constexpr float kMarkSeconds = 1.5f;

// Null stands for a reward type without an icon of its own; Init then leaves the picture as it is.
const char* RewardSprite(RewardManager::Type type) {
  switch (type) {
    case RewardManager::Type::Gold: return "lobby_icon_gold";
    case RewardManager::Type::Ruby: return "lobby_icon_ruby";
    case RewardManager::Type::Package: return "lobby_icon_packagebox";
    case RewardManager::Type::Gacha: return "lobby_icon_randombox";
    default: return nullptr;
  }
}

}  // namespace

void LobbyScene_DailyRewardContent::Init(const RewardManager::DailyRewardData& data, bool isTodayGet) {
  engine::GameObject& row = GetGameObject();
  const LanguageManager& lang = LanguageManager::GetInst();
  // The day number fills the title and the "DAY" text and also completes a text key: day 7 reads
  // its explanation from "DAILY_REWARD_EXPLAIN_7".
  const std::string day = std::to_string(data.m_iDay);
  panelui::SetText(row, "Title", "[ " + lang.GetText("DAILY_REWARD_TITLE", day) + " ]");
  panelui::SetText(row, "Label", lang.GetText("DAILY_REWARD_EXPLAIN_" + day));
  panelui::SetText(row, "Day", "DAY" + day);
  panelui::SetText(row, "RewardImg/Count", std::to_string(data.m_iRef));
  if (const char* sprite = RewardSprite(data.m_eType)) panelui::SetSprite(row, "RewardImg/Img", sprite);
  if (auto* img = panelui::Child(row, "RewardImg/Img").GetComponent<engine::ui::Sprite>()) img->MakePixelPerfect();
  engine::GameObject& checker = panelui::Child(row, "Checker");
  // The calendar may be opened again while the mark is still moving. The old tweens are stopped
  // before the state is set, or they would go on changing the scale and alpha written below.
  engine::tween::KillTarget(&checker);
  if (!isTodayGet) {
    // Each day up to the last received one is marked: with a last day of 5, days 1 to 5 show the
    // check and day 6 does not.
    checker.SetActive(PlayerManager::GetInst().m_iLastDailyRewardDay >= data.m_iDay);
    // Scale and alpha are put back to full, because a stopped animation can leave the mark
    // enlarged or half transparent.
    checker.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (auto* sprite = checker.GetComponent<engine::ui::Sprite>()) sprite->SetAlpha(1.0f);
    return;
  }
  // The day just granted: the mark fades in while it shrinks from double size.
  checker.SetActive(true);
  checker.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
  if (auto* sprite = checker.GetComponent<engine::ui::Sprite>()) sprite->SetAlpha(0.0f);
  // Join starts the fade together with the appended scaling instead of after it.
  engine::tween::NewSequence()
      .Append(engine::tween::Scale(checker, 1.0f, kMarkSeconds))
      .Join(engine::tween::Alpha(checker, 1.0f, kMarkSeconds));
}

void LobbyScene_DailyRewardPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  // Kept for ClosePanel, which gets no arguments and needs it to decide whether the settings panel
  // opens again.
  m_isSettingOpen = args.flag;
  if (m_pDailyRewardGrid == nullptr) return;
  PlayerManager& player = PlayerManager::GetInst();
  const auto& days = RewardManager::GetInst().m_lDailyRewardDataList;
  // Rows beyond the layout's (or days beyond the table) are not read.
  for (std::size_t i = 0; i < days.size() && i < m_pDailyRewardGrid->GetChildCount(); ++i) {
    // A null day is skipped without moving on the child index, so table row i still belongs to
    // grid child i.
    if (!days[i]) continue;
    bool isTodayGet = false;
    // The flag is used up by the first row that matches, so the animation plays for one opening.
    // With last day 3 and the flag set, day 3 animates while days 1 and 2 are drawn still; at the
    // next opening day 3 is still as well.
    if (player.m_isGetDailyReward && days[i]->m_iDay == player.m_iLastDailyRewardDay) {
      isTodayGet = true;
      player.m_isGetDailyReward = false;
    }
    if (auto* row = m_pDailyRewardGrid->GetChild(i).GetComponent<LobbyScene_DailyRewardContent>()) row->Init(*days[i], isTodayGet);
  }
}

void LobbyScene_DailyRewardPanel::ClosePanel() {
  // This panel closes before the settings panel is opened. Without a lobby controller it just
  // closes.
  LobbyPanel::ClosePanel();
  if (!m_isSettingOpen) return;
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenSettingPanel();
}

void BuildDailyRewardPanel(GameObject& root) {
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<LobbyScene_DailyRewardPanel>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1500.0f, 0);
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 680.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (LobbyScene_DailyRewardPanel::*)()>(&LobbyScene_DailyRewardPanel::ClosePanel)));
  GameObject& grid = Node(root, "Grid", -330.0f, 520.0f);
  panel.m_pDailyRewardGrid = &grid;
  const auto& days = RewardManager::GetInst().m_lDailyRewardDataList;
  // One row per table index, null entries included, because OpenPanel pairs rows and days by
  // index. The reward table must be loaded before this runs; days added later would have no row.
  for (std::size_t i = 0; i < days.size(); ++i) {
    GameObject& row = Picture(grid, "Day" + std::to_string(i + 1), kLobby, "lobby_content_box_small",
                              static_cast<float>(i % 4) * 220.0f, -static_cast<float>(i / 4) * 260.0f, 210.0f, 250.0f, 2)
                          .GetGameObject();
    row.AddComponent<LobbyScene_DailyRewardContent>();
    Text(row, "Title", 0.0f, 100.0f, 3);
    Text(row, "Label", 0.0f, -80.0f, 3);
    Text(row, "Day", 0.0f, 70.0f, 3);
    GameObject& reward = Picture(row, "RewardImg", kLobby, "", 0.0f, 0.0f, 90.0f, 90.0f, 3).GetGameObject();
    Picture(reward, "Img", kLobby, "", 0.0f, 0.0f, 80.0f, 80.0f, 4);
    Text(reward, "Count", 30.0f, -40.0f, 5);
    // The highest depth in the row, so the mark covers the reward picture and its count.
    Hidden(Picture(row, "Checker", kLobby, "lobby_icon_check", 0.0f, 0.0f, 100.0f, 100.0f, 6).GetGameObject());
  }
  root.SetActive(false);
}
