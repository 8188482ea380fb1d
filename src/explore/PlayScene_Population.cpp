// Sections: footprints and the free-cell search, placement helpers, buffs, boxes, the ad
// box, monsters and the boss, survivors, the character and its bot, the luck cut, drops.
//
// Placement draws cells of the stage's area (never its walls) until a cell is free: empty
// or collider-less on tile layers 0 to 2, and, for the object's footprint taken from its
// template's collider, clear of the colliders already in the physics world (only the
// stage being populated is active, so the other stages do not count). After 1001 tested
// cells the object is left out.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "data/MonsterManager.h"
#include "data/StageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/tilemap/TileMap.h"
#include "engine/tween/ObjectTweens.h"
#include "explore/Bot.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "frame/ResourcesManager.h"
#include "frame/SubUtill.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/Saturate.h"
#include "net/PlayerManager.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::physics::Collider2D;
using engine::physics::Physics2D;
using Stage = PlayScene_Controller::Stage;

// Upper limit on the cells one FindFreeCell call draws. Cells are drawn with repetition, so on a
// crowded stage the search can run out although a free cell remains. Situate then returns null and
// its callers leave that object out.
constexpr int kPlacementTries = 1001;
// Upper limit on the directions Throw tries for one pickup; when each of them is blocked, nothing
// is dropped.
constexpr int kDropTries = 101;

// --- footprints and the free-cell search --------------------------------------------------------

enum class Fit {
  /// No collider at all, triggers included (boxes, the ad box, survivors).
  Solid,
  /// Only triggers (buff pickups).
  TriggerTolerant,
  /// A horizontal capsule that may meet only triggers (monsters).
  Capsule,
};

/// The collider of a template that a placement tests: offset and size.
struct Footprint {
  Fit fit = Fit::Solid;
  // Distance from the object's position to the centre of its collider. FootprintClear adds it to
  // the cell centre, so a collider that sits off-centre is tested where it will really be and not
  // at the middle of the cell.
  Vector2 offset{};
  Vector2 size{};
};

/// Reads the template's box collider (or capsule collider) from a copy made under an
/// inactive holder, so that the copy never enters the physics world.
std::optional<Footprint> ReadFootprint(const engine::Prefab& prefab, Fit fit) {
  GameObject& holder = GameObject::Create("FootprintProbe");
  holder.SetActive(false);
  // The holder has to be inactive before the copy is made under it. With the two steps swapped,
  // the probe's own collider could enter the physics world and show up in the searches that
  // follow.
  GameObject& probe = prefab.Instantiate(&holder);
  std::optional<Footprint> out;
  if (fit == Fit::Capsule) {
    if (const auto* capsule = probe.GetComponent<engine::physics::CapsuleCollider2D>()) {
      out = Footprint{fit, capsule->GetOffset(), capsule->GetSize()};
    }
  } else if (const auto* box = probe.GetComponent<engine::physics::BoxCollider2D>()) {
    out = Footprint{fit, box->GetOffset(), box->GetSize()};
  }
  // Offset and size were copied into the result by value, so the probe can go now. A template
  // without the collider type asked for leaves the result empty, which Situate treats as "do not
  // place".
  engine::DestroyImmediate(holder);
  return out;
}

// Tests the footprint at a cell centre with overlap queries; a single hit makes the cell unusable.
// The hits vector belongs to the caller and is reused from try to try, which saves an allocation
// for each tested cell.
bool FootprintClear(const Footprint& f, Vector2 centre, std::vector<Collider2D*>& hits) {
  const Vector2 at{centre.x + f.offset.x, centre.y + f.offset.y};
  engine::physics::QueryFilter solids;
  // This filter makes the queries skip trigger colliders. It is handed to the TriggerTolerant and
  // Capsule queries but not to the Solid one, so a box or survivor also keeps off pickups and
  // other triggers.
  solids.includeTriggers = false;
  switch (f.fit) {
    case Fit::Solid: return Physics2D::OverlapBoxAll(at, f.size, 0.0f, hits) == 0;
    case Fit::TriggerTolerant: return Physics2D::OverlapBoxAll(at, f.size, 0.0f, hits, solids) == 0;
    case Fit::Capsule: {
      const float w = f.size.x;
      const float h = f.size.y;
      // The capsule is tested as a middle box and two end circles. For a size of 2 x 1, reach is 1
      // - 0.5 = 0.5 and radius 0.5: a 1 x 1 box in the centre, with circles of radius 0.5 centred
      // 0.5 to the left and right.
      const float reach = w / 2.0f - h / 2.0f;
      const float radius = h / 2.0f;
      if (Physics2D::OverlapBoxAll(at, {std::max(w - h, 0.0f), h}, 0.0f, hits, solids) != 0) return false;
      if (Physics2D::OverlapCircleAll({at.x - reach, at.y}, radius, hits, solids) != 0) return false;
      return Physics2D::OverlapCircleAll({at.x + reach, at.y}, radius, hits, solids) == 0;
    }
  }
  return false;
}

/// The centre of a free cell of the stage's area, or none after 1001 tested cells.
std::optional<Vector2> FindFreeCell(const Stage& stage, const Footprint& footprint) {
  const PlayScene_MapGenerator* gen = stage.m_pMapGenerator.Get();
  const engine::tilemap::TileMapGroup* tiles = gen != nullptr ? gen->m_pMap.Get() : nullptr;
  // Without tiles or with an empty area there is nothing to draw from. Returning here also keeps
  // the random ranges below from being called with an upper bound of zero or less.
  if (tiles == nullptr || gen->m_iMapWidthSellSzie <= 0 || gen->m_iMapHeightSellSize <= 0) return std::nullopt;
  const Vector2 cell = StageCellSize(*tiles);
  // Looks at no more than the first three layers and copes with maps that have fewer, since
  // GetLayer is then not called with an index past the end.
  const std::size_t layers = std::min<std::size_t>(3, tiles->GetLayerCount());
  std::vector<Collider2D*> hits;
  for (int k = 0; k < kPlacementTries; ++k) {
    const int a = engine::Random::Range(0, gen->m_iMapWidthSellSzie);
    const int b = engine::Random::Range(0, gen->m_iMapHeightSellSize);
    // Turns cell indices into the world position of the cell's middle, with cell (0, 0) starting
    // at the origin. With cells of size 1, the indices (3, 5) give (3.5, 5.5).
    const Vector2 centre{cell.x * static_cast<float>(a) + cell.x / 2.0f, cell.y * static_cast<float>(b) + cell.y / 2.0f};
    bool tileFree = true;
    for (std::size_t l = 0; l < layers && tileFree; ++l) {
      tileFree = tiles->GetLayer(l).GetColliderType(a, b) == engine::tilemap::ColliderType::None;
    }
    // The tile test comes first because it is a plain lookup; the physics queries run just for
    // cells whose tiles are already free.
    if (tileFree && FootprintClear(footprint, centre, hits)) return centre;
  }
  return std::nullopt;
}

// --- placement helpers ---------------------------------------------------------------------------

/// The stage map's child "Object" that placed objects go under.
GameObject* ObjectRoot(const Stage& stage) {
  GameObject* map = stage.m_pMap.Get();
  // Callers pass this null on as the parent, and PlaceAt then leaves the object without one.
  if (map == nullptr) return nullptr;
  if (GameObject* objects = map->FindChild("Object")) return objects;
  return &GameObject::Create("Object", map);
}

/// A copy of the template at the cell centre (depth 0.1 y), under `parent` with its world
/// position kept.
GameObject& PlaceAt(const engine::Prefab& prefab, Vector2 centre, GameObject* parent) {
  GameObject& object = prefab.Instantiate();
  // The world position is set before the object is parented. SetParent is told to keep it, so the
  // map's own transform does not shift the object away from the cell that was tested.
  object.GetTransform().SetPosition({centre.x, centre.y, 0.1f * centre.y});
  if (parent != nullptr) object.SetParent(parent, true);
  return object;
}

/// Searches a cell for one object of the template and makes it there; null when the
/// template has no footprint or no cell is free.
GameObject* Situate(const Stage& stage, const Resource& prefab, const std::optional<Footprint>& footprint,
                    GameObject* parent) {
  if (!prefab || !footprint) return nullptr;
  const std::optional<Vector2> centre = FindFreeCell(stage, *footprint);
  if (!centre) return nullptr;
  return &PlaceAt(*prefab, *centre, parent);
}

// Destroys the listed objects and empties the list. Entries whose object has already gone, such as
// a pickup that was collected, yield null and are skipped.
template <class T>
void DestroyAll(std::vector<engine::Ref<T>>& list) {
  // At once, so that the next placements no longer see their colliders.
  for (const auto& ref : list) {
    if (T* item = ref.Get()) engine::DestroyImmediate(item->GetGameObject());
  }
  list.clear();
}

// The theme row of the currently selected map, or null when no map is selected. Both box methods
// treat null as "place nothing".
MapManager::ThemaDataPtr SelectedTheme() {
  const MapManager& maps = MapManager::GetInst();
  const MapManager::MapDataPtr map = maps.GetNowSelectMap();
  return map ? maps.GetMapThemaData(map->m_iThemaId) : nullptr;
}

void TableError(const std::string& what) { engine::LogHub::LogError("table error: " + what); }

/// A uniform pick among n - 1 of the n entries (the last one only when n = 1); 0 for none.
int PickEquipment(const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return 0;
  const int n = static_cast<int>(ids.size());
  return ids[static_cast<std::size_t>(engine::Random::Range(0, n - 1))];
}

// Adds one piece of the item to the survivor's equipment. The id 0, which PickEquipment returns
// for an empty list, means no item and adds nothing.
void Equip(CharacterManager::TempCharacterOwn& record, int itemId) {
  if (itemId == 0) return;
  ItemManager::Item item;
  item.m_iId = itemId;
  item.m_iCount = 1;
  record.m_lEquipItem.push_back(item);
}

}  // namespace

// --- buffs --------------------------------------------------------------------------------------

void PlayScene_Controller::RandomSituateBuff(Stage& stage, const StageManager::StageData& stageData) {
  // The old pickups go before the new search, so populating a stage again starts from a clean
  // list. Because this comes before the count check, a draw of zero also leaves the stage without
  // its former pickups.
  DestroyAll(stage.m_pBuffObjs);
  const int count = SubUtill::GetTwoArrayRandomValue(stageData.m_aBuffCntRate);
  if (count <= 0 || !m_pInGameBuff) return;
  const std::optional<Footprint> footprint = ReadFootprint(*m_pInGameBuff, Fit::TriggerTolerant);
  for (int k = 0; k < count; ++k) {
    const int id = SubUtill::GetTwoArrayRandomValue(stageData.m_aBuffSetRate);
    GameObject* object = Situate(stage, m_pInGameBuff, footprint, stage.m_pMap.Get());
    if (object == nullptr) continue;
    // Scaled after the search, so the cell was tested with the template's unscaled collider size,
    // slightly larger than the pickup ends up. DropBuff throws its pickups to the same final scale
    // of 0.9.
    object->GetTransform().SetLocalScale({0.9f, 0.9f, 0.9f});
    BuffObj* buff = object->GetComponent<BuffObj>();
    if (buff == nullptr) continue;
    buff->Init(id);
    stage.m_pBuffObjs.emplace_back(buff);
  }
}

// --- boxes ------------------------------------------------------------------------------------------

namespace {

/// `count` boxes of ids picked uniformly from `ids`, their templates from `lookup`.
void SituateBoxes(Stage& stage, int count, const std::vector<std::int32_t>& ids, float openTime,
                  Resource (ResourcesManager::*lookup)(std::string_view)) {
  if (ids.empty()) return;
  ResourcesManager& resources = ResourcesManager::GetInst();
  GameObject* parent = ObjectRoot(stage);
  for (int k = 0; k < count; ++k) {
    const int id = ids[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
    const Resource prefab = (resources.*lookup)(std::to_string(id));
    if (!prefab) {
      TableError("box " + std::to_string(id) + " has no resource");
      continue;
    }
    // The footprint is read anew for each box because each one may use a different template.
    // Buffs, monsters and survivors share one template per batch and read it once before their
    // loop.
    GameObject* object = Situate(stage, prefab, ReadFootprint(*prefab, Fit::Solid), parent);
    if (object == nullptr) continue;
    BoxObj* box = object->GetComponent<BoxObj>();
    if (box == nullptr) continue;
    box->SetOpenTime(openTime);
    stage.m_pItemBoxObjs.emplace_back(box);
  }
}

}  // namespace

// Clears the box list and then fills it with item boxes. RandomSituateBuffBox appends to the same
// list without clearing, so this method has to run first; called second, it would destroy the buff
// boxes just placed.
void PlayScene_Controller::RandomSituateItemBox(Stage& stage, const StageManager::StageData& stageData) {
  DestroyAll(stage.m_pItemBoxObjs);
  const MapManager::ThemaDataPtr theme = SelectedTheme();
  if (!theme) return;
  SituateBoxes(stage, stageData.m_iItemBoxCnt, theme->m_aItemBoxIds, stageData.m_fItemBoxOpenTime,
               &ResourcesManager::GetItemBoxResources);
}

// Buff boxes share m_pItemBoxObjs with the item boxes. This method does not clear the list, and
// relies on RandomSituateItemBox having done so for this stage.
void PlayScene_Controller::RandomSituateBuffBox(Stage& stage, const StageManager::StageData& stageData) {
  const MapManager::ThemaDataPtr theme = SelectedTheme();
  if (!theme) return;
  SituateBoxes(stage, stageData.m_iBuffBoxCnt, theme->m_aBuffBoxIds, stageData.m_fBuffBoxOpenTime,
               &ResourcesManager::GetBuffBoxResources);
}

// --- the ad box ------------------------------------------------------------------------------------------

void PlayScene_Controller::RandomSituateAdBox(Stage& stage) {
  // The ad box is found in three steps: the map's rate table gives an id, the id gives a row, and
  // the row names the template. A missing row or template is logged as a table error and no box is
  // placed.
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  if (!map) return;
  const int id = SubUtill::GetTwoArrayRandomValue(map->m_aAdBoxSetRate);
  const MapManager::InGameAdBoxDataPtr row = MapManager::GetInst().GetInGameAdBoxData(id);
  if (!row) {
    TableError("ad box " + std::to_string(id) + " has no row");
    return;
  }
  const Resource prefab = ResourcesManager::GetInst().GetAdBoxResources(row->m_strResName);
  if (!prefab) {
    TableError("ad box " + row->m_strResName + " has no resource");
    return;
  }
  GameObject* object = Situate(stage, prefab, ReadFootprint(*prefab, Fit::Solid), ObjectRoot(stage));
  if (object == nullptr) return;
  // The ad box is not entered in a stage list, so the DestroyAll calls in this file do not remove
  // it.
  if (AdBoxObj* box = object->GetComponent<AdBoxObj>()) box->Init(row);
}

// --- monsters and the boss --------------------------------------------------------------------------------

namespace {

/// `count` monsters of one id, added to the stage's list.
void SituateMonsters(PlayScene_Controller& scene, Stage& stage, int monsterId, int count, bool isBoss) {
  // A missing row or template is reported just when monsters were really asked for, so a table
  // entry with count 0 may name an unknown id without filling the log.
  const MonsterManager::MonsterDataPtr row = MonsterManager::GetInst().GetMonsterData(monsterId);
  if (!row) {
    if (count > 0) TableError("monster " + std::to_string(monsterId) + " has no row");
    return;
  }
  const Resource prefab = ResourcesManager::GetInst().GetMonsterResources(row->m_strResName);
  if (!prefab) {
    if (count > 0) TableError("monster " + row->m_strResName + " has no resource");
    return;
  }
  // The probe copy is skipped when the count is zero or negative. The loop below does not run
  // then, so the empty footprint is not used.
  const std::optional<Footprint> footprint = count > 0 ? ReadFootprint(*prefab, Fit::Capsule) : std::nullopt;
  GameObject* parent = ObjectRoot(stage);
  for (int k = 0; k < count; ++k) {
    GameObject* object = Situate(stage, prefab, footprint, parent);
    if (object == nullptr) continue;
    Monster* monster = object->GetComponent<Monster>();
    if (monster == nullptr) continue;
    monster->SetId(monsterId);
    monster->SetPlayScene(&scene);
    monster->m_isBoss = isBoss;
    monster->m_lBuffList.clear();
    // The target collider sits on a child object and is looked up once here. A template without
    // that child keeps whatever m_pTargetCollider held before.
    if (GameObject* target = object->FindChild("TargetCollider")) {
      monster->m_pTargetCollider = target->GetComponent<engine::physics::CapsuleCollider2D>();
    }
    stage.m_pMonsters.emplace_back(monster);
  }
}

}  // namespace

// Clears the stage's monsters, draws a set and places its rows. The boss goes into the same list,
// so RandomSituateBossMonster must be called after this method or its monster would be destroyed
// here.
void PlayScene_Controller::RandomSituateMonster(Stage& stage, const StageManager::StageData& stageData) {
  DestroyAll(stage.m_pMonsters);
  const int setId = SubUtill::GetTwoArrayRandomValue(stageData.m_aMonsterSetRate);
  const MonsterManager::MonsterSetDataPtr set = MonsterManager::GetInst().GetMonsterSetData(setId);
  if (!set) {
    // A drawn set id of 0 stands for a stage without monsters and passes silently; another id
    // without a row is logged.
    if (setId != 0) TableError("monster set " + std::to_string(setId) + " has no row");
    return;
  }
  if (set->m_aSet.GetLength(1) < 2) return;
  // Each row of the set is a pair of monster id and count: a row (7, 3) asks for three monsters of
  // id 7. Sets with fewer than two columns were turned away above, as column 1 could not be read.
  for (int r = 0; r < set->m_aSet.GetLength(0); ++r) {
    SituateMonsters(*this, stage, set->m_aSet.At(r, 0), set->m_aSet.At(r, 1), false);
  }
}

void PlayScene_Controller::RandomSituateBossMonster(Stage& stage, int monsterId) {
  SituateMonsters(*this, stage, monsterId, 1, true);
}

// --- survivors ------------------------------------------------------------------------------------------------

void PlayScene_Controller::RandomSituateCharacter(Stage& stage, const StageManager::StageData& stageData) {
  DestroyAll(stage.m_pCharacterObjs);
  const Resource prefab = ResourcesManager::GetInst().GetCharacterResources("CharacterObj");
  const std::optional<Footprint> footprint = prefab ? ReadFootprint(*prefab, Fit::Solid) : std::nullopt;
  GameObject* parent = ObjectRoot(stage);
  CharacterManager& characters = CharacterManager::GetInst();

  // Places a batch of one kind. The default and generation ids are drawn anew for each survivor,
  // and just after a cell was found, so a survivor left out for lack of space draws no ids.
  const auto situate = [&](int count, bool isMutant) {
    for (int k = 0; k < count; ++k) {
      GameObject* object = Situate(stage, prefab, footprint, parent);
      if (object == nullptr) continue;
      const int defaultId = SubUtill::GetTwoArrayRandomValue(isMutant ? stageData.m_aMutationDefault : stageData.m_aCitizenDefault);
      const int genId = SubUtill::GetTwoArrayRandomValue(isMutant ? stageData.m_aMutationSetRate : stageData.m_aCitizenSetRate);
      auto record = std::make_shared<CharacterManager::TempCharacterOwn>(characters.CreateTempCharacterOwn(defaultId));
      // The grade marks the kind: 1 for a mutant, 2 for a citizen. The generation data below adds
      // the mask and suit, and for mutants also a drawn starting pollution level.
      record->m_pData->m_iGrade = isMutant ? 1 : 2;
      if (isMutant) {
        if (const auto gen = characters.GetMutationGenData(genId)) {
          Equip(*record, PickEquipment(gen->m_aMaskId));
          Equip(*record, PickEquipment(gen->m_aSuitId));
          record->m_pData->m_iStartPollutionLevel = SubUtill::GetTwoArrayRandomValue(gen->m_aStartPollutionLevel);
        }
      } else if (const auto gen = characters.GetCitizenGenData(genId)) {
        Equip(*record, PickEquipment(gen->m_aMaskId));
        Equip(*record, PickEquipment(gen->m_aSuitId));
      }
      CharacterObj* survivor = object->GetComponent<CharacterObj>();
      if (survivor == nullptr) continue;
      survivor->m_pTempCharacterOwn = std::move(record);
      survivor->SetRescueTime(stageData.m_fRescueTime);
      stage.m_pCharacterObjs.emplace_back(survivor);
    }
  };
  const int mutants = SubUtill::GetTwoArrayRandomValue(stageData.m_aMutationCntRate);
  // Mutants are placed first, so on a tight stage they get the free cells before the citizens do.
  situate(mutants, true);
  const int citizens = SubUtill::GetTwoArrayRandomValue(stageData.m_aCitizenCntRate);
  situate(citizens, false);
  // Adds the drawn numbers to the run's total, with negative draws counted as zero. The sum is
  // formed in 64 bits and added with saturation, so large table values cannot wrap the counter.
  m_iRescueTotalCnt = saturate::Add(m_iRescueTotalCnt, std::int64_t{std::max(mutants, 0)} + std::max(citizens, 0));
}

// --- the character and its bot ----------------------------------------------------------------------------------

void PlayScene_Controller::RandomSituateMyCharacter() {
  // m_pChar is a plain pointer, so it is cleared as soon as its object is destroyed. The early
  // returns below would otherwise leave it pointing at a dead character.
  if (m_pChar != nullptr) {
    engine::DestroyImmediate(m_pChar->GetGameObject());
    m_pChar = nullptr;
  }
  if (!m_pNowStage || !m_pCharRes) return;
  float x = 0.0f;
  float y = 0.0f;
  m_pNowStage->GetStartPos(x, y);
  GameObject& obj = m_pCharRes->Instantiate();
  obj.GetTransform().SetPosition({x, y, 0.1f * y});
  // The start position and the last moved position both begin at the spawn point, matching where
  // the object was just put.
  m_vStartPos = {x, y};
  m_kLastMovedPos = {x, y};
  Character* c = obj.GetComponent<Character>();
  if (c == nullptr) return;
  m_pChar = c;
  c->m_lBuffList.clear();
  c->SetPlayScene(this);
  c->m_pCharacterOwn = PlayerManager::GetInst().m_pSelectCharacter;
  const auto& record = c->m_pCharacterOwn;
  // Without a selected character record the new character still stands on the stage, but it gets
  // neither named buffs nor a bot.
  if (!record) return;
  if (record->m_iNamedId != 0) {
    if (const auto named = CharacterManager::GetInst().GetCitizenNamedData(record->m_iNamedId)) {
      for (const std::int32_t id : named->m_aBuffIds) c->AddBuff(BuffManager::GetInst().GetBuffData(id), 0.0f);
    }
  }
  for (const ItemManager::Item& item : record->m_lEquipItem) {
    const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(item.m_iId);
    // Type 4 is the equipment whose resource name is looked up among the bots. The loop ends at
    // the first such item, even when its template is missing, so the character brings at most one
    // bot.
    if (!row || row->m_iType != 4) continue;
    if (const Resource bot = ResourcesManager::GetInst().GetBotResources(row->m_strResName)) {
      GameObject& botObject = bot->Instantiate();
      botObject.GetTransform().SetPosition({x, y, 0.1f * y});
      m_pBotObject = botObject;
      if (Bot* companion = botObject.GetComponent<Bot>()) {
        companion->Init(*c, ItemManager::GetInst().GetBotItemDataByItemId(item.m_iId));
        m_pBot = *companion;
      }
    }
    break;
  }
}

// --- the luck cut ---------------------------------------------------------------------------------------------------

IntGrid PlayScene_Controller::LuckCutZeroCount(const IntGrid& cntRate, const Character& character) {
  // Works on a copy, so the shared rate table stays unchanged. Each row holds a count and its
  // weight; lowering the weight of count 0 makes an empty drop less likely.
  IntGrid copy = cntRate;
  if (copy.GetLength(1) < 2 || !character.m_pCharacterOwn) return copy;
  const auto luck = CharacterManager::GetInst().GetLuckData(character.m_pCharacterOwn->m_pData->m_iLuck);
  if (!luck) return copy;
  for (int r = 0; r < copy.GetLength(0); ++r) {
    if (copy.At(r, 0) != 0) continue;
    // Subtracted in 64 bits so that extreme table values do not overflow. A weight of 50 with a
    // cut of 20 becomes 30; a weight of 10 becomes -10 and is stored as 0. The loop stops after
    // the first row with count 0.
    const std::int64_t weight = std::int64_t{copy.At(r, 1)} - luck->m_iMinusItemZeroCntRate;
    copy.At(r, 1) = weight < 1 ? 0 : saturate::ToInt32(weight);
    break;
  }
  return copy;
}

// --- drops ------------------------------------------------------------------------------------------------------------

namespace {

// These tags stop a throw. A collider with another tag does not, so a pickup may fly across it.
bool BlocksDrop(const Collider2D& collider) {
  const GameObject& object = collider.GetGameObject();
  return object.CompareTag("Untagged") || object.CompareTag("NextPos") || object.CompareTag("PrevPos");
}

/// Throws a copy of the pickup template from the source a short hop (0.8 to 1 unit) in a
/// drawn direction whose path meets no wall or door, on the current stage. Its collider is
/// off in flight. Null after 101 blocked directions.
GameObject* Throw(const PlayScene_Controller& scene, const engine::Transform& source, const Resource& prefab,
                  float endScale) {
  const Stage* stage = scene.GetNowStage();
  GameObject* map = stage != nullptr ? stage->m_pMap.Get() : nullptr;
  if (map == nullptr || !prefab) return nullptr;
  const Vector3 from = source.GetPosition();
  const Vector2 o{from.x, from.y};
  std::vector<engine::physics::RaycastHit2D> hits;
  for (int k = 0; k < kDropTries; ++k) {
    const Vector2 d = SubUtill::GetRandomMoveDir();
    const float s = engine::Random::Range(0.8f, 1.0f);
    const Vector2 t{o.x + s * d.x, o.y + s * d.y};
    const Vector2 step{t.x - o.x, t.y - o.y};
    // The ray is as long as the hop itself, so a wall just behind the landing point does not
    // count. Nothing is instantiated until a direction is clear, and blocked tries leave no
    // objects behind.
    Physics2D::RaycastAll(o, d, std::sqrt(step.x * step.x + step.y * step.y), hits);
    if (std::any_of(hits.begin(), hits.end(), [](const auto& hit) { return hit.collider != nullptr && BlocksDrop(*hit.collider); })) {
      continue;
    }
    GameObject& pickup = prefab->Instantiate();
    pickup.GetTransform().SetPosition(from);
    // Held as a weak reference because the pickup may be destroyed before the half-second flight
    // ends. The completion callback then gets null and does nothing.
    engine::Ref<engine::physics::BoxCollider2D> box(pickup.GetComponent<engine::physics::BoxCollider2D>());
    if (box) box->SetEnabled(false);
    pickup.SetParent(map, true);
    pickup.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    engine::tween::Scale(pickup, endScale, 0.5f);
    // The depth moves by 0.1 of the change in y, the same ratio PlaceAt uses. A hop of 0.5 upwards
    // adds 0.05 to z.
    engine::tween::Move(pickup, {from.x + step.x, from.y + step.y, from.z + 0.1f * step.y}, 0.5f).OnComplete([box] {
      if (engine::physics::BoxCollider2D* b = box.Get()) b->SetEnabled(true);
    });
    return &pickup;
  }
  return nullptr;
}

void ThrowItem(const PlayScene_Controller& scene, const engine::Transform& source, const ItemObj::Item& item) {
  GameObject* pickup = Throw(scene, source, scene.m_pInGameItem, 1.0f);
  if (pickup == nullptr) return;
  if (ItemObj* obj = pickup->GetComponent<ItemObj>()) obj->Init(item);
}

// The table row of the stage the player is in, or null without a current stage; gold and ruby then
// do not drop.
StageManager::StageDataPtr NowStageRow(const PlayScene_Controller& scene) {
  const Stage* stage = scene.GetNowStage();
  return stage != nullptr ? StageManager::GetInst().GetStageById(stage->m_iId) : nullptr;
}

}  // namespace

void PlayScene_Controller::DropGold(const engine::Transform& trans) {
  const StageManager::StageDataPtr row = NowStageRow(*this);
  if (!row) return;
  const int r = engine::Random::Range(1, 100);
  // Drops when the rate is at least the drawn number. With a rate of 30, draws from 1 to 30 drop
  // gold; a rate of 0 lies below the lowest draw and yields nothing.
  if (row->m_iGoldRate < r) return;
  const int amount = engine::Random::Range(row->m_iMinGold, row->m_iMaxGold);
  ThrowItem(*this, trans, ItemObj::Item(ItemObj::Type::Gold, 0, amount));
}

void PlayScene_Controller::DropRuby(const engine::Transform& trans) {
  const StageManager::StageDataPtr row = NowStageRow(*this);
  if (!row) return;
  const int r = engine::Random::Range(1, 1000);
  // The percentage is scaled by ten to match a draw in thousandths, which allows rates with one
  // decimal. A rate of 0.5 becomes 5, so draws from 1 to 5 drop rubies.
  if (row->m_fRubyRate * 10.0f < static_cast<float>(r)) return;
  const int amount = engine::Random::Range(row->m_iMinRuby, row->m_iMaxRuby);
  ThrowItem(*this, trans, ItemObj::Item(ItemObj::Type::Ruby, 0, amount));
}

void PlayScene_Controller::DropItemSet(const engine::Transform& trans, const IntGrid& cntRate, const IntGrid& setRate) {
  const int count = SubUtill::GetTwoArrayRandomValue(cntRate);
  // Each pickup draws its own id and is thrown on its own, so one set can mix items and scatter
  // them in different directions.
  for (int k = 0; k < count; ++k) DropItem(trans, SubUtill::GetTwoArrayRandomValue(setRate));
}

void PlayScene_Controller::DropItem(const engine::Transform& trans, int id) {
  const ItemManager::ItemDataPtr row = ItemManager::GetInst().GetItemData(id);
  if (!row) {
    // Id 0 is a valid result of the rate table and means no item, so it is not logged as an error.
    if (id != 0) TableError("dropped item " + std::to_string(id) + " has no row");
    return;
  }
  ThrowItem(*this, trans, ItemObj::Item(ItemObj::Type::Items, row->m_iId, 1));
}

void PlayScene_Controller::DropBuffSet(const engine::Transform& trans, const IntGrid& cntRate, const IntGrid& setRate) {
  const int count = SubUtill::GetTwoArrayRandomValue(cntRate);
  for (int k = 0; k < count; ++k) DropBuff(trans, SubUtill::GetTwoArrayRandomValue(setRate));
}

void PlayScene_Controller::DropBuff(const engine::Transform& trans, int id) {
  GameObject* pickup = Throw(*this, trans, m_pInGameBuff, 0.9f);
  if (pickup == nullptr) return;
  // Thrown buffs are not added to the stage's m_pBuffObjs list. They hang under the stage map, and
  // RandomSituateBuff does not clear them.
  if (BuffObj* buff = pickup->GetComponent<BuffObj>()) buff->Init(id);
}
