#pragma once
// What OK and cancel of the two-button popup do, state by state: mostly a lobby server
// action, some with a check first (gold, HP, cure step, production time), a few on the
// play scene, the login scene, the market panel, the tutorial, the server client's retry
// and the device's quit. Install() puts them into the popup's handler table.
//
// The citizen rules the checked actions read (HP, maximum HP, the cure flag) come through
// Rules, which Install() points at the citizen model; a test may set its own, and an unset
// rule leaves its state doing nothing beyond closing.

#include <functional>
#include <memory>

#include "frame/PopupActions.h"
#include "model/CharacterManager.h"
#include "model/MissionManager.h"

class OkCancelActions {
 public:
  struct Rules {
    /// CharacterManager::GetNowHp and GetMaxHp of a citizen.
    std::function<int(const CharacterManager::CharacterOwn&)> getNowHp;
    std::function<int(const CharacterManager::CharacterOwn&)> getMaxHp;
    /// CharacterManager::GetIsCure: the running cure step of the mutant is done.
    std::function<bool(const CharacterManager::CharacterOwn&)> getIsCure;
    /// MissionManager::PickNextMission: the mission that replaces a closed one; unset, the
    /// manager's own draw.
    std::function<std::shared_ptr<MissionManager::MissionData>(int closeId)> pickNextMission;
  };

  OkCancelActions() = delete;

  /// Sets the OK and cancel handler of every state and the offer-wall banner hook.
  static void Install();
  /// The rules the handlers use; set entries to plug the models in.
  static Rules& GetRules() { return s_kRules; }
  static void ResetRules() { s_kRules = Rules{}; }

 private:
  static inline Rules s_kRules{};
};
