// The challenge reward popup of the map selection: the theme's star icons in rows of 4 and
// 5, and one row per reward with its claim button.

#include "panels/economy/LobbyScene_ChallengeRewardContent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/ItemManager.h"
#include "panels/economy/LobbyScene_MapSelectPanel.h"

namespace {

using panelui::SetColor;
using panelui::SetSprite;
using panelui::SetText;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kGrey{0.2f, 0.2f, 0.2f, 1.0f};

}  // namespace

// Both row kinds are centred on x = 0 with a step of 60: four icons run from -90 to 90, five from
// -120 to 120. Index 6 is column 2 of row 1, at (0, 160); index 12 starts from pair 1 with 3 left
// over, so it is column 3 of row 2, at (90, 100).
std::pair<float, float> LobbyScene_ChallengeRewardContent::StarPosition(int index) {
  // Rows of 4 and 5 in turn: 9 icons make a pair of rows.
  const int pair = index / 9;
  const int inPair = index % 9;
  const int row = pair * 2 + (inPair < 4 ? 0 : 1);
  const int column = inPair < 4 ? inPair : inPair - 4;
  const float x = inPair < 4 ? -90.0f + 60.0f * static_cast<float>(column) : -120.0f + 60.0f * static_cast<float>(column);
  return {x, 220.0f - 60.0f * static_cast<float>(row)};
}

// Sums the theme's slots and points over its maps, then rebuilds the star icons and the reward
// rows from them. The two halves are independent: a missing star grid or template does not stop
// the rewards from being listed.
void LobbyScene_MapSelectPanel::OpenChallengeRewardPanel(int themaId) {
  m_iSelectThemaId = themaId;
  if (m_pChallengeRewardPanel == nullptr) return;
  engine::GameObject& popup = *m_pChallengeRewardPanel;
  popup.SetActive(true);
  SetText(popup, "Title", Text("MAP_THEMA_NAME_" + std::to_string(themaId)));
  const MapManager& maps = MapManager::GetInst();
  int slots = 0;
  int points = 0;
  for (const auto& map : *maps.m_lMapDataList) {
    // Slots and points have to skip the same maps, otherwise the number of icons would not match
    // their filling.
    if (!map || map->m_iThemaId != themaId || map->m_iId == 100) continue;
    // Each slot is half a star: a map offers one per challenge record plus one more, so three
    // records make 4 slots, or two icons.
    slots += static_cast<int>(map->m_aChallengeRecordData.size()) + 1;
    points += map->m_iNowStar;
  }
  if (m_pTotalStarGrid != nullptr && m_pChallengeStarContent) {
    // Cleared on every opening, or the icons of the previous theme would remain beneath the new
    // ones.
    panelui::ClearChildren(*m_pTotalStarGrid);
    // Rounded up so that an odd slot still gets an icon: 7 slots make 4 icons.
    const int icons = static_cast<int>(std::ceil(static_cast<float>(slots) * 0.5f));
    const float v = static_cast<float>(points) * 0.5f;
    for (int k = 0; k < icons; ++k) {
      engine::GameObject& star = m_pChallengeStarContent->Instantiate(m_pTotalStarGrid);
      star.SetName("Star" + std::to_string(k));
      const auto [x, y] = LobbyScene_ChallengeRewardContent::StarPosition(k);
      star.GetTransform().SetLocalPosition({x, y, 0.0f});
      star.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
      // Each icon gets what is left of the total after the icons before it. With 5 points v is
      // 2.5, and four icons receive 2.5, 1.5, 0.5 and -0.5.
      FillStar(star, v - static_cast<float>(k));
    }
  }
  if (m_pChallengeRewardGrid == nullptr || !m_pChaalengeRewardContent) return;
  engine::GameObject& grid = m_pChallengeRewardGrid->GetGameObject();
  // Emptied before the theme is looked up, so an unknown theme shows an empty list and not the
  // rows of the last one.
  panelui::ClearChildren(grid);
  const auto thema = maps.GetMapThemaData(themaId);
  if (!thema) return;
  for (const auto& reward : thema->m_lChallengeRewardData) {
    if (!reward) continue;
    engine::GameObject& row = m_pChaalengeRewardContent->Instantiate(&grid);
    row.SetName("Reward" + std::to_string(reward->m_iId));
    if (auto* content = row.GetComponent<LobbyScene_ChallengeRewardContent>()) content->Init(points, themaId, reward);
  }
  // Laid out once, after all rows exist.
  m_pChallengeRewardGrid->Reposition();
}

void LobbyScene_ChallengeRewardContent::Init(int nowStarCnt, int themaId,
                                             std::shared_ptr<MapManager::ChallengeRewardData> rewardData) {
  m_iThemaId = themaId;
  // The row shares the theme's reward record and does not copy it, so GetReward sees the received
  // flag as it stands at the time of the click.
  m_pChallengeRewardData = std::move(rewardData);
  if (!m_pChallengeRewardData) return;
  const MapManager::ChallengeRewardData& reward = *m_pChallengeRewardData;
  engine::GameObject& row = GetGameObject();
  SetSprite(row, "Star", "challenge_reward_star" + std::to_string(reward.m_iStar));
  // Starts from the claimable look; the branches below change only what differs for an unreached
  // or received reward.
  SetSprite(row, "GetBtn", "challenge_btn_green");
  SetColor(row, "GetBtn/Label", kWhite);
  SetText(row, "GetBtn/Label", Text("REWARD_GET"));
  auto* button = panelui::Child(row, "GetBtn").GetComponent<engine::ui::Button>();
  // Both sides count points, not whole icons: a reward at 8 is reached with 8 points, which fill
  // four icons.
  const bool isReached = nowStarCnt >= reward.m_iStar;
  // A received reward keeps its button enabled, because only the points decide here; GetReward
  // itself turns the click away.
  if (button != nullptr) button->SetButtonEnabled(isReached);
  if (!isReached) {
    SetColor(row, "GetBtn/Label", kGrey);
  } else if (reward.m_isGet) {
    SetSprite(row, "GetBtn", "challenge_btn_blue");
    SetText(row, "GetBtn/Label", Text("REWARD_ALLREADY_GET"));
  }
  switch (reward.m_iRewardType) {
    case 1:
      SetSprite(row, "Img", "lobby_icon_gold");
      SetText(row, "Label", Text("NORMAL_GOODS"));
      break;
    case 2:
      SetSprite(row, "Img", "lobby_icon_ruby");
      SetText(row, "Label", Text("SPECIAL_GOODS"));
      break;
    case 5:
      SetSprite(row, "Img", "lobby_icon_packagebox");
      SetText(row, "Label", Text("REWARD_GACHA_NAME_" + std::to_string(reward.m_iRewardRefId)));
      break;
    case 7: {
      SetSprite(row, "Img", "lobby_icon_packagebox");
      std::string name = Text("ITEM_" + std::to_string(reward.m_iRewardRefId));
      const auto item = ItemManager::GetInst().GetItemData(reward.m_iRewardRefId);
      // Items of type 4 get the "BOT" text after their name: reference id 31 reads as the text of
      // "ITEM_31", a space and the text of "BOT".
      if (item && item->m_iType == 4) name += " " + Text("BOT");
      SetText(row, "Label", name);
      break;
    }
    // Other types keep the picture and label of the row template; the count below is still
    // written.
    default: break;
  }
  SetText(row, "Count", "x " + std::to_string(reward.m_iRewardRef));
}

void LobbyScene_ChallengeRewardContent::GetReward() {
  // Received is what the reply said: a received row sends nothing.
  if (!m_pChallengeRewardData || m_pChallengeRewardData->m_isGet) return;
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr) return;
  // Only sends the request. Neither the received flag nor the button changes here, so the row
  // looks the same until Init runs on updated data.
  lobby->m_pLobbyWebRequest->ChallengeRewardGet(m_iThemaId, m_pChallengeRewardData->m_iId);
}
