#pragma once
// PvPRaidControl: the lobby's raid control on "PvPController" (the lobby's
// LobbyScene_PvPControl). It runs the raid panels — the main panel with the shield, season
// and top rows, the paid search, the opponent panel, the squad's go, the result banner and
// the loot or losses panel — and, in the attacker and defender views, the battle: the
// battle core (PvPBattleCore.h) steps on the component's fixed steps and the citizen units
// show what its logs say. The replay of a stored report and the season's result panel live
// here too.
//
// Files: PvPRaidControl.cpp (the battle), PvPRaidPanels.cpp (the panels and the flow),
// PvPRaidReplay.cpp (the replay, the report body and the season's result),
// PvPRaidLayout.cpp (the panels' layout).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "json/PlainValue.h"
#include "lobby/LobbySceneParts.h"
#include "pvp/PvPBattleCore.h"

class LobbyScene_Controller;
namespace engine {
class Prefab;
}
class LobbyScene_CharacterUnit;

class PvPRaidControl : public LobbyScene_PvPControl {
 public:
  // --- panels and flow ---------------------------------------------------------------------
  void OpenPvPPanel() override;
  void ClosePvPPanel() override;
  void OpenPvPRewardPanel() override;
  void ClosePvPRewardPanel();
  void PvPRewardOkBtn();
  /// The list of all rank tiers over the main panel: each tier's range and rewards.
  void OpenPvPRewardListPanel();
  void ClosePvPRewardListPanel();
  void PvPMatchingComplete() override;
  void PvPMatchingFail(int failType) override;
  void PvPAttackComplete() override;
  void PvPBattleEndComplete(bool isWin) override;
  bool CloseAllPanel() override;
  void PvPReplayByPostMsg(const std::shared_ptr<TolvyJson::JsonObjectCollection>& ref) override;

  void SearchingPvP();
  void GuideBtn();
  void OpenPvPTargetPanel();
  void ClosePvPTargetPanel();
  void PvPTargetAttack();
  void PvPGoToTarget() override;
  void OpenPvPResultPanel();
  void OkPvPResultBtn();
  void ClosePvPResultPanel();

  // --- battle -----------------------------------------------------------------------------
  void BattleCreation() override;
  /// One battle step; nothing in the player view or once the battle has ended.
  void BattleTimeCheck();
  /// Releases the squad after the battle (attacker view: the raiders queue at the door).
  void InitializeBattleUnit();
  /// The firing effect of gate slot `iSlot`.
  void FireFromGate(int iSlot);
  const PvPBattleCore& GetBattleCore() const { return m_kCore; }
  bool IsBattleStarted() const { return m_isBattleStarted; }

  /// The body of "pvp/battleEnd" from the raid state.
  static TolvyJson::PlainMap BuildBattleEndBody();

  void FixedUpdate() override;
  void Update() override;

  // --- fields (the layout sets the panels) ------------------------------------------------
  LobbyScene_Controller* m_pLobbyScene = nullptr;
  engine::GameObject* m_pPvPPanel = nullptr;
  engine::GameObject* m_pPvPTargetPanel = nullptr;
  engine::GameObject* m_pPvPResultPanel = nullptr;
  engine::GameObject* m_pPvPInfo = nullptr;
  engine::GameObject* m_pPvPRewardPanel = nullptr;
  engine::GameObject* m_pPvPRewardListPanel = nullptr;
  /// Template of one tier row of the list: a "Rank" label and a "Grid" of rewards.
  const engine::Prefab* m_pPvPRewardListContent = nullptr;
  engine::GameObject* m_pBattleResult = nullptr;
  float m_fSecondTimer = 0.0f;
  /// The living raiders' units by squad index (null once fallen).
  std::vector<LobbyScene_CharacterUnit*> m_lBattleUnitList;
  bool m_bGameOver = false;

 private:
  /// Slides a panel in through the lobby and shows it.
  void SlideIn(engine::GameObject* panel);
  void HidePanel(engine::GameObject* panel);
  void ShowOk(const std::string& text);
  void RefreshShieldLabel();
  void RefreshSeasonLabel();
  void FillTopRows();
  void FillRewardTiers();
  void FillSearchArea();
  /// Shows the new entries of the core's logs on the units and the gate.
  void ShowBattleLogs();
  void EndBattle();
  /// Back to the own shelter.
  void GoToPlayerView();
  int SearchPrice() const;

  PvPBattleCore m_kCore;
  bool m_isBattleStarted = false;
  std::size_t m_iShownDraws = 0;
  std::size_t m_iShownHits = 0;
  /// Seconds left of the result banner; below 0 when none shows.
  float m_fBannerTimer = -1.0f;
  /// The 1 s wait of a search; below 0 when none runs.
  float m_fSearchTimer = -1.0f;
};

/// Builds the control's panels under "UI Root" and the banner under the lobby's basic
/// panel, and adds the control to `holder`.
PvPRaidControl& BuildPvPRaidControl(engine::GameObject& holder, engine::GameObject& uiRoot,
                                    LobbyScene_Controller& lobby);
