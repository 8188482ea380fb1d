#pragma once
// A two-stage expedition of open rooms (map 950, stages 951 and 952 of 3 x 3 blocks) loaded
// as the play scene and started through the start button, with the joystick steered by
// pointer presses.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/UiDriver.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageFixture.h"
#include "explore/StageTiles.h"
#include "frame/SceneControllers.h"
#include "game/OkCancelActions.h"
#include "game/SceneRegistry.h"
#include "net/PlayerManager.h"

namespace stagetest {

inline engine::Vector2 Inward(PlayScene_MapGenerator::Direction edge) {
  switch (edge) {
    case PlayScene_MapGenerator::Direction::Top: return {0.0f, -1.0f};
    case PlayScene_MapGenerator::Direction::Bottom: return {0.0f, 1.0f};
    case PlayScene_MapGenerator::Direction::Left: return {1.0f, 0.0f};
    case PlayScene_MapGenerator::Direction::Right: return {-1.0f, 0.0f};
    case PlayScene_MapGenerator::Direction::None: break;
  }
  return {};
}

class StageWalkTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    SceneRegistry::Install();
    OkCancelActions::Install();
    PlayerManager::GetInst().m_pSelectCharacter = Citizen();
    AddEmptyTwoStageMap(3);
    engine::Random::InitState(kSeed);
    engine::SceneManager::LoadScene("PlayScene");
    Tick(3);
    scene = engine::GameObject::Find(SceneControllers::kObjectName)->GetComponent<PlayScene_Controller>();
    // An open room: every cell of each area is floor, so that only the walls and doors
    // around it stand in the way.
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
    c->SetMoveSpeed(640);  // 10 units per second at a step of 1/64 s
    ui.TapOrThrow("UI Root/MissionList/StartBtn");
    ui.Step();
  }

  /// Holds the joystick at full tilt in `dir` (a press, then a move of 48 pixels).
  void Steer(engine::Vector2 dir) {
    Lift();
    engine::Input::QueuePointerDown(kPress);
    Tick();
    engine::Input::QueuePointerMove({kPress.x + dir.x * 48.0f, kPress.y + dir.y * 48.0f});
    Tick();
    m_isHeld = true;
  }
  void Lift() {
    if (!m_isHeld) return;
    engine::Input::QueuePointerUp(kPress);
    Tick();
    m_isHeld = false;
  }
  engine::Vector2 Pos() const {
    const engine::Vector3 p = c->GetTransform().GetPosition();
    return {p.x, p.y};
  }
  void TeleportToCentre() {
    const PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
    const float x = 0.32f * static_cast<float>(gen.m_iMapWidthSellSzie / 2);
    const float y = 0.32f * static_cast<float>(gen.m_iMapHeightSellSize / 2);
    c->GetTransform().SetPosition({x, y, 0.1f * y});
    Tick();
  }

  static constexpr engine::Vector2 kPress{540.0f, 300.0f};
  /// The engine's random source starts from this seed before the scene loads.
  static constexpr std::uint32_t kSeed = 20261227;
  PlayScene_Controller* scene = nullptr;
  Character* c = nullptr;
  bool m_isHeld = false;
  engine::ui::UiDriver ui{kDt};
};

}  // namespace stagetest
