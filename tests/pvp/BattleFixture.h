#pragma once
// The occupation battle scene for the tests: the sample tables, citizens made in the test, a
// target of the test's strength, the real scene builder, and a scripted source of the
// battle's draws. Frames are 1/64 s; the gauge is touched through the UI driver.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "panels/PanelFixture.h"
#include "pvp/InvasionManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionSceneBuilder.h"
#include "pvp/InvasionScene_Unit.h"

namespace battletest {

/// Draws from queues the test fills; an empty queue gives the upper end of a float range
/// (so a roll against a rate of at most 100 never succeeds) and the lower end of an
/// integer range.
class ScriptedRandom : public InvasionRandom {
 public:
  int Range(int a, int /*b*/) override {
    ++m_iIntDraws;
    if (m_qInts.empty()) return a;
    const int v = m_qInts.front();
    m_qInts.pop_front();
    return v;
  }
  float Range(float /*a*/, float b) override {
    ++m_iFloatDraws;
    if (m_qFloats.empty()) return b;
    const float v = m_qFloats.front();
    m_qFloats.pop_front();
    return v;
  }
  std::deque<int> m_qInts;
  std::deque<float> m_qFloats;
  int m_iIntDraws = 0;
  int m_iFloatDraws = 0;
};

/// The end request, recorded instead of sent.
class RecordingEndRequest : public InvasionScene_WebRequest {
 public:
  void InvasionEnd(bool isClear, const std::vector<int>& paneltySrls) override {
    m_lCalls.push_back({isClear, paneltySrls});
  }
  struct Call {
    bool isClear;
    std::vector<int> srls;
  };
  std::vector<Call> m_lCalls;
};

class BattleFixture : public paneltest::PanelFixture {
 protected:
  using Unit = InvasionScene_Unit;
  using State = InvasionScene_Unit::UnitState;

  /// Selects target `id` with this strength (the row is added when the table lacks it).
  InvasionManager::OccupationData& Target(int id, int unitCount, int totalDp, int ap, int avoid = 0, int critical = 0) {
    InvasionManager& invasion = InvasionManager::GetInst();
    auto row = invasion.GetOccupationData(id);
    if (!row) {
      row = std::make_shared<InvasionManager::OccupationData>();
      row->m_iId = id;
      row->m_aDefaultGenIds = {1};
      invasion.m_lOccupationDataList.push_back(row);
    }
    row->m_iUnitCount = unitCount;
    row->m_iTotalDp = totalDp;
    row->m_iAp = ap;
    row->m_iAvoidRate = avoid;
    row->m_iCriticalRate = critical;
    invasion.m_pNowSelectOccupation = row;
    return *row;
  }

  /// Builds the scene with the scripted draws and runs its first frame (the set-up).
  InvasionScene_Controller& StartBattle() {
    // The shelter the lobby handed over, as the battle finds it.
    SceneTransManager::GetInst().m_lRoomFloorData = RoomManager::GetInst().m_lRoomFloorData;
    SceneTransManager::GetInst().m_lCharacterList = PlayerManager::GetInst().m_lCharacterList;
    SoundManager::LoadBuiltInClips();
    BuildInvasionBattleScene();
    engine::GameObject* holder = engine::GameObject::Find("SceneController");
    m_pScene = holder->GetComponent<InvasionScene_Controller>();
    m_pScene->m_pRandom = &m_kRandom;
    m_pEnd = &holder->AddComponent<RecordingEndRequest>();
    m_pEnd->m_pInvasionScene = m_pScene;
    m_pScene->m_pInvasionWebRequest = m_pEnd;
    Tick();
    return *m_pScene;
  }

  /// Runs frames until the fight has started (every unit engaged); fails after 30 s.
  void UntilFight() {
    for (int i = 0; i < 64 * 30 && !m_pScene->m_isAttacking; ++i) Tick();
    ASSERT_TRUE(m_pScene->m_isAttacking);
  }

  Unit& Mine(std::size_t i) const { return *m_pScene->GetMyTeam().m_lUnitList.at(i); }
  Unit& Enemy(std::size_t i) const { return *m_pScene->GetEnemyTeam().m_lUnitList.at(i); }
  int DeadEnemies() const {
    int dead = 0;
    for (const Unit* unit : m_pScene->GetEnemyTeam().m_lUnitList) dead += unit->IsDead() ? 1 : 0;
    return dead;
  }

  ScriptedRandom m_kRandom;
  InvasionScene_Controller* m_pScene = nullptr;
  RecordingEndRequest* m_pEnd = nullptr;
};

}  // namespace battletest
