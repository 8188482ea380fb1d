#pragma once
// Lobby pieces that the server client, the "global" sync and the common popups call: the
// alarm bar's guide check, the PvP raid control on "PvPController" and
// the first-play tutorial. The lobby fills in their behaviour; every member is virtual so
// tests can put doubles in their place.

#include <memory>

#include "engine/core/Component.h"
#include "lobby/LobbyScene_Alarm.h"
#include "model/MissionManager.h"

namespace TolvyJson {
class JsonObjectCollection;
}


/// The PvP raid control, a component on the lobby's object "PvPController".
class LobbyScene_PvPControl : public engine::Component {
 public:
  /// Name of the object that carries the raid control.
  static constexpr const char* kObjectName = "PvPController";

  ~LobbyScene_PvPControl() override;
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
  /// Hides the PvP target, PvP and PvP result panels and the backdrop; true when any of
  /// the three was open.
  virtual bool CloseAllPanel() { return false; }
  /// Replays a raid on the player's shelter from a type-3 post's ref object.
  virtual void PvPReplayByPostMsg(const std::shared_ptr<TolvyJson::JsonObjectCollection>& /*ref*/) {}
};

/// The first-play tutorial: a component on the surviving object "TutorialManager".
class TutorialManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "TutorialManager";

  /// The tutorial component: the one on an existing object "TutorialManager", else a new
  /// surviving object with the component. Never null.
  static TutorialManager& Instance();

  ~TutorialManager() override;
  /// Saves the player's real state, installs the sandbox and reloads the lobby.
  virtual void StartTutorial() {}
  /// Restores the saved state and reloads the lobby.
  virtual void SkipTutorial() {}
  /// True while the first-play tutorial runs.
  virtual bool isEnable() const { return false; }
  /// The current tutorial step (0 before the first).
  virtual int GetNowStep() const { return 0; }
  /// Runs the next step of the tutorial script.
  virtual void NextStep() {}
  /// Sets the step that the next NextStep runs (the stage branches to its death page).
  virtual void SetNextStep(int /*step*/) {}
  /// Counts one stage event (a box opened, a survivor rescued) while step is current.
  virtual void IncreaseNowStep(int /*step*/) {}
  /// The tutorial's own mission row with that id, or null.
  virtual std::shared_ptr<MissionManager::MissionData> GetMissionData(int /*id*/) { return nullptr; }
  /// A random mission among the tutorial's rows that the open conditions offer and the
  /// player does not hold yet; null when none is offered. The closed id does not matter.
  virtual std::shared_ptr<MissionManager::MissionData> PickNextMission(int /*closeId*/) { return nullptr; }
};
