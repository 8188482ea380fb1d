// The raid control's replay of a stored report and the previous season's result panel.

#include <exception>
#include <string>

#include "data/RewardManager.h"
#include "data/RewardResultKinds.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SceneTransManager.h"
#include "json/JsonRead.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/CharacterManager.h"
#include "pvp/PvPManager.h"
#include "pvp/PvPRaidControl.h"
#include "pvp/PvPRewardRows.h"

// Turns a stored battle report into a replay seen from the defender's side, and shows the previous
// season's result with its reward. The replay reads the report, hands its seed, shelter data and
// squad to PvPManager, and then enters the defender view with them; a report that cannot be read
// ends in a message and no change of view. The season panel looks up the reward tier for the
// stored rank, and its OK button makes the same lookup again to choose the next panel.
void PvPRaidControl::PvPReplayByPostMsg(const std::shared_ptr<TolvyJson::JsonObjectCollection>& ref) {
  PvPManager& pvp = PvPManager::GetInst();
  try {
    if (!ref) throw TolvyJson::JsonError("replay: no report");
    // Every member the replay needs is read before anything changes.
    const std::int32_t seed = TolvyJson::ReadInt(*ref, "randomSeed");
    // The results of this read and the next are dropped on purpose: they only make sure the
    // members exist, so that a report lacking them fails here, before PvPManager is changed.
    TolvyJson::ReadBool(*ref, "isWin");
    TolvyJson::ReadObject(*ref, "enemy");
    const std::string strikerName = TolvyJson::ReadString(*ref, "strikerName");
    const auto striker = TolvyJson::ReadArray(*ref, "striker");
    // The attacker's squad as throw-away records: nothing of the player's own citizens or
    // collection is touched.
    auto squad = std::make_shared<CharacterOwnList>();
    for (int i = 0; i < striker->Count(); ++i) {
      squad->push_back(CharacterManager::GetInst().ReadCharacterOwn(*TolvyJson::ReadObject(*striker, i)));
    }
    pvp.SetSeed(seed);
    pvp.ParsePvPAttackData(ref, false);
    pvp.m_strStrikerName = strikerName;
    pvp.ParsePvPBattleEnd(ref, false);
    // Numbers the raiders from 0 in squad order, as PvPAttackComplete does for a live raid.
    int index = 0;
    for (const CharacterOwnPtr& own : *squad) {
      own->m_isBattleEnb = true;
      own->m_iBattleIndex = index++;
    }
    pvp.m_lBattleUnitList = squad;
  } catch (const std::exception&) {
    // A stored report is written by a peer: a bad one is told, and the player stays.
    pvp.m_lBattleUnitList = std::make_shared<CharacterOwnList>();
    // The return below skips the change of view, so the player stays where they were with only
    // this message.
    ShowOk(LanguageManager::GetInst().GetText("PVP_REPLAY_ERROR"));
    return;
  }
  SceneTransManager::GetInst().GoToLobbyScene(SceneTransManager::ViewPoint::eDefenderView, pvp.m_lRoomFloorData,
                                              pvp.m_lCharacterList, pvp.m_lBattleUnitList, pvp.m_iGateHp);
}

void PvPRaidControl::OpenPvPRewardPanel() {
  const auto& prev = PvPManager::GetInst().m_pPrevSeasonRankData;
  if (m_pPvPRewardPanel == nullptr || !prev) return;
  SlideIn(m_pPvPRewardPanel);
  engine::GameObject& panel = *m_pPvPRewardPanel;
  panelui::SetText(panel, "Rank", std::to_string(prev->m_iRank));
  panelui::SetText(panel, "BattlePoint", std::to_string(prev->m_iBp));
  engine::GameObject& grid = panelui::Child(panel, "RewardGrid");
  panelui::ClearChildren(grid);
  const auto tier = RewardManager::GetInst().GetPvPRewardData(prev->m_iRank);
  // A rank outside the tiers gives no data, so the text for no reward takes the place of the
  // grid's rows.
  panelui::SetShown(panel, "RewardEmpty", !tier);
  if (tier) pvprewards::AddTierRows(grid, *tier, 1.0f);
}

void PvPRaidControl::ClosePvPRewardPanel() { HidePanel(m_pPvPRewardPanel); }

void PvPRaidControl::PvPRewardOkBtn() {
  ClosePvPRewardPanel();
  const auto& prev = PvPManager::GetInst().m_pPrevSeasonRankData;
  // Only a rank with a tier leads to the reward result; without one, or without a lobby, the main
  // panel opens instead.
  if (prev && RewardManager::GetInst().GetPvPRewardData(prev->m_iRank) && m_pLobbyScene != nullptr) {
    m_pLobbyScene->OpenRewardResultPanel(static_cast<int>(rewardresult::State::PvPRankReward),
                                         static_cast<int>(rewardresult::BoxType::Default));
  } else {
    OpenPvPPanel();
  }
}
