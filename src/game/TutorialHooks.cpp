/*
 * Connects TutorialGate to TutorialManager, and the manager's stage calls to the running play
 * scene. The lambdas capture nothing and look up their target when called, so installing them
 * neither needs a play scene nor ties them to one. Resetting clears both tables.
 */
#include "game/TutorialHooks.h"

#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_Tutorial.h"
#include "frame/TutorialGate.h"
#include "game/ApiRoutesSupport.h"
#include "lobby/LobbySceneParts.h"

namespace {

TutorialManager& Tutorial() { return TutorialManager::Instance(); }

}  // namespace

void InstallTutorialHooks() {
  TutorialGate::Hooks& gate = TutorialGate::Get();
  gate.isEnable = [] { return Tutorial().isEnable(); };
  gate.getNowStep = [] { return Tutorial().GetNowStep(); };
  gate.nextStep = [] { Tutorial().NextStep(); };
  gate.skipTutorial = [] { Tutorial().SkipTutorial(); };
  gate.setNextStep = [](int step) { Tutorial().SetNextStep(step); };
  gate.increaseNowStep = [](int step) { Tutorial().IncreaseNowStep(step); };
  gate.checkCondition = [] { return Tutorial().CheckCondition(); };
  gate.unlockAllUIBtn = [] { Tutorial().UnlockAllUIBtn(); };
  gate.clearTutorialFailed = [] { Tutorial().ClearTutorialFailed(); };

  TutorialManager::StageCalls& stage = TutorialManager::Stage();
  // The scene component is fetched at each call because scenes come and go; when the lookup gives
  // null, the call does nothing.
  stage.putCursors = [] {
    if (auto* scene = routes::SceneComponent<PlayScene_Controller>()) playtutorial::PutCursors(*scene);
  };
  stage.exploreExit = [] {
    if (auto* scene = routes::SceneComponent<PlayScene_Controller>()) playtutorial::ExploreExit(*scene);
  };
}

void ResetTutorialHooks() {
  TutorialGate::Reset();
  TutorialManager::ResetStageCalls();
}
