// The raid control's panels and flow: the main panel (shield, season, top rows, reward
// tiers, search), the search, the opponent panel, the squad's go, the start of the battle,
// the result banner and the loot or losses panel.

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GlobalManager.h"
#include "data/RewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "pvp/PvPManager.h"
#include "pvp/PvPRaidControl.h"
#include "pvp/PvPRewardRows.h"
#include "services/SocialManager.h"

namespace {

using ViewPoint = SceneTransManager::ViewPoint;
using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

// Fills the raid panels from the managers' data and carries a raid from the search to the return
// home. SearchingPvP starts a wait that Update ends by sending the match request; the answer opens
// the opponent panel, then come the squad's choice, the battle request and PvPAttackComplete,
// which enters the attacker view. After the battle PvPBattleEndComplete shows the banner, and
// Update, when its time is over, opens the loot or losses panel or goes back to the own shelter.
// PvPManager holds the state shared by these steps: the matched opponent, the seed, the squad and
// the result.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

int Global(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

}  // namespace

// --- helpers ---------------------------------------------------------------------------------------

void PvPRaidControl::SlideIn(engine::GameObject* panel) {
  if (panel == nullptr) return;
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenPanelAnimation(panel);
  panel->SetActive(true);
  LobbyHooks::Get().Trace("panel-open " + panel->GetName());
}

void PvPRaidControl::HidePanel(engine::GameObject* panel) {
  if (panel != nullptr) panel->SetActive(false);
  // The dark backdrop belongs to the lobby, not to one panel, so it goes off here even when the
  // given panel is null.
  if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pBlackBG != nullptr) m_pLobbyScene->m_pBlackBG->SetActive(false);
}

void PvPRaidControl::ShowOk(const std::string& text) {
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenOkPanel(text, UI_Ok::State::Normal);
}

int PvPRaidControl::SearchPrice() const {
  // The price grows with the player's own citizens: with 20 citizens and a base price of 50 a
  // search costs 1000. The labels and the gold check both use this method, so they agree.
  return PlayerManager::GetInst().GetCitizenCount() * Global("PVP_MATCHING_BASE_PRICE");
}

// --- the main panel --------------------------------------------------------------------------------

void PvPRaidControl::OpenPvPPanel() {
  PlayerManager& player = PlayerManager::GetInst();
  // While raids are locked the player gets a message naming the map that unlocks them; a map id of
  // 3 looks up the text "MAP_3".
  if (!player.m_isPvPMatch) {
    const std::string map = Text("MAP_" + std::to_string(Global("INVASION_UNLOCK_MAP_ID")));
    ShowOk(LanguageManager::GetInst().GetText("PVP_UNLOCK_WARNING", map));
    return;
  }
  // The refresh and fill methods below use m_pPvPPanel without a check of their own, so this one
  // has to come before them.
  if (m_pPvPPanel == nullptr) return;
  SlideIn(m_pPvPPanel);
  // Closing the main panel does not reset the list's own active flag. Without this call a list
  // left open would reappear with the main panel.
  ClosePvPRewardListPanel();
  RefreshShieldLabel();
  RefreshSeasonLabel();
  FillTopRows();
  FillRewardTiers();
  FillSearchArea();
}

void PvPRaidControl::ClosePvPPanel() { HidePanel(m_pPvPPanel); }

void PvPRaidControl::OpenPvPRewardListPanel() {
  if (m_pPvPRewardListPanel == nullptr) return;
  m_pPvPRewardListPanel->SetActive(true);
  engine::GameObject& grid = panelui::Child(*m_pPvPRewardListPanel, "Scroll View/Grid");
  // The rows are rebuilt on each opening; without the clearing they would pile up.
  panelui::ClearChildren(grid);
  const auto& tiers = RewardManager::GetInst().m_lPvPRankRewardDataList;
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    // Empty table entries are skipped, but the index still counts them: with entry 1 empty, the
    // rows are Tier0 and Tier2.
    if (!tiers[i] || m_pPvPRewardListContent == nullptr) continue;
    engine::GameObject& row = m_pPvPRewardListContent->Instantiate(&grid);
    // Rows are named by their place in the table, so a script can name "Tier0".
    row.SetName("Tier" + std::to_string(i));
    SetText(row, "Rank", pvprewards::TierRangeText(tiers, i));
    pvprewards::AddTierRows(panelui::Child(row, "Grid"), *tiers[i], 1.0f);
  }
  if (auto* layout = grid.GetComponent<engine::ui::Grid>()) layout->Reposition();
}

void PvPRaidControl::ClosePvPRewardListPanel() {
  if (m_pPvPRewardListPanel != nullptr) m_pPvPRewardListPanel->SetActive(false);
}

void PvPRaidControl::RefreshShieldLabel() {
  const std::int64_t now = SubUtill::GetServerTime();
  const std::int64_t shield = PlayerManager::GetInst().m_iProtectTime;
  // The shield counts as over at the very second it ends. With now at 1000 and the end at 1600 the
  // label shows 600 seconds; at 1600 it shows the text for no shield.
  const std::string remain =
      now < shield ? SubUtill::GetTimeBySecond(static_cast<float>(shield - now)) : Text("PVP_PROTECT_NOTHING");
  SetText(*m_pPvPPanel, "RemainShieldTime", Text("PVP_PROTECT_TIME") + " : " + remain);
}

void PvPRaidControl::RefreshSeasonLabel() {
  const std::int64_t left = PvPManager::GetInst().m_iNowSeasonEndTs - SubUtill::GetServerTime();
  SetText(*m_pPvPPanel, "RemainRankTime",
          Text("REMAIN_TIME") + " : " + SubUtill::GetTimeBySecond(static_cast<float>(left)));
}

void PvPRaidControl::FillTopRows() {
  const auto& top = PvPManager::GetInst().m_lNowSeasonTop5RankList;
  engine::GameObject& grid = panelui::Child(*m_pPvPPanel, "Top5RankGrid");
  grid.SetActive(!top.empty());
  if (top.empty()) return;
  bool isSecondBack = false;
  for (std::size_t i = 0; i < grid.GetChildCount(); ++i) {
    engine::GameObject& row = grid.GetChild(i);
    // Rows past the end of the list keep their background but hide their labels: with three
    // entries, rows 3 and 4 are blank and pass rank 0 to RankBack. The flag also keeps top[i] from
    // being read out of range.
    const bool hasRow = i < top.size();
    for (const char* name : {"Rank", "Name", "BattlePoint"}) SetShown(row, name, hasRow);
    if (hasRow) {
      SetText(row, "Rank", std::to_string(top[i].m_iRank));
      SetText(row, "Name", top[i].m_strName);
      SetText(row, "BattlePoint", std::to_string(top[i].m_iBp));
    }
    SetSprite(row, "Sprite", pvprewards::RankBack(hasRow ? top[i].m_iRank : 0, isSecondBack));
  }
}

void PvPRaidControl::FillRewardTiers() {
  // Both tiers are reset before the early return below, so a player without a rank does not see
  // rows left from an earlier opening.
  const std::string none = Text("RANK") + " : " + Text("NOTHING");
  for (const char* tier : {"NowReward", "NextReward"}) {
    SetText(*m_pPvPPanel, std::string(tier) + "/Rank", none);
    panelui::ClearChildren(panelui::Child(*m_pPvPPanel, std::string(tier) + "/Grid"));
  }
  SetShown(*m_pPvPPanel, "MyRankInfo", false);
  const PvPManager& pvp = PvPManager::GetInst();
  if (!pvp.m_pNowSeasonMyRank) return;
  const PlayerManager& player = PlayerManager::GetInst();
  const PvPManager::RankData& mine = *pvp.m_pNowSeasonMyRank;
  SetShown(*m_pPvPPanel, "MyRankInfo", true);
  SetText(*m_pPvPPanel, "MyRankInfo/Rank", std::to_string(mine.m_iRank));
  SetText(*m_pPvPPanel, "MyRankInfo/Name", mine.m_strName);
  SetText(*m_pPvPPanel, "MyRankInfo/BattlePoint", std::to_string(mine.m_iBp));
  SetText(*m_pPvPPanel, "MyRankInfo/BestBattlePoint",
          Text("TOP_PVP_BATTLE_POINT") + " : " + std::to_string(pvp.m_iMyBestBp));
  const int wins = player.m_iPvPWin;
  const int losses = player.m_iPvPLose;
  // The rate is cut to a whole number, not rounded: 2 wins and 1 loss give 66. With no battles yet
  // it is 0, which avoids a division by zero.
  const int rate = wins + losses > 0
                       ? static_cast<int>(static_cast<float>(wins) / static_cast<float>(wins + losses) * 100.0f)
                       : 0;
  SetText(*m_pPvPPanel, "MyRankInfo/TotalScore",
          Text("TOTAL_PVP_SCORE") + " : " + std::to_string(wins) + Text("PVP_BATTLE_WIN") + " " +
              std::to_string(losses) + Text("PVP_BATTLE_LOSE") + " (" + Text("PVP_BATTLE_WIN_RATE") + " : " +
              std::to_string(rate) + "%)");
  const auto& tiers = RewardManager::GetInst().m_lPvPRankRewardDataList;
  // Looks for the first tier whose m_iRank is not below the player's rank, skipping empty entries.
  // This needs the table sorted from the best tier down: with bounds 1, 10 and 100, rank 37 stops
  // at index 2.
  std::size_t now = 0;
  while (now < tiers.size() && !(tiers[now] && tiers[now]->m_iRank >= mine.m_iRank)) ++now;
  const auto showTier = [this, &tiers](const char* name, std::size_t index) {
    SetText(*m_pPvPPanel, std::string(name) + "/Rank", pvprewards::TierRangeText(tiers, index));
    engine::GameObject& grid = panelui::Child(*m_pPvPPanel, std::string(name) + "/Grid");
    pvprewards::AddTierRows(grid, *tiers[index], 0.9f);
  };
  // When no tier reaches the player's rank, the index equals the table's size and NowReward keeps
  // the text for no rank.
  if (now < tiers.size()) showTier("NowReward", now);
  // The next better tier stands one place earlier: index 1 for the rank 37 above. A player below
  // all tiers gets the last one as the next, and a player in the first tier has none, so
  // NextReward keeps its reset text.
  if (now > 0 && now - 1 < tiers.size()) showTier("NextReward", now - 1);
}

void PvPRaidControl::FillSearchArea() {
  const PlayerManager& player = PlayerManager::GetInst();
  const int maxSearch = Global("MAX_SEARCH");
  // The count must be below the limit: with a limit of 10, a count of 9 still allows a search and
  // 10 does not.
  const bool canSearch = player.m_pvpSearchCnt < maxSearch;
  SetShown(*m_pPvPPanel, "SearchBtn", canSearch);
  SetShown(*m_pPvPPanel, "Label_Desc", !canSearch);
  if (canSearch) {
    SetText(*m_pPvPPanel, "SearchBtn/Gold", std::to_string(SearchPrice()));
    SetText(*m_pPvPPanel, "SearchBtn/Label",
            Text("SEARCH") + " [FFFF00]( " + std::to_string(player.m_pvpSearchCnt) + " / " +
                std::to_string(maxSearch) + " )[-]");
  } else {
    SetText(*m_pPvPPanel, "Label_Desc",
            LanguageManager::GetInst().GetText("PVP_SEARCH_DESC_DONE", std::to_string(player.m_pvpSearchCnt),
                                               std::to_string(maxSearch)));
  }
}

void PvPRaidControl::Update() {
  const float dt = engine::Time::DeltaTime();
  // A timer of 0 or more is running and a negative one is idle. The step that takes it below 0
  // does the work, so it happens once and no extra flag is needed.
  if (m_fSearchTimer >= 0.0f) {
    m_fSearchTimer -= dt;
    if (m_fSearchTimer < 0.0f) {
      // The old opponent is dropped before the request, because PvPMatchingComplete tells a match
      // from no match by whether this pointer is set.
      PvPManager::GetInst().m_pMachedData = nullptr;
      if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pLobbyWebRequest != nullptr) {
        m_pLobbyScene->m_pLobbyWebRequest->PvPMatching();
      }
    }
  }
  if (m_fBannerTimer >= 0.0f) {
    m_fBannerTimer -= dt;
    if (m_fBannerTimer < 0.0f) {
      if (m_pBattleResult != nullptr) m_pBattleResult->SetActive(false);
      // The units are released while the battle view still stands; only after that does the flow
      // open the result panel or change the view.
      InitializeBattleUnit();
      PvPManager& pvp = PvPManager::GetInst();
      pvp.m_pMachedData = nullptr;
      if (pvp.m_isWin) {
        OpenPvPResultPanel();
      } else {
        GoToPlayerView();
      }
    }
  }
  // The tick comes after the two timers, so its early returns cannot hold them up. It restarts
  // from 0 and loses the part over one second, which does no harm since the labels are worked out
  // from the server time, not by counting ticks.
  m_fSecondTimer += dt;
  if (m_fSecondTimer < 1.0f) return;
  m_fSecondTimer = 0.0f;
  if (m_pPvPPanel == nullptr || !m_pPvPPanel->IsActiveSelf()) return;
  RefreshShieldLabel();
  // Once the season is over the panel closes and the ranking is requested again. Closing it also
  // stops the request from being sent every second, because the tick returns early while the panel
  // is hidden.
  if (PvPManager::GetInst().m_iNowSeasonEndTs - SubUtill::GetServerTime() < 0) {
    ClosePvPPanel();
    if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pLobbyWebRequest != nullptr) {
      m_pLobbyScene->m_pLobbyWebRequest->GetPvPRank();
    }
  } else {
    RefreshSeasonLabel();
  }
}

void PvPRaidControl::GuideBtn() {
  ClosePvPPanel();
  constexpr int kGuidePvP = 5;
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenGuideListPanel(kGuidePvP);
}

// --- search and opponent ---------------------------------------------------------------------------

void PvPRaidControl::SearchingPvP() {
  // Gold equal to the price is enough. This method only compares and takes no gold itself.
  if (PlayerManager::GetInst().GetGold() < SearchPrice()) {
    ShowOk(Text("LACK_GOLD"));
    return;
  }
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenLoadingPanel(Text("PVP_SEARCHING_USER"));
  // Update sends the request when this second has passed. Another call during the wait starts it
  // again, so one request goes out, not two.
  m_fSearchTimer = 1.0f;
}

void PvPRaidControl::PvPMatchingComplete() {
  if (PvPManager::GetInst().m_pMachedData) {
    if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("att-sound2-11");
    if (m_pLobbyScene != nullptr) {
      m_pLobbyScene->SetGoodsUI();
      m_pLobbyScene->CloseLoadingPanel();
    }
    // A search can start from the main panel or from the opponent panel. Closing the one and
    // opening the other anew covers both cases.
    ClosePvPPanel();
    OpenPvPTargetPanel();
  } else {
    ShowOk(Text("PVP_NO_TARGET_USER"));
    ClosePvPTargetPanel();
    OpenPvPPanel();
  }
}

void PvPRaidControl::PvPMatchingFail(int failType) {
  if (m_pLobbyScene != nullptr) m_pLobbyScene->CloseLoadingPanel();
  // The message is the request's name and the code on a second line, so a failType of 2 shows
  // "pvp/match" and below it 2.
  ShowOk("pvp/match\n" + std::to_string(failType));
}

void PvPRaidControl::OpenPvPTargetPanel() {
  const auto& target = PvPManager::GetInst().m_pMachedData;
  if (!target || m_pPvPTargetPanel == nullptr) return;
  SlideIn(m_pPvPTargetPanel);
  engine::GameObject& panel = *m_pPvPTargetPanel;
  SetText(panel, "Title", LanguageManager::GetInst().GetText("MY_SHELTER_NICKNAME", target->m_strName));
  SetText(panel, "BattlePoint", std::to_string(target->m_iBP));
  const int level = target->m_iGateLevel;
  // Levels 1 to 5 take the first picture, 6 to 15 the second and 16 upwards the third. A level
  // below 1 matches no branch and leaves the picture that was there.
  if (level > 15) {
    SetSprite(panel, "GateImg", "pvp_lv_thumbnail_3");
  } else if (level >= 6) {
    SetSprite(panel, "GateImg", "pvp_lv_thumbnail_2");
  } else if (level >= 1) {
    SetSprite(panel, "GateImg", "pvp_lv_thumbnail_1");
  }
  SetText(panel, "GateLevel", "Lv." + std::to_string(level));
  SetText(panel, "DefenseCitizenCount", std::to_string(target->m_iGateCitizenCount));
  SetText(panel, "GateCitizenCount/Value", ": " + std::to_string(target->m_iCitizenCount));
  SetText(panel, "GateGold/Value", ": " + std::to_string(target->m_iGold));
  SetText(panel, "GateRoomCount/Value", ": " + std::to_string(target->m_iRoomCount));
  const PlayerManager& player = PlayerManager::GetInst();
  const int maxSearch = Global("MAX_SEARCH");
  const std::string count = std::to_string(player.m_pvpSearchCnt);
  const std::string max = std::to_string(maxSearch);
  // Both branches set the button's visibility and AttackBtn's position, since the panel is reused
  // and would otherwise keep the state of the opening before.
  if (player.m_pvpSearchCnt < maxSearch) {
    SetShown(panel, "SearchBtn", true);
    SetText(panel, "SearchBtn/Gold", std::to_string(SearchPrice()));
    panelui::SetLocal(panel, "AttackBtn", 165.0f, -269.0f);
    SetText(panel, "Label_Desc", LanguageManager::GetInst().GetText("PVP_SEARCH_DESC", max, count, max));
  } else {
    SetShown(panel, "SearchBtn", false);
    panelui::SetLocal(panel, "AttackBtn", 0.0f, -269.0f);
    SetText(panel, "Label_Desc", LanguageManager::GetInst().GetText("PVP_SEARCH_DESC_DONE", count, max));
  }
}

void PvPRaidControl::ClosePvPTargetPanel() { HidePanel(m_pPvPTargetPanel); }

void PvPRaidControl::PvPTargetAttack() {
  ClosePvPTargetPanel();
  constexpr int kCitizenListPvP = 8;
  if (m_pLobbyScene != nullptr) m_pLobbyScene->OpenCitizenListPanel(kCitizenListPvP, true);
}

void PvPRaidControl::PvPGoToTarget() {
  if (m_pLobbyScene == nullptr) return;
  // An empty squad stops here, before the citizen list is closed, so the player can still choose.
  if (m_pLobbyScene->m_pSelectCharacterList.empty()) {
    ShowOk(Text("PVP_BATTLE_NOT_SELECT_CHAR"));
    return;
  }
  m_pLobbyScene->CloseCitizenListPanel();
  if (m_pLobbyScene->m_pLobbyWebRequest != nullptr) m_pLobbyScene->m_pLobbyWebRequest->PvPBattleStart();
}

// --- battle start and end ----------------------------------------------------------------------------

void PvPRaidControl::PvPAttackComplete() {
  if (m_pLobbyScene == nullptr) return;
  PvPManager& pvp = PvPManager::GetInst();
  // The battle's random seed is a new six-digit number, set before the view changes. A replay
  // passes a report's stored seed to the same method in place of a new one.
  pvp.SetSeed(engine::Random::Range(100000, 999999));
  auto squad = std::make_shared<CharacterOwnList>();
  int index = 0;
  for (const CharacterOwnPtr& own : m_pLobbyScene->m_pSelectCharacterList) {
    // Empty entries get no number, so a raider's battle index equals its place in the squad: a
    // selection of A, empty, B gives A 0 and B 1.
    if (!own) continue;
    own->m_isBattleEnb = true;
    own->m_iBattleIndex = index++;
    squad->push_back(own);
    RoomManager::GetInst().RemoveCitizenFromRoom(*own);
  }
  // The squad must be stored before the view changes, since the call below takes it from the
  // manager, along with the opponent's rooms, citizens and gate.
  pvp.m_lBattleUnitList = squad;
  pvp.SaveStrikers();
  SceneTransManager::GetInst().GoToLobbyScene(ViewPoint::eAttackerView, pvp.m_lRoomFloorData, pvp.m_lCharacterList,
                                              pvp.m_lBattleUnitList, pvp.m_iGateHp);
}

void PvPRaidControl::PvPBattleEndComplete(bool isWin) {
  // The achievement is reported as complete at 50 wins, and again after each later battle, as the
  // win count stays at or above 50.
  if (PlayerManager::GetInst().m_iPvPWin >= 50) SocialManager::GetInst().ReportProgress("Achievement_6", 100.0f);
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(isWin ? "win" : "lose");
  if (m_pBattleResult != nullptr) {
    engine::GameObject& banner = *m_pBattleResult;
    banner.SetActive(true);
    if (auto* picture = banner.GetComponent<engine::ui::Sprite>()) {
      picture->SetSpriteName(isWin ? "lobby_pvp_result_win" : "lobby_pvp_result_lose");
    }
    const PvPManager& pvp = PvPManager::GetInst();
    for (const char* name : {"Label", "Sprite", "BattlePoint"}) SetShown(banner, name, pvp.m_isResultDeltaBP);
    if (pvp.m_isResultDeltaBP) {
      const int delta = pvp.m_iResultDeltaBP;
      // The label shows the size of the change without a sign and the arrow gives its direction:
      // -12 shows 12 with the arrow down. For a change of 0 the arrow follows the result.
      SetText(banner, "BattlePoint", std::to_string(delta < 0 ? -delta : delta));
      const bool isUp = delta > 0 || (delta == 0 && isWin);
      SetSprite(banner, "Sprite", isUp ? "lobby_pvp_arrorw_up" : "lobby_pvp_arrorw_down");
    }
  }
  LobbyHooks::Get().Trace(std::string("pvp-result ") + (isWin ? "win" : "lose"));
  // Set even when there is no banner object, because Update goes on with the flow only when this
  // timer runs out.
  m_fBannerTimer = 3.5f;
}

void PvPRaidControl::OpenPvPResultPanel() {
  if (m_pPvPResultPanel == nullptr) return;
  SlideIn(m_pPvPResultPanel);
  engine::GameObject& panel = *m_pPvPResultPanel;
  PvPManager& pvp = PvPManager::GetInst();
  // The same panel serves both sides: the attacker view words it as loot, other views as losses.
  const bool isAttacker = SceneTransManager::GetInst().GetLobbyViewPoint() == ViewPoint::eAttackerView;
  const LanguageManager& lang = LanguageManager::GetInst();
  // Despite its name, m_isRewardGold is used here as the amount of gold in the text.
  const std::string gold = std::to_string(pvp.m_isRewardGold);
  // Counts the kinds of item, not the pieces: 3 of one item and 5 of another give 2.
  const std::string kinds = std::to_string(pvp.m_dStolenItemDic.size());
  SetText(panel, "Title", Text(isAttacker ? "PVP_WIN_REWARD" : "PVP_LOSE_STOLEN"));
  SetText(panel, "Body", lang.GetText(isAttacker ? "PVP_GOLD_REWARD" : "PVP_GOLD_STOLEN", gold));
  SetText(panel, "Body2", lang.GetText(isAttacker ? "PVP_ITEM_REWARD" : "PVP_ITEM_STOLEN", kinds));
  engine::GameObject& table = panelui::Child(panel, "Scroll View/Table");
  panelui::ClearChildren(table);
  for (const auto& [itemId, count] : pvp.m_dStolenItemDic) {
    pvprewards::AddItemRow(table, itemId, count);
  }
  if (auto* layout = table.GetComponent<engine::ui::Table>()) layout->Reposition();
  // Emptied only after the count and the rows were taken from it, so these items do not appear
  // again with a later result.
  pvp.m_dStolenItemDic.clear();
}

void PvPRaidControl::OkPvPResultBtn() { GoToPlayerView(); }

void PvPRaidControl::ClosePvPResultPanel() { HidePanel(m_pPvPResultPanel); }

bool PvPRaidControl::CloseAllPanel() {
  // The return value tells the caller whether one of these panels was really open; the backdrop
  // goes off either way.
  bool isAnyShown = false;
  for (engine::GameObject* panel : {m_pPvPTargetPanel, m_pPvPPanel, m_pPvPResultPanel}) {
    if (panel != nullptr && panel->IsActiveSelf()) {
      panel->SetActive(false);
      isAnyShown = true;
    }
  }
  if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pBlackBG != nullptr) m_pLobbyScene->m_pBlackBG->SetActive(false);
  return isAnyShown;
}

void PvPRaidControl::GoToPlayerView() {
  PlayerManager& player = PlayerManager::GetInst();
  // Uses the player's own rooms, citizens and gate in place of the opponent's, and passes null for
  // the squad because no battle follows.
  SceneTransManager::GetInst().GoToLobbyScene(ViewPoint::ePlayerView, RoomManager::GetInst().m_lRoomFloorData,
                                              player.m_lCharacterList, nullptr, player.m_iGateHP);
}
