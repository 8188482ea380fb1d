#pragma once
// Lobby pieces that the server client, the "global" sync and the common popups call: the
// alarm bar's guide check, the PvP raid control on "PvPController" and
// the first-play tutorial. The lobby fills in their behaviour; every member is virtual so
// tests can put doubles in their place.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"
#include "lobby/LobbyScene_Alarm.h"
#include "model/MissionManager.h"

namespace TolvyJson {
class JsonObjectCollection;
}
namespace engine {
class GameObject;
}
class LobbyScene_WebRequest;


/// The PvP raid control, a component on the lobby's object "PvPController".
class LobbyScene_PvPControl : public engine::Component {
 public:
  /// Name of the object that carries the raid control.
  static constexpr const char* kObjectName = "PvPController";

  ~LobbyScene_PvPControl() override;
  /// The lobby's start, after the rooms and citizens are built: outside the player view the
  /// raid's name bar and the raiders.
  virtual void BattleCreation() {}
  /// Opens the raid panel.
  virtual void OpenPvPPanel() {}
  /// Hides the raid panel.
  virtual void ClosePvPPanel() {}
  /// Opens the previous season's reward panel.
  virtual void OpenPvPRewardPanel() {}
  /// With a match opens the target panel, without one the no-target notice.
  virtual void PvPMatchingComplete() {}
  virtual void PvPMatchingFail(int /*failType*/) {}
  /// Seeds the battle and hands over into the attacker view.
  virtual void PvPAttackComplete() {}
  /// Shows the win or loss banner and the BP change.
  virtual void PvPBattleEndComplete(bool /*isWin*/) {}
  /// The squad list's go: the chosen squad attacks the matched opponent.
  virtual void PvPGoToTarget() {}
  /// Hides the PvP target, PvP and PvP result panels and the backdrop; true when any of
  /// the three was open.
  virtual bool CloseAllPanel() { return false; }
  /// Replays a raid on the player's shelter from a type-3 post's ref object.
  virtual void PvPReplayByPostMsg(const std::shared_ptr<TolvyJson::JsonObjectCollection>& /*ref*/) {}
};

/// The first-play tutorial: a component on the surviving object "TutorialManager". It runs
/// the real lobby and stage on a sandbox (the tables' tutorial copies, one local citizen, no
/// gold, free ruby or items), leads the player through the numbered steps of its script and
/// answers the script's server actions on the device. The only real request is the final
/// "user/updateTutorialProcType"; ending (its success, or the skip of a replay) puts the
/// player's saved state back. The script lives in TutorialManager_Steps.cpp, the replies
/// built on the device in TutorialManager_Replies.cpp.
class TutorialManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TutorialManager";
  /// The step a fresh manager, and every start, runs first.
  static constexpr int kFirstStep = 100;
  /// Seconds of the delayed step.
  static constexpr float kDelaySeconds = 2.0f;

  /// What the script needs of the stage, which sits above the lobby: the composition root
  /// points these at the stage. Unset calls do nothing.
  struct StageCalls {
    /// Puts the tutorial pointer on every box and survivor of every stage of the run.
    std::function<void()> putCursors;
    /// Applies the run to the explorer on the device and ends the expedition as the
    /// reply of "explore/exit" would.
    std::function<void()> exploreExit;
  };
  static StageCalls& Stage() { return s_kStageCalls; }
  /// Clears the stage calls (tests, and the composition root before it wires a new world).
  static void ResetStageCalls() { s_kStageCalls = StageCalls{}; }

  /// The tutorial component: the one on an existing object "TutorialManager", else a new
  /// surviving object with the component. Never null.
  static TutorialManager& Instance();

  ~TutorialManager() override;
  /// Saves the player's real state, installs the sandbox and reloads the lobby.
  virtual void StartTutorial();
  /// Ends the tutorial, restores the saved state and reloads the lobby. With nothing saved
  /// (a retried final request that has now been accepted) it only forgets the retry.
  virtual void SkipTutorial();
  /// True while the first-play tutorial runs.
  virtual bool isEnable() const { return m_isEnable; }
  void isEnable(bool enable) { m_isEnable = enable; }
  /// The current tutorial step (0 before the first).
  virtual int GetNowStep() const { return m_iNowStep; }
  /// Runs the next step of the tutorial script; a step without an entry does nothing.
  virtual void NextStep();
  /// Sets the step that the next NextStep runs (the stage branches to its death page).
  virtual void SetNextStep(int step) { m_iNextStep = step; }
  /// Counts one stage event (a box opened, a survivor rescued) while step is current.
  virtual void IncreaseNowStep(int step);
  /// True once the stage events of the current step reach their target.
  bool CheckCondition() const { return m_iNowConditionValue >= m_iCondisionValue; }
  /// The tutorial's own mission row with that id, or null.
  virtual std::shared_ptr<MissionManager::MissionData> GetMissionData(int id);
  /// A random mission among the tutorial's rows that the open conditions offer and the
  /// player does not hold yet; null when none is offered. The closed id does not matter.
  virtual std::shared_ptr<MissionManager::MissionData> PickNextMission(int closeId);
  std::shared_ptr<MissionManager::MissionData> PickRandomMission() const;

  /// Disables every button (or, without one, every hit area) under "UI Root" except
  /// "MainUIBlackBG" and "TutorialSkipBtn"; UnlockAllUIBtn enables them all again.
  void LockAllUIBtn();
  void UnlockAllUIBtn();
  /// Enables the target's button (or hit area) and puts a pulsing pointer on it at local
  /// (x, y). A null target unlocks nothing.
  void UnlockUIBtn(engine::GameObject* target, float yCursorPos, float xCursorPos);
  /// Puts a pulsing pointer on an object of the shelter view at local `pos`.
  void SpriteCursor(engine::GameObject* target, engine::Vector3 pos);
  /// Removes every pointer at once.
  void DeleteCursor();
  /// Shows a copy of the page set "TutorialBack_" + id under "TutorialPanel".
  void OpenTutorialPagePanel(const std::string& id);

  /// The final "user/updateTutorialProcType" was refused. While the tutorial runs the
  /// player's own state is put back at once (the player is never left in the sandbox) and
  /// the request is kept for a retry; later refusals keep it.
  void ClearTutorialFailed();
  /// The "tutorialProcType" a refused final request still has to deliver; 0 for none.
  int GetPendingProcType() const { return m_iPendingProcType; }
  /// Sends the kept final request again through the lobby; false when none is kept.
  bool ResendPendingClear(LobbyScene_WebRequest* request);

  // --- fields --------------------------------------------------------------------------------
  bool m_isEnable = false;
  int m_iNowStep = 0;
  int m_iNextStep = kFirstStep;
  int m_iCondisionValue = 0;
  int m_iNowConditionValue = 0;
  std::vector<engine::Ref<engine::GameObject>> m_pCursorObjList;
  RoomManager::RoomFloorDataListPtr m_lOriginRoomFloorData;
  CharacterManager::CharacterOwnListPtr m_lOriginCharacterData;
  CharacterManager::CharacterOwnListPtr m_lOriginWaitCharacterData;
  CharacterManager::CharacterOwnListPtr m_lOriginExploreWaitData;
  MissionManager::MissionDataList m_lOriginMissionData;
  MissionManager::MissionDataList m_lOriginMissionProgressData;
  MissionManager::MissionDataList m_lOriginMissionCompleteData;
  MapManager::MapDataListPtr m_lOriginMapData;
  MapManager::ThemaDataListPtr m_lOriginThemaData;
  std::vector<ItemManager::Item> m_lOriginInventoryData;
  int m_iOriginGold = 0;
  int m_iOriginRuby = 0;
  int m_iOriginPayRuby = 0;
  engine::CoroutineHandle m_cDelayNextStepCorutine;
  /// True from StartTutorial until the saved state is put back.
  bool m_isSaved = false;
  /// See GetPendingProcType.
  int m_iPendingProcType = 0;

 private:
  /// Starts the 2-second delayed step, which calls NextStep once.
  void DelayNextStep();
  /// Hands the installed floors and citizens over to a new lobby; while a fade still runs
  /// (a tap right after a scene change) the load waits for its end instead of being lost.
  void GoToLobby();
  /// Puts every saved list and value back into the managers.
  void RestoreSaved();
  /// The step table (TutorialManager_Steps.cpp).
  void RunStep(int step);
  /// The lobby steps that answer a server action on the device (TutorialManager_Replies.cpp).
  void FakeExploreStart();
  void FakeReportExplore();
  void FakeFloorEntry();
  void FakeProcCure();
  void FakeCureOkAndExit();
  void FakeConvertInside();

  static inline StageCalls s_kStageCalls{};
};
