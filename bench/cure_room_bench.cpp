// One lobby frame with the cure room's panel open: the real lobby scene over the sample
// tables, three mutants under cure in the cure room's three slots, their rows' cure timers
// checked every frame. BM_CureRoomFrameIdle keeps the server clock still (nothing on the
// rows changes) and must allocate nothing; BM_CureRoomFrameTicking lets the clock run with
// the frames, so each row's timer text and price are rewritten once a second.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/BuiltInLanguage.h"
#include "data/CsvManager.h"
#include "engine/core/EngineCore.h"
#include "frame/SceneTransManager.h"
#include "game/App.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/archive/TextArchive.h"
#include "support/AllocationCounter.h"
#include "support/SampleTables.h"

namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr std::int64_t kNow = 1'800'000'000;

/// The lobby with the cure room (floor 3, level 3) holding three mutants mid-step, its panel
/// open; the clock stands at kNow.
platform::ManualClock& BuildCureRoom() {
  App::ResetAll();
  BuiltInLanguage::FixLanguageInit();
  benchsupport::LoadSampleTables();
  platform::ManualClock& clock = platform::InstallManualClock(kNow * 1000);
  PlayerManager& player = PlayerManager::GetInst();
  player.m_isClearTutorial = true;
  RoomManager::RoomFloorDataPtr cure;
  for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
    if (floor->m_iNowFloor > 3) continue;
    floor->m_isLock = false;
    if (floor->m_iNowFloor == 3) {
      floor->m_iLevel = 3;
      cure = floor;
    }
  }
  for (int slot = 1; slot <= 3; ++slot) {
    auto mutant = std::make_shared<CharacterManager::CharacterOwn>();
    mutant->m_iId = 900 + slot;
    mutant->m_pData->m_strName = "Mutant" + std::to_string(slot);
    mutant->m_pData->m_iGrade = 1;
    mutant->m_pData->m_iRareType = 1;
    mutant->m_pData->m_iSexType = 1;
    mutant->m_pData->m_iSkinColorId = 1;
    mutant->m_pData->m_iHairId = 1;
    mutant->m_pData->m_iFaceId = 1;
    mutant->m_pData->m_iJobId = slot;
    mutant->m_pData->m_iStartPollutionLevel = 3;
    mutant->m_iCureCount = 2;
    mutant->m_isSlotStart = true;
    mutant->m_iSlotStartTime = kNow - 10 * slot;  // the 900 s third step, well under way
    player.m_lCharacterList->push_back(mutant);
    cure->m_dWorkSlotList[slot] = mutant;
  }
  SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
  SceneTransManager::GetInst().m_lCharacterList = player.m_lCharacterList;
  BuildLobbyScene();
  engine::Engine::Tick(kDt);
  LobbyScene_Controller& lobby = *LobbyScene_Controller::Find();
  lobby.m_pSelectRoom = lobby.GetRoomById(cure->m_iId);
  lobby.OpenRoomPanel(2);  // Cure
  for (int i = 0; i < 64; ++i) engine::Engine::Tick(kDt);
  return clock;
}

void BM_CureRoomFrameIdle(benchmark::State& state) {
  BuildCureRoom();
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    engine::Engine::Tick(kDt);
  }
  benchsupport::RequireIdleFramesAllocateNothing(state, before);
  App::ResetAll();
}
BENCHMARK(BM_CureRoomFrameIdle);

void BM_CureRoomFrameTicking(benchmark::State& state) {
  platform::ManualClock& clock = BuildCureRoom();
  long long frames = 0;
  const long long before = benchsupport::AllocationCount();
  for (auto _ : state) {
    // 1/64 s of server time per frame, kept in whole milliseconds without drift.
    ++frames;
    clock.SetNow(kNow * 1000 + frames * 1000 / 64);
    engine::Engine::Tick(kDt);
  }
  benchsupport::ReportAllocationsPerFrame(state, before);
  App::ResetAll();
}
BENCHMARK(BM_CureRoomFrameTicking);

}  // namespace
