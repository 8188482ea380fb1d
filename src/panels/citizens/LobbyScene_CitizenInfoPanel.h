#pragma once
// LobbyScene_CitizenInfoPanel: the lobby's card of one citizen (the lobby's selected
// citizen, read anew on every draw). The same card serves seven purposes, chosen by its
// PanelState when it opens; the state is kept while the panel is hidden so that whoever
// hid it can bring it back in the same view.
//
// Sections of the .cpp files:
//   LobbyScene_CitizenInfoPanel.cpp         - opening, drawing, closing, the one-second
//                                             refresh, lock, slot and guide buttons
//   LobbyScene_CitizenInfoPanel_Care.cpp    - level-up, rename, RP refill, desire clear,
//                                             banish and the happiness breakdown
//   LobbyScene_CitizenInfoPanel_Explore.cpp - the expedition block, the prepare-buff chips,
//                                             the start button, the challenge condition
//                                             popup, the launch, the automatic-expedition
//                                             block and its start
//
// Layout contract: the children named in BuildCitizenInfoPanel (CitizenPanelBuilders.h).

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Coroutine.h"
#include "engine/tween/Tween.h"
#include "lobby/LobbyPanel.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"

namespace engine {
class Prefab;
namespace ui {
class Grid;
class TextInput;
}
}  // namespace engine
class LobbyScene_CitizenInfoPanel;

/// One prepare-buff chip of the expedition block: a button showing a stock row.
class LobbyScene_PrepareBuffContent : public engine::Component {
 public:
  void Init(std::shared_ptr<BuffManager::PrepareBuff> prepareBuff, LobbyScene_CitizenInfoPanel* panel);
  /// "Count" shows "X " and the stock.
  void CountUpdate();
  /// The chip's tap: explains the buff and toggles "Select" when there is stock.
  void Select();

  LobbyScene_CitizenInfoPanel* m_pCitizenInfoPanel = nullptr;
  std::shared_ptr<BuffManager::PrepareBuff> m_pPrepareBuff;
};

class LobbyScene_CitizenInfoPanel : public LobbyPanel {
 public:
  enum class PanelState : int {
    ListSelect = 0,
    DirectSelect = 1,
    ExploreSelect = 2,
    ChangeCitizen = 3,
    InvasionSelect = 4,
    AutoExpore = 5,
    ChallengeExplore = 6,
  };

  ~LobbyScene_CitizenInfoPanel() override;

  std::string_view GetPanelName() const override { return LobbyPanelNames::kCitizenInfoPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// Draws the card of the lobby's selected citizen for `state`.
  void OpenPanel(PanelState state);
  /// Hides the backdrop and the panel, then opens the panel the state returns to.
  void ClosePanel() override;
  /// Hides the backdrop and the panel and opens nothing.
  void OnlyClosePanel();
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  // --- buttons -------------------------------------------------------------------------------
  void LockBtn();
  void OpenCharacterInfoSuit();
  void OpenCharacterInfoMask();
  void OpenCharacterInfoBot();
  void GuideBtn();
  void DirectGuideBtn();
  void CitizenCureCompleteBtn();

  // --- care actions (LobbyScene_CitizenInfoPanel_Care.cpp) ---------------------------------
  /// Opens the gold level-up popup; the profile's failed level-up count starts again at 0.
  virtual void OpenLevelUp();
  /// Draws the level-up popup: the result of a success (isResult), else the next attempt.
  void UpdateLevelUpInfoCount(bool isResult);
  /// The popup's gold button: one attempt, after the gold check.
  void LevelUpBtn();
  void LevelUpResultOkBtn();
  /// Closes at once without failures, else asks first ("LEVELUP_CLOSE").
  void CloseLevelUpBtn();
  /// Hides the gold level-up popup.
  virtual void CloseLevelUp();
  void OpenChangeName();
  /// The rename box changed: the name is cut from its end until it renders within 256.
  void OnNameInputed();
  void ChangeNameBtn();
  virtual void CloseChangeName();
  void RpCureBtn();
  void DesireClearBtn();
  /// The banish confirmation, after the last-citizen and lock checks (none in ChangeCitizen).
  void KickBtn();
  void OpenHappinessInfo();
  virtual void CloseHappinessInfo();
  /// Closes the happiness breakdown, else the rename popup, when one is shown.
  bool OnBackKey() override;

  // --- expedition (LobbyScene_CitizenInfoPanel_Explore.cpp) ---------------------------------
  void CharacterExploreSet();
  void GameStartBtn();
  void OpenChallengeItemCondition();
  void CloseChallengeItemCondition();
  /// After a successful "explore/start": shows the spent stock and loads the stage.
  void MinusPrepareBuff();
  /// Waits 1 s, then fade-loads "PlayScene".
  void StartPlayScene();
  void AutoExploreStart();
  /// The automatic-expedition run count of the selected theme for `citizen`, or none
  /// when the theme's damage value cannot give one.
  static std::optional<int> AutoExploreRunCount(const CharacterManager::CharacterOwn& citizen);

  void Update() override;
  /// Redraws the HP and EXP gauges (once a second while shown).
  void SecondUpdate();

  float m_fSecondTimer = 0.0f;
  PanelState m_ePanelState = PanelState::ListSelect;
  engine::GameObject* m_pBackGroundBack = nullptr;
  engine::GameObject* m_pDesireBack = nullptr;
  engine::GameObject* m_pExploreBack = nullptr;
  engine::GameObject* m_pCureCompleteBack = nullptr;
  engine::GameObject* m_pSkillBack = nullptr;
  engine::GameObject* m_pAutoExploreBack = nullptr;
  engine::GameObject* m_pHappinessInfoBack = nullptr;
  engine::GameObject* m_pChangeNameBack = nullptr;
  engine::GameObject* m_pLevelUpBack = nullptr;
  engine::GameObject* m_pChallengeItemConditionBack = nullptr;
  engine::GameObject* m_pChallengeMaskItem = nullptr;
  engine::GameObject* m_pChallengeSuitItem = nullptr;
  engine::GameObject* m_pChallengeBotItem = nullptr;
  engine::tween::Sequence m_pLevelEffectSeq;
  engine::ui::Grid* m_pPrepareBuffGrid = nullptr;
  /// The chip template the chips are made from (scene).
  std::shared_ptr<const engine::Prefab> m_pPrepareBuffContent;
  engine::tween::Sequence m_pRpBtnSeq;

 private:
  CharacterManager::CharacterOwnPtr Selected() const;
  void DrawCard(const CharacterManager::CharacterOwn& citizen);
  void CharacterInfoSet(const CharacterManager::CharacterOwn& citizen);
  void CharacterItemSet(const CharacterManager::CharacterOwn& citizen);
  void CharacterStateSet(const CharacterManager::CharacterOwn& citizen);
  void CharacterDesireSet(const CharacterManager::CharacterOwn& citizen);
  void CharacterSkillSet(const CharacterManager::CharacterOwn& citizen);
  void CharacterCureCompleteSet();
  void CharacterAutoExploreSet(const CharacterManager::CharacterOwn& citizen);
  void DrawHpExp(const CharacterManager::CharacterOwn& citizen);
  void HideForHandOver();
  /// The rename popup's text input, or null.
  engine::ui::TextInput* NameInput() const;

  /// The three items of the challenge condition popup.
  std::array<ItemManager::Item, 3> m_lChallengeItems{};
};
