#pragma once
// A started exploration scene for the loot tests: a map of `stages` stages of 3 x 3 blocks
// from the sample theme, its stage rows copied from the first sample row and adjusted by the
// test before the scene loads. Helpers put objects beside the citizen and let it touch them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "data/MapManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/UiDriver.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageFixture.h"
#include "frame/SceneControllers.h"
#include "game/OkCancelActions.h"
#include "game/SceneRegistry.h"
#include "net/PlayerManager.h"

namespace loottest {

class LootTest : public stagetest::StageTest {
 protected:
  using Row = StageManager::StageData;

  void SetUp() override {
    StageTest::SetUp();
    SceneRegistry::Install();
    OkCancelActions::Install();
    PlayerManager::GetInst().m_pSelectCharacter = Citizen();
  }

  /// A row without any population, for tests that place their own objects.
  static void Empty(Row& row) {
    row.m_iItemBoxCnt = 0;
    row.m_iBuffBoxCnt = 0;
    row.m_aBuffCntRate = IntGrid();
    row.m_aMonsterSetRate = IntGrid();
    row.m_aMutationCntRate = IntGrid();
    row.m_aCitizenCntRate = IntGrid();
    row.m_fSufferDamage = 0.0f;
  }

  static IntGrid Grid(std::initializer_list<std::pair<int, int>> rows) {
    IntGrid grid(static_cast<int>(rows.size()), 2);
    int r = 0;
    for (const auto& [value, weight] : rows) {
      grid.At(r, 0) = value;
      grid.At(r, 1) = weight;
      ++r;
    }
    return grid;
  }

  /// Loads the scene on a map of `stages` stages whose rows `edit` adjusts; the map itself
  /// through `editMap`.
  PlayScene_Controller& Start(int stages, const std::function<void(Row&)>& edit,
                              const std::function<void(MapManager::MapData&)>& editMap = {}, bool openRoom = false) {
    std::vector<std::int32_t> ids;
    for (int k = 0; k < stages; ++k) {
      auto row = std::make_shared<Row>(*StageManager::GetInst().m_lStageDataList.front());
      row->m_iId = 961 + k;
      row->m_iSizeX = 3;
      row->m_iSizeY = 3;
      row->m_aMapPieces = {1, 2, 3};
      if (edit) edit(*row);
      StageManager::GetInst().m_lStageDataList.push_back(row);
      ids.push_back(row->m_iId);
    }
    auto map = std::make_shared<MapManager::MapData>(*MapManager::GetInst().m_lMapDataList->front());
    map->m_iId = 960;
    map->m_iThemaId = 1;
    map->m_aStageData = ids;
    map->m_iAdBoxRate = 0;
    map->m_iBossRate = 0;
    if (editMap) editMap(*map);
    MapManager::GetInst().m_lMapDataList->push_back(map);
    MapManager::GetInst().SetNowSelectMap(960);
    engine::SceneManager::LoadScene("PlayScene");
    Tick(3);
    scene = engine::GameObject::Find(SceneControllers::kObjectName)->GetComponent<PlayScene_Controller>();
    if (openRoom) {
      for (const auto& [n, stage] : scene->GetStageMap()) {
        const PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
        engine::tilemap::TileMapLayer& blocks = gen.m_pMap->GetLayer(0);
        for (int y = 0; y < gen.m_iMapHeightSellSize; ++y) {
          for (int x = 0; x < gen.m_iMapWidthSellSzie; ++x) blocks.Set(x, y, 0);
        }
        blocks.Rebuild();
      }
    }
    c = scene->m_pChar;
    return *scene;
  }

  /// One open room with nothing in it (boxes hold nothing, no gold or rubies); the citizen
  /// stands at the entry door with no avoidance, the stage not started.
  void StartBareOpenRoom() {
    Start(1, [](Row& row) {
      Empty(row);
      row.m_aBoxItemCntRate = Grid({{0, 100}});
      row.m_iGoldRate = 0;
      row.m_fRubyRate = 0.0f;
    }, {}, true);
    ASSERT_NE(c, nullptr);
    c->m_iAvoid = 0;
  }

  /// The middle of the current stage's area.
  engine::Vector2 Centre() const {
    const PlayScene_MapGenerator& gen = *scene->GetNowStage()->m_pMapGenerator;
    return {0.32f * static_cast<float>(gen.m_iMapWidthSellSzie / 2) + 0.16f,
            0.32f * static_cast<float>(gen.m_iMapHeightSellSize / 2) + 0.16f};
  }

  /// A copy of `prefab` at `at` on the current stage.
  static engine::GameObject& Put(const engine::Prefab& prefab, engine::Vector2 at) {
    engine::GameObject& object = prefab.Instantiate();
    object.GetTransform().SetPosition({at.x, at.y, 0.1f * at.y});
    return object;
  }

  /// Moves the citizen (its body kept clear of a stage object's solid core) so that its hit
  /// area overlaps the object at `at`, or far from it; then one frame.
  void Touch(engine::Vector2 at) { Teleport({at.x + 0.25f, at.y}); }
  void Teleport(engine::Vector2 at) {
    c->GetTransform().SetPosition({at.x, at.y, 0.1f * at.y});
    Tick();
  }

  PlayScene_Controller* scene = nullptr;
  Character* c = nullptr;
  engine::ui::UiDriver ui{kDt};
};

}  // namespace loottest
