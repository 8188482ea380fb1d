// One occupation battle frame: the real battle scene with two full teams of 20 figures
// fighting (every figure engaged and hitting once a second), icons sliding along the gauge
// and spawning, and the critical buff's banner running (fired again every 3 s, outside the
// measured frames). Both pools are deep enough that nobody falls while it is measured. Goal: under 1 ms and no allocation per frame once
// the battle has started.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "data/CsvManager.h"
#include "engine/core/EngineCore.h"
#include "frame/SceneTransManager.h"
#include "game/App.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionSceneBuilder.h"
#include "support/AllocationCounter.h"
#include "support/SampleTables.h"

namespace {

constexpr int kTeam = 20;
constexpr float kDt = 1.0f / 64.0f;

/// The scene with both teams engaged and the fight running.
InvasionScene_Controller& StartFight() {
  App::ResetAll();
  benchsupport::LoadSampleTables();
  PlayerManager& player = PlayerManager::GetInst();
  const CharacterManager& characters = CharacterManager::GetInst();
  for (int i = 0; i < kTeam; ++i) {
    auto own = std::make_shared<CharacterManager::CharacterOwn>();
    own->m_iId = 1 + i;
    own->m_pData->m_strName = "Citizen " + std::to_string(i);
    own->m_pData->m_iGrade = 2;
    own->m_pData->m_iRareType = own->m_pData->m_iSexType = own->m_pData->m_iSkinColorId = 1;
    own->m_pData->m_iHairId = own->m_pData->m_iFaceId = own->m_pData->m_iJobId = 1;
    own->m_pData->m_iCon = own->m_pData->m_iDex = own->m_pData->m_iStr = own->m_pData->m_iLuck = 3;
    own->m_lEquipItem.push_back(ItemManager::Item{401, 1});  // a drone: the figure deals damage
    own->m_iHp = characters.GetMaxHp(*own);
    own->m_iRp = characters.GetMaxRp(*own);
    player.m_lCharacterList->push_back(own);
  }
  auto target = std::make_shared<InvasionManager::OccupationData>();
  target->m_iId = 1;
  target->m_iUnitCount = kTeam;
  target->m_iTotalDp = 2'000'000'000;
  target->m_iAp = 1;
  target->m_iAvoidRate = 10;
  target->m_iCriticalRate = 10;
  target->m_aDefaultGenIds = {1};
  target->m_aMaskIds = {301};
  target->m_aSuitIds = {201};
  InvasionManager::GetInst().m_lOccupationDataList = {target};
  InvasionManager::GetInst().m_pNowSelectOccupation = target;
  SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
  SceneTransManager::GetInst().m_lCharacterList = player.m_lCharacterList;
  BuildInvasionBattleScene();
  engine::Engine::Tick(kDt);
  InvasionScene_Controller& scene = *engine::GameObject::Find("SceneController")->GetComponent<InvasionScene_Controller>();
  for (int i = 0; i < 64 * 60 && !scene.m_isAttacking; ++i) engine::Engine::Tick(kDt);
  return scene;
}

void BM_InvasionFightFrame(benchmark::State& state) {
  InvasionScene_Controller& scene = StartFight();
  if (!scene.m_isAttacking) {
    state.SkipWithError("the fight did not start");
    return;
  }
  // Pools that outlast any run of the benchmark: the fight goes on in every measured frame.
  for (InvasionScene_Controller::Group* group : {&scene.GetMyTeam(), &scene.GetEnemyTeam()}) {
    group->m_iMaxDp = group->m_iNowDp = 2'000'000'000;
  }
  // Two minutes of fighting first: icons on the track, and every figure's effects made (a
  // figure makes its critical hit's effect at its first critical hit, one in ten).
  for (int i = 0; i < 64 * 120; ++i) engine::Engine::Tick(kDt);
  const long long before = benchsupport::AllocationCount();
  long long frames = 0;
  long long bannerFrames = 0;
  std::size_t icons = 0;
  for (auto _ : state) {
    if (frames % (64 * 3) == 0) {
      // The buff is fired outside the measured frame: the gauge's touch does it, not a frame.
      state.PauseTiming();
      const long long paused = benchsupport::AllocationCount();
      scene.m_iNowBuffId = 3;
      scene.BuffActive();
      scene.m_iNowBuffId = 0;
      benchsupport::g_allocations.fetch_sub(benchsupport::AllocationCount() - paused);
      state.ResumeTiming();
    }
    engine::Engine::Tick(kDt);
    ++frames;
    if (scene.m_pActiveBuffEffect->IsActiveSelf()) ++bannerFrames;
    icons += scene.m_lBuffIconList.size();
  }
  benchsupport::RequireFramesAllocateNothing(state, before, "a steady fight frame allocated");
  state.counters["figures"] = static_cast<double>(scene.GetMyTeam().m_lUnitList.size() + scene.GetEnemyTeam().m_lUnitList.size());
  state.counters["icons"] = frames > 0 ? static_cast<double>(icons) / static_cast<double>(frames) : 0.0;
  state.counters["banner_frames"] = frames > 0 ? static_cast<double>(bannerFrames) / static_cast<double>(frames) : 0.0;
  state.counters["still_fighting"] = scene.m_isAttacking ? 1.0 : 0.0;
  App::ResetAll();
}
BENCHMARK(BM_InvasionFightFrame);

}  // namespace
