#pragma once
// A running stage with monsters: stage 1 of a two-stage map as an open room (every cell
// floor), the citizen in its middle and the stage started, and monsters of a test row
// (speed 64: one unit per second at a step of 1/64 s) placed by hand as the population
// step places them.

#include <gtest/gtest.h>

#include <memory>

#include "data/MapManager.h"
#include "data/MonsterManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Slider.h"
#include "explore/Monster.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageFixture.h"
#include "explore/StageLayers.h"
#include "frame/SceneControllers.h"
#include "game/SceneRegistry.h"
#include "net/PlayerManager.h"

namespace monstertest {

inline constexpr int kMonsterId = 901;

/// A monster object as the resources make it: body capsule "Monster", hit area
/// "TargetCollider", HP bar "ProgressBar", icon row "DebuffGird".
inline std::shared_ptr<const engine::Prefab> MonsterObject() {
  return std::make_shared<const engine::Prefab>("Monster_test", [](engine::GameObject& root) {
    root.SetTag("Monster");
    root.SetLayer(StageLayers::kMonster);
    engine::GameObject::Create("SkeletonAnim", &root);
    engine::GameObject::Create("DebuffGird", &root).GetTransform().SetLocalPosition({0.2f, 0.3f, 0.0f});
    engine::GameObject& bar = engine::GameObject::Create("ProgressBar", &root);
    bar.GetTransform().SetLocalPosition({0.0f, 0.35f, 0.0f});
    bar.AddComponent<engine::ui::ProgressBar>();
    engine::GameObject& target = engine::GameObject::Create("TargetCollider", &root);
    target.SetTag("Monster_Target");
    target.SetLayer(StageLayers::kMonsterTarget);
    auto& hit = target.AddComponent<engine::physics::CapsuleCollider2D>(engine::Vector2{0.34f, 0.26f},
                                                                        engine::physics::CapsuleDirection2D::Horizontal);
    hit.SetIsTrigger(true);
    root.AddComponent<Monster>();
    root.AddComponent<engine::physics::Rigidbody2D>().SetBodyType(engine::physics::BodyType::Dynamic);
    root.AddComponent<engine::physics::CapsuleCollider2D>(engine::Vector2{0.3f, 0.2f},
                                                          engine::physics::CapsuleDirection2D::Horizontal);
  });
}

class MonsterStageTest : public stagetest::StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SceneRegistry::Install();
    PlayerManager::GetInst().m_pSelectCharacter = Citizen();
    AddEmptyTwoStageMap(8, [](StageManager::StageData& row) {
      row.m_fSufferDamage = 0.0f;
    });
    auto monster = std::make_shared<MonsterManager::MonsterData>(*MonsterManager::GetInst().GetMonsterData(1));
    monster->m_iId = kMonsterId;
    monster->m_iHp = 30;
    monster->m_iSpeed = 64;
    monster->m_iCollisionDamage = 7;
    monster->m_iExp = 11;
    monster->m_fLongAttackDelay = 0.5f;
    MonsterManager::GetInst().m_lMonsterDataList.push_back(monster);

    engine::SceneManager::LoadScene("PlayScene");
    Tick(3);
    scene = engine::GameObject::Find(SceneControllers::kObjectName)->GetComponent<PlayScene_Controller>();
    for (const auto& [n, stage] : scene->GetStageMap()) {
      const PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
      engine::tilemap::TileMapLayer& blocks = gen.m_pMap->GetLayer(0);
      for (int y = 0; y < gen.m_iMapHeightSellSize; ++y) {
        for (int x = 0; x < gen.m_iMapWidthSellSzie; ++x) blocks.Set(x, y, 0);
      }
      blocks.Rebuild();
    }
    c = scene->m_pChar;
    ASSERT_NE(c, nullptr);
    c->m_iAvoid = 0;
    const PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
    centre = {0.32f * static_cast<float>(gen.m_iMapWidthSellSzie / 2), 0.32f * static_cast<float>(gen.m_iMapHeightSellSize / 2)};
    PlaceCitizen(centre);
    scene->SetStart(true);
    Tick();
  }

  void PlaceCitizen(engine::Vector2 at) {
    c->GetTransform().SetPosition({at.x, at.y, 0.1f * at.y});
  }

  /// A monster of the test row with `behaviour` at `at`, started and stepped once.
  Monster& Spawn(const Monster::Behaviour& behaviour, engine::Vector2 at, bool isBoss = false) {
    PlayScene_Controller::Stage& stage = *scene->GetNowStage();
    engine::GameObject* parent = stage.m_pMap->FindChild("Object");
    engine::GameObject& obj = MonsterObject()->Instantiate(parent != nullptr ? parent : stage.m_pMap.Get());
    obj.GetTransform().SetPosition({at.x, at.y, 0.1f * at.y});
    Monster& m = *obj.GetComponent<Monster>();
    m.SetBehaviour(behaviour);
    m.SetId(kMonsterId);
    m.SetPlayScene(scene);
    m.m_isBoss = isBoss;
    m.m_lBuffList.clear();
    stage.m_pMonsters.emplace_back(m);
    Tick(2);
    return m;
  }

  /// A still wall (an untagged box) of `size` at `at`.
  static engine::GameObject& Wall(engine::Vector2 at, engine::Vector2 size) {
    engine::GameObject& wall = engine::GameObject::Create("TestWall");
    wall.GetTransform().SetPosition({at.x, at.y, 0.0f});
    wall.AddComponent<engine::physics::BoxCollider2D>(size);
    return wall;
  }

  static engine::Vector2 Pos(const engine::Component& unit) {
    const engine::Vector3 p = unit.GetTransform().GetPosition();
    return {p.x, p.y};
  }

  /// A behaviour that stands by without moving and detects within half of `range`.
  static Monster::Behaviour Standing(Monster::DetectionAfterMove after, float range = 10.0f, float stopRange = 16.0f) {
    Monster::Behaviour b;
    b.standByMove = Monster::StandByMove::Stop;
    b.detectionRange = range;
    b.detectionAfterMove = after;
    b.detectionStopRange = stopRange;
    return b;
  }

  PlayScene_Controller* scene = nullptr;
  Character* c = nullptr;
  engine::Vector2 centre{};
};

}  // namespace monstertest
