// Stage population on free cells (never on a wall, never on another object, the same cells
// for the same seed of the engine's random source), survivors' records, drops by the stage
// row's chances, throws that never pass a wall, and the luck cut of a box's count table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsAll.h"
#include "explore/Bot.h"
#include "explore/LootFixture.h"
#include "model/CharacterManager.h"

namespace {

using engine::GameObject;
using loottest::LootTest;
using Placed = std::tuple<std::string, float, float>;

constexpr float kCell = 0.32f;

// Populate builds a crowded two-stage run from a seed, and CheckAndList then checks each placement
// and returns the list, so that two runs can be compared. Tests needing other rows call Start
// themselves with their own edits, made before the stages are built.
class PopulationDropsTest : public LootTest {
 protected:
  /// Two stages full of objects; the ad box and the boss on the last one.
  PlayScene_Controller& Populate(std::uint32_t seed) {
    // The seed goes in before Start, which draws the placements; seeding afterwards would leave
    // them to whatever was drawn earlier.
    engine::Random::InitState(seed);
    return Start(
        2,
        [](Row& row) {
          row.m_iItemBoxCnt = 3;
          row.m_iBuffBoxCnt = 2;
          row.m_aBuffCntRate = Grid({{4, 100}});
          // Here the 2 is the id of a monster set, while in the neighbouring count tables the
          // first number is an amount. A chance of 100 makes the outcome certain, so the totals
          // can be checked exactly.
          row.m_aMonsterSetRate = Grid({{2, 100}});
          row.m_aMutationCntRate = Grid({{2, 100}});
          row.m_aCitizenCntRate = Grid({{2, 100}});
        },
        [](MapManager::MapData& map) {
          map.m_iAdBoxRate = 100;
          map.m_iBossRate = 100;
          map.m_iBossId = 5;
        });
  }

  // Climbs from the collider's object through its parents, so a collider on a child, such as a
  // survivor's "Collider", counts as part of the object and is not reported as an overlap with
  // itself.
  static bool OwnedBy(const engine::physics::Collider2D* collider, const GameObject& object) {
    for (const GameObject* o = &collider->GetGameObject(); o != nullptr; o = o->GetParent()) {
      if (o == &object) return true;
    }
    return false;
  }

  /// Every placed object of every stage, each checked on its own stage (only that map on).
  std::vector<Placed> CheckAndList() {
    std::vector<Placed> out;
    for (const auto& [n, stage] : scene->GetStageMap()) {
      // The maps share the same coordinates, both starting at cell 0, so colliders of another
      // active stage would show up as false overlaps. The stage visited last is left as the only
      // active one.
      for (const auto& [m, other] : scene->GetStageMap()) other->m_pMap->SetActive(m == n);
      const PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
      const engine::tilemap::TileMapGroup& tiles = *gen.m_pMap;
      const auto check = [&](const std::string& kind, const GameObject& object, bool solidsOnly) {
        const engine::Vector3 p = object.GetTransform().GetPosition();
        // Rounding down keeps positions left of the map out of range: -0.1 / 0.32 is about -0.31,
        // which floor turns into -1, while a plain cast would give 0, a valid column.
        const int a = static_cast<int>(std::floor(p.x / kCell));
        const int b = static_cast<int>(std::floor(p.y / kCell));
        SCOPED_TRACE(kind + " at " + std::to_string(a) + "," + std::to_string(b));
        EXPECT_TRUE(a >= 0 && a < gen.m_iMapWidthSellSzie && b >= 0 && b < gen.m_iMapHeightSellSize);
        EXPECT_NEAR(p.x, kCell * static_cast<float>(a) + kCell / 2.0f, 1e-4f);
        EXPECT_NEAR(p.y, kCell * static_cast<float>(b) + kCell / 2.0f, 1e-4f);
        // Depth follows height at a tenth of y, so an object at y = 1.6 must have z = 0.16.
        EXPECT_NEAR(p.z, 0.1f * p.y, 1e-4f);
        for (std::size_t l = 0; l < 3 && l < tiles.GetLayerCount(); ++l) {
          EXPECT_EQ(tiles.GetLayer(l).GetColliderType(a, b), engine::tilemap::ColliderType::None) << "layer " << l;
        }
        // Its footprint meets no other object's collider (monsters: no other solid one).
        // Buff pickups are only triggers: later monsters may stand on them.
        out.emplace_back(kind, p.x, p.y);
        // The object is already in the list at this point, so buffs skip only the overlap query
        // and still take part in the counts and the seed comparison.
        if (kind == "buff") return;
        engine::physics::QueryFilter filter;
        filter.includeTriggers = !solidsOnly;
        // The radius of 0.1 is smaller than the half cell of 0.16, so a neighbour's collider is
        // hit only if it reaches more than about 0.06 into this cell.
        for (const auto* hit : engine::physics::Physics2D::OverlapCircleAll({p.x, p.y}, 0.1f, filter)) {
          EXPECT_TRUE(OwnedBy(hit, object)) << "overlaps " << hit->GetGameObject().GetPath();
        }
      };
      for (const auto& box : stage->m_pItemBoxObjs) check(box->m_eType == BoxObj::Type::Item ? "item box" : "buff box", box->GetGameObject(), false);
      for (const auto& buff : stage->m_pBuffObjs) check("buff", buff->GetGameObject(), true);
      for (const auto& monster : stage->m_pMonsters) check(monster->m_isBoss ? "boss" : "monster", monster->GetGameObject(), true);
      for (const auto& survivor : stage->m_pCharacterObjs) check("survivor", survivor->GetGameObject(), false);
      std::vector<AdBoxObj*> ads;
      stage->m_pMap->GetComponentsInChildren<AdBoxObj>(ads);
      for (AdBoxObj* ad : ads) check("ad box", ad->GetGameObject(), false);
    }
    return out;
  }
};

TEST_F(PopulationDropsTest, ObjectsStandOnFreeCellsAndTheSameSeedPlacesThemAlike) {
  Populate(4242);
  const std::vector<Placed> first = CheckAndList();
  std::multiset<std::string> kinds;
  for (const auto& [kind, x, y] : first) kinds.insert(kind);
  // Both stages use the same row, so its amounts double: 3 item boxes make 6, 2 mutants plus 2
  // citizens make 8, and the set's three monsters make 6. The boss and the ad box come from the
  // map's data and appear once.
  EXPECT_EQ(kinds.count("item box"), 6u);
  EXPECT_EQ(kinds.count("buff box"), 4u);
  EXPECT_EQ(kinds.count("buff"), 8u);
  EXPECT_EQ(kinds.count("monster"), 6u);
  EXPECT_EQ(kinds.count("boss"), 1u);
  EXPECT_EQ(kinds.count("survivor"), 8u);
  EXPECT_EQ(kinds.count("ad box"), 1u);
  EXPECT_EQ(scene->m_iRescueTotalCnt, 8);

  // The monsters of set 2 (two of monster 1, one of monster 2), then the boss of the map.
  const PlayScene_Controller::Stage& last = *scene->GetStageMap().at(2);
  std::vector<int> ids;
  for (const auto& monster : last.m_pMonsters) {
    ids.push_back(monster->m_iMonsterId);
    EXPECT_EQ(monster->m_pPlayScene, scene);
    EXPECT_TRUE(monster->m_pTargetCollider);
  }
  // The vectors are compared in order, so this also fixes the spawn order, with the boss last.
  EXPECT_EQ(ids, (std::vector<int>{1, 1, 2, 5}));
  EXPECT_TRUE(last.m_pMonsters.back()->m_isBoss);
  // Mutants first (grade 1), then citizens (grade 2), each with its rescue time.
  std::vector<int> grades;
  for (const auto& survivor : last.m_pCharacterObjs) {
    grades.push_back(survivor->m_pTempCharacterOwn->m_pData->m_iGrade);
    EXPECT_EQ(survivor->GetRescueTime(), StageManager::GetInst().GetStageById(last.m_iId)->m_fRescueTime);
  }
  EXPECT_EQ(grades, (std::vector<int>{1, 1, 2, 2}));

  // Item boxes placed again replace both kinds of box of the stage.
  const engine::Ref<BoxObj> oldBox = last.m_pItemBoxObjs.back();
  scene->RandomSituateItemBox(*scene->GetStageMap().at(2), *StageManager::GetInst().GetStageById(last.m_iId));
  EXPECT_FALSE(oldBox);
  EXPECT_EQ(last.m_pItemBoxObjs.size(), 3u);
  for (const auto& box : last.m_pItemBoxObjs) EXPECT_EQ(box->m_eType, BoxObj::Type::Item);

  // The same seed places everything on the same cells.
  TearDown();
  SetUp();
  Populate(4242);
  // Exact equality, covering order, kinds and coordinates, not just the same set of cells.
  EXPECT_EQ(CheckAndList(), first);
}

TEST_F(PopulationDropsTest, SurvivorsWearAPickOfAllButTheLastCandidate) {
  struct Case {
    std::vector<std::int32_t> masks;
    std::set<int> expected;
  };
  // The last candidate is left out unless it is the only one: 501 to 503 yields 501 or 502, and a
  // lone 501 is still worn. With {0, 504} only the 0 can be picked, and it adds no item.
  for (const Case& k : {Case{{501, 502, 503}, {501, 502}}, Case{{501}, {501}}, Case{{0, 504}, {}}}) {
    // GoogleTest has already run SetUp once, and its own TearDown follows the loop's last one, so
    // both must tolerate being repeated.
    SetUp();
    CharacterManager::GetInst().GetCitizenGenData(1)->m_aMaskId = k.masks;
    CharacterManager::GetInst().GetCitizenGenData(1)->m_aSuitId = {};
    Start(1, [](Row& row) {
      Empty(row);
      // Thirty citizens make it practically certain that each possible mask turns up, which the
      // exact set comparison below relies on.
      row.m_aCitizenCntRate = Grid({{30, 100}});
      row.m_aCitizenSetRate = Grid({{1, 100}});
    });
    std::set<int> worn;
    for (const auto& survivor : scene->GetNowStage()->m_pCharacterObjs) {
      for (const ItemManager::Item& item : survivor->m_pTempCharacterOwn->m_lEquipItem) {
        worn.insert(item.m_iId);
        EXPECT_EQ(item.m_iCount, 1);
      }
    }
    EXPECT_EQ(worn, k.expected);
    TearDown();
  }
}

TEST_F(PopulationDropsTest, DropsFollowTheStageRowsChances) {
  struct Case {
    const char* what;
    bool ruby;
    float rate;
    int min;
    int max;
    std::set<int> amounts;  // every amount seen; empty: nothing drops
  };
  // The maximum is excluded unless it equals the minimum: 1 to 3 gives 1 or 2, while 7 to 7 gives
  // 7. The zero-chance cases keep valid ranges, so only the chance can stop the drop.
  const Case cases[] = {
      {"gold always", false, 100.0f, 7, 7, {7}},
      {"gold never", false, 0.0f, 7, 9, {}},
      {"gold 1 to 3 excludes 3", false, 100.0f, 1, 3, {1, 2}},
      {"ruby always", true, 100.0f, 2, 2, {2}},
      {"ruby never", true, 0.0f, 1, 5, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    Start(1, [&](Row& row) {
      Empty(row);
      // Gold and ruby get the same numbers, so one row serves either kind. The gold chance is an
      // integer, and the cast loses nothing because the cases use only 0 and 100.
      row.m_iGoldRate = static_cast<int>(k.rate);
      row.m_iMinGold = k.min;
      row.m_iMaxGold = k.max;
      row.m_fRubyRate = k.rate;
      row.m_iMinRuby = k.min;
      row.m_iMaxRuby = k.max;
    }, {}, true);
    GameObject& source = GameObject::Create("Source");
    source.GetTransform().SetPosition({Centre().x, Centre().y, 0.0f});
    // Forty draws make it all but certain that both 1 and 2 appear in the 1 to 3 case.
    for (int i = 0; i < 40; ++i) {
      if (k.ruby) scene->DropRuby(source.GetTransform());
      else scene->DropGold(source.GetTransform());
    }
    std::vector<ItemObj*> pickups;
    scene->GetNowStage()->m_pMap->GetComponentsInChildren<ItemObj>(pickups);
    std::set<int> amounts;
    for (ItemObj* p : pickups) {
      EXPECT_EQ(p->m_pItemData.m_iType, k.ruby ? ItemObj::Type::Ruby : ItemObj::Type::Gold);
      EXPECT_EQ(p->m_pItemData.m_iRefId, 0);
      // The amount is carried in m_iRef; m_iRefId stays 0 for both currencies.
      amounts.insert(p->m_pItemData.m_iRef);
    }
    EXPECT_EQ(pickups.size(), k.amounts.empty() ? 0u : 40u);
    EXPECT_EQ(amounts, k.amounts);
    TearDown();
  }
}

TEST_F(PopulationDropsTest, ThrowsBesideAWallLandInsideTheRoom) {
  Start(1, [](Row& row) {
    Empty(row);
    row.m_iGoldRate = 100;
    row.m_iMinGold = 1;
    row.m_iMaxGold = 1;
  }, {}, true);
  // The first cell of the area's left column: the wall stands just left of it.
  GameObject& source = GameObject::Create("Source");
  // x = 0.16 is the centre of column 0. A throw of 0.9 straight to the left would end at -0.74,
  // beyond the wall.
  source.GetTransform().SetPosition({kCell / 2.0f, Centre().y, 0.0f});
  for (int i = 0; i < 30; ++i) scene->DropGold(source.GetTransform());
  // Lets the throws finish, since the positions below are landing points.
  Tick(40);
  std::vector<ItemObj*> pickups;
  scene->GetNowStage()->m_pMap->GetComponentsInChildren<ItemObj>(pickups);
  ASSERT_EQ(pickups.size(), 30u);
  for (ItemObj* p : pickups) {
    const engine::Vector3 at = p->GetTransform().GetPosition();
    EXPECT_GT(at.x, 0.0f);
    // Each pickup still lands 0.79 to 1.01 from the source, so a throw near the wall must go
    // another way rather than be cut short.
    EXPECT_NEAR(std::hypot(at.x - kCell / 2.0f, at.y - Centre().y), 0.9f, 0.11f);
    // The source is at z = 0, so depth is measured from its height: landing 0.5 above it gives z =
    // 0.05.
    EXPECT_NEAR(at.z, 0.1f * (at.y - Centre().y), 1e-4f);
  }
}

TEST_F(PopulationDropsTest, TheCitizenStartsAtTheEntryWithItsNamedBuffsAndItsBot) {
  // A reference to the selected character's own record, edited before Start because the citizen is
  // created from it.
  auto& record = *PlayerManager::GetInst().m_pSelectCharacter;
  record.m_iNamedId = 1;
  ItemManager::Item bot;
  bot.m_iId = 401;
  bot.m_iCount = 1;
  record.m_lEquipItem.push_back(bot);
  Start(1, [](Row& row) { Empty(row); });
  ASSERT_NE(c, nullptr);
  float x = 0.0f;
  float y = 0.0f;
  scene->GetNowStage()->GetStartPos(x, y);
  EXPECT_EQ(scene->m_vStartPos, (engine::Vector2{x, y}));
  EXPECT_EQ(scene->m_kLastMovedPos, (engine::Vector2{x, y}));
  std::vector<int> buffs;
  for (const BuffPtr& buff : c->m_lBuffList) buffs.push_back(buff->m_pBuffData->m_iId);
  // Looks for buff 10 among the others instead of comparing the whole list, so further starting
  // buffs do not matter.
  EXPECT_NE(std::find(buffs.begin(), buffs.end(), 10), buffs.end());
  ASSERT_TRUE(scene->m_pBotObject);
  EXPECT_NE(scene->m_pBotObject->GetComponent<Bot>(), nullptr);
  // The scene holds it as its bot, which a stage change brings to the new door with the citizen.
  EXPECT_EQ(scene->m_pBot.Get(), scene->m_pBotObject->GetComponent<Bot>());
  const engine::Vector3 at = scene->m_pBotObject->GetTransform().GetPosition();
  EXPECT_NEAR(at.x, x, 0.5f);
  EXPECT_NEAR(at.y, y, 0.5f);
}

TEST_F(PopulationDropsTest, TheLuckCutLowersOnlyTheFirstZeroCountRow) {
  auto luck = std::make_shared<CharacterManager::AbilityLuckData>();
  luck->m_iValue = 77;
  luck->m_iMinusItemZeroCntRate = 60;
  CharacterManager::GetInst().m_lAbilityLuckDataList.push_back(luck);
  Start(1, [](Row& row) { Empty(row); });
  // Matches the m_iValue of the row added above, which is how the citizen's luck finds its cut of
  // 60.
  c->m_pCharacterOwn->m_pData->m_iLuck = 77;
  struct Case {
    IntGrid table;
    IntGrid expected;
  };
  // The cut is subtracted from the first row whose count is 0 and stops at 0: 50 becomes 0, 100
  // becomes 40, 61 becomes 1. A second zero row keeps its 9, and the chance removed is not handed
  // to other rows.
  const Case cases[] = {
      {Grid({{0, 50}, {1, 30}, {2, 20}}), Grid({{0, 0}, {1, 30}, {2, 20}})},
      {Grid({{0, 100}, {1, 1}}), Grid({{0, 40}, {1, 1}})},
      {Grid({{1, 30}, {2, 20}}), Grid({{1, 30}, {2, 20}})},
      {Grid({{1, 3}, {0, 61}, {0, 9}}), Grid({{1, 3}, {0, 1}, {0, 9}})},
      {Grid({{0, 60}}), Grid({{0, 0}})},
  };
  for (const Case& k : cases) EXPECT_EQ(PlayScene_Controller::LuckCutZeroCount(k.table, *c), k.expected);
  // A luck value without a row leaves the table as it is.
  c->m_pCharacterOwn->m_pData->m_iLuck = 78;
  EXPECT_EQ(PlayScene_Controller::LuckCutZeroCount(Grid({{0, 50}}), *c), Grid({{0, 50}}));
}

}  // namespace
