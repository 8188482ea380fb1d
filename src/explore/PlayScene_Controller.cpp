// Sections: Stage doors, creation, the stage chain (GameStart), the start sequence (MapInit),
// start button, keys and loot.
#include "explore/PlayScene_Controller.h"

#include <algorithm>
#include <set>
#include <string>

#include "data/MapManager.h"
#include "data/MissileManager.h"
#include "data/MonsterManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tilemap/Light2D.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Tween.h"
#include "explore/BoxObj.h"
#include "explore/CharacterObj.h"
#include "explore/JoyStick.h"
#include "explore/ObjPoolManager.h"
#include "explore/SaturatingCount.h"
#include "explore/StageTiles.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SoundManager.h"
#include "frame/TutorialGate.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

using Direction = PlayScene_MapGenerator::Direction;

// --- Stage doors --------------------------------------------------------------------------------

void PlayScene_Controller::Stage::DoorPos(Direction edge, float& x, float& y) const {
  // Both results are set first, so a missing generator or the edge None gives (0, 0) and never
  // leaves the caller's old values in place.
  x = 0.0f;
  y = 0.0f;
  const PlayScene_MapGenerator* gen = m_pMapGenerator.Get();
  if (gen == nullptr) return;
  // Without a tile map a cell counts as 1 by 1.
  engine::Vector2 cell{1.0f, 1.0f};
  if (const engine::tilemap::TileMapGroup* tiles = gen->m_pMap.Get()) cell = StageCellSize(*tiles);
  const float cw = cell.x;
  const float ch = cell.y;
  const int w = gen->m_iMapWidthSellSzie;
  const int h = gen->m_iMapHeightSellSize;
  // A door lies half a cell outside the grid, at the middle of its edge; the halves are integer
  // divisions. For 11 by 9 cells of size 1, Top is (5, 9.5), Bottom (5, -0.5), Left (-0.5, 4) and
  // Right (11.5, 4).
  switch (edge) {
    case Direction::Top:
      x = cw * static_cast<float>(w / 2);
      y = ch * static_cast<float>(h) + 0.5f * ch;
      break;
    case Direction::Bottom:
      x = cw * static_cast<float>(w / 2);
      y = -0.5f * ch;
      break;
    case Direction::Left:
      x = -0.5f * cw;
      y = ch * static_cast<float>(h / 2);
      break;
    case Direction::Right:
      x = cw * static_cast<float>(w) + 0.5f * cw;
      y = ch * static_cast<float>(h / 2);
      break;
    case Direction::None: break;
  }
}

// Depends on the edge GameStart wrote into the generator; without a generator the edge is None and
// the result (0, 0).
void PlayScene_Controller::Stage::GetStartPos(float& x, float& y) const {
  DoorPos(m_pMapGenerator ? m_pMapGenerator->m_ePrevEdgePos : Direction::None, x, y);
}

void PlayScene_Controller::Stage::GetEndPos(float& x, float& y) const {
  DoorPos(m_pMapGenerator ? m_pMapGenerator->m_eNextEdgePos : Direction::None, x, y);
}

// --- creation ------------------------------------------------------------------------------------

PlayScene_Controller::PlayScene_Controller() = default;
PlayScene_Controller::~PlayScene_Controller() = default;

// Empties the records that GameStart and the run fill. m_isUpdate returns to true here, and
// RefuseRun turns it off again when no run can start.
void PlayScene_Controller::Awake() {
  m_dGetItemList.clear();
  m_lGetCharacterList.clear();
  m_lKillMonsterList.clear();
  m_dStageMap.clear();
  m_lGuideCursor.clear();
  m_iGetGold = 0;
  m_iGetRuby = 0;
  m_iGetExp = 0;
  m_iGetBoxCnt = 0;
  m_iRescueTotalCnt = 0;
  m_iRescueCnt = 0;
  m_isGetAdBox = false;
  m_isClear = false;
  m_isUpdate = true;
  m_isHpWarningAble = true;
}

void PlayScene_Controller::Start() { GameStart(); }

// --- the stage chain ------------------------------------------------------------------------------

void PlayScene_Controller::RefuseRun(const std::string& why) {
  // The exact reason goes to the log, while the player sees a general text. Updates are switched
  // off because GameStart refuses before it sets m_pNowStage, so there is no current stage to
  // step.
  engine::LogHub::LogError("table error: " + why + "; the expedition cannot start");
  m_isRefused = true;
  m_isUpdate = false;
  OpenOkPanel(LanguageManager::GetInst().GetText("RECV_DATA_NULL") + "\nexplore/start", UI_Ok::State::ReStart);
}

namespace {

/// The entry edge after a stage left through `exit`: Top gives Bottom, Bottom gives Top,
/// Left gives Right, any other value (Right, None) gives Left.
Direction Opposite(Direction exit) {
  switch (exit) {
    case Direction::Top: return Direction::Bottom;
    case Direction::Bottom: return Direction::Top;
    case Direction::Left: return Direction::Right;
    default: return Direction::Left;
  }
}

/// Integers drawn from 0..3 until one differs from the entry edge.
Direction DrawExit(Direction entry) {
  // The upper bound of the draw is exclusive. With an entry edge of Top, a drawn Top is thrown
  // away and the loop draws again, so a stage's exit never shares the edge of its entry.
  while (true) {
    const auto d = static_cast<Direction>(engine::Random::Range(0, 4));
    if (d != entry) return d;
  }
}

}  // namespace

// Checks the selected map, its theme, the stage rows, the citizen and the map resource before it
// instantiates anything, so those refusals leave no half-built chain. Then it builds the stages in
// order, makes the first one current and leaves the filling to MapInit.
void PlayScene_Controller::GameStart() {
  m_fGameTimer = 0.0f;
  SetStart(false);
  ChallengeTimerUpdate();
  MasterKeyCountUpdate();

  const MapManager& maps = MapManager::GetInst();
  const MapManager::MapDataPtr map = maps.GetNowSelectMap();
  if (!map) {
    RefuseRun("no map is selected");
    return;
  }
  MapManager::ThemaDataPtr thema;
  if (maps.m_lThemaDataList) {
    for (const auto& t : *maps.m_lThemaDataList) {
      if (t && t->m_iId == map->m_iThemaId) {
        thema = t;
        break;
      }
    }
  }
  if (!thema) {
    RefuseRun("map " + std::to_string(map->m_iId) + " names no theme row");
    return;
  }
  if (map->m_aStageData.empty()) {
    RefuseRun("map " + std::to_string(map->m_iId) + " has no stages");
    return;
  }
  // All rows are looked up before the first map is made, so a single unknown stage id refuses the
  // whole run.
  std::vector<StageManager::StageDataPtr> rows;
  for (const std::int32_t id : map->m_aStageData) {
    StageManager::StageDataPtr row = StageManager::GetInst().GetStageById(id);
    if (!row) {
      RefuseRun("stage " + std::to_string(id) + " has no stage row");
      return;
    }
    rows.push_back(std::move(row));
  }
  if (!PlayerManager::GetInst().m_pSelectCharacter) {
    RefuseRun("no citizen is selected");
    return;
  }
  const Resource mapRes = ResourcesManager::GetInst().GetMapResources(thema->m_strName);
  if (!mapRes) {
    RefuseRun("theme " + thema->m_strName + " has no map resource");
    return;
  }

  const bool tutorial = TutorialGate::IsEnable();
  Direction entry = Direction::None;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const int n = static_cast<int>(k) + 1;
    engine::GameObject& instance = mapRes->Instantiate();
    instance.GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    auto stage = std::make_shared<Stage>();
    stage->m_pMap = instance;
    stage->m_pMapGenerator = instance.GetComponent<PlayScene_MapGenerator>();
    stage->m_iId = rows[k]->m_iId;
    if (!stage->m_pMapGenerator) {
      RefuseRun("the map resource of theme " + thema->m_strName + " has no generator");
      return;
    }
    PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
    // Only the first entry is drawn. A later stage is entered at the edge opposite the previous
    // exit: leaving through Top means entering at Bottom, and that stage's exit is then Top, Left
    // or Right.
    entry = k == 0 ? static_cast<Direction>(engine::Random::Range(0, 4)) : entry;
    gen.m_ePrevEdgePos = entry;
    // In the tutorial the exit edge is None, for which DoorPos gives (0, 0).
    gen.m_eNextEdgePos = tutorial ? Direction::None : DrawExit(entry);
    // Both edges are written before Init is called. The next entry is read back from the generator
    // afterwards, so it follows the exit the generator holds at that point.
    gen.Init(rows[k], n, true);
    entry = Opposite(gen.m_eNextEdgePos);
    // Keys start at 1, so walking the map visits the stages in the order of the run, and the last
    // key equals the number of stages.
    m_dStageMap[n] = std::move(stage);
  }
  // Each stage has its own map instance by now, so the cached map resources can go.
  ResourcesManager::GetInst().GetMapMap().clear();
  ResourcesManager::GetInst().GetMapPieceMap().clear();

  m_iNowStage = 1;
  m_pNowStage = m_dStageMap[1];
  StartCoroutine(MapInit());
  if (SoundManager::HasInstance()) SoundManager::Instance().Play("explore", 0, true);
}

// --- the start sequence -----------------------------------------------------------------------------

namespace {
// A map object that no longer exists is skipped, but the stage pointer itself must not be null.
void ShowMap(const PlayScene_Controller::StagePtr& stage, bool show) {
  if (engine::GameObject* map = stage->m_pMap.Get()) map->SetActive(show);
}

// Adds the missile's resource name and its explosion id to the preload lists, once each however
// many units share them. The id is kept as decimal text because GetExplosionResources is called
// with text. An unknown missile id adds nothing.
void NoteMissile(int missileId, std::vector<std::string>& names, std::vector<std::string>& explosions) {
  const auto missile = MissileManager::GetInst().GetMissileData(missileId);
  if (!missile) return;
  if (std::find(names.begin(), names.end(), missile->m_strResName) == names.end()) names.push_back(missile->m_strResName);
  const std::string explosion = std::to_string(missile->m_iExplosionId);
  if (std::find(explosions.begin(), explosions.end(), explosion) == explosions.end()) explosions.push_back(explosion);
}
}  // namespace

// Once the frame has ended, hides every map, fills the stages one by one, loads what their
// shooters need, and then places the citizen and sets up the HUD. The order matters: the missile
// lists are gathered from the placed monsters, and the prepared buffs and the camera need the
// character.
engine::Coroutine PlayScene_Controller::MapInit() {
  co_await engine::EndOfFrame();
  for (const auto& [n, stage] : m_dStageMap) ShowMap(stage, false);
  // Has to come before LoadPollutionLiquidPool below, which replaces the old pool without
  // disposing it.
  ObjPoolManager::GetInst().UnLoadObj();

  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  const int count = static_cast<int>(m_dStageMap.size());
  m_iAdBoxStage = 0;
  const float adRoll = engine::Random::Range(1.0f, 100.0f);
  // The first stage is never chosen. With 4 stages the draw gives 2, 3 or 4; with one stage the
  // range would be empty, hence the test on count. A rate of 0 never passes, since the roll starts
  // at 1.
  if (map && adRoll <= static_cast<float>(map->m_iAdBoxRate) && count > 1) {
    m_iAdBoxStage = engine::Random::Range(2, count + 1);
  }

  int pollutionMovers = 0;
  std::vector<std::string> missiles;
  std::vector<std::string> explosions;
  for (const auto& [n, stage] : m_dStageMap) {
    const StageManager::StageDataPtr row = StageManager::GetInst().GetStageById(stage->m_iId);
    // All maps were hidden above, so just the stage being filled is active during its placement.
    ShowMap(stage, true);
    if (row) {
      RandomSituateBuff(*stage, *row);
      RandomSituateItemBox(*stage, *row);
      RandomSituateBuffBox(*stage, *row);
      if (n == m_iAdBoxStage) RandomSituateAdBox(*stage);
      RandomSituateMonster(*stage, *row);
      RandomSituateCharacter(*stage, *row);
    }
    // Only the last stage can get the boss. It is placed before the scan below, so that a boss
    // listed among the stage's monsters is counted with them.
    if (n == count && map) {
      const float bossRoll = engine::Random::Range(1.0f, 100.0f);
      if (bossRoll <= static_cast<float>(map->m_iBossRate)) RandomSituateBossMonster(*stage, map->m_iBossId);
    }
    for (const auto& ref : stage->m_pMonsters) {
      const Monster* monster = ref.Get();
      if (monster == nullptr) continue;
      if (monster->m_isPollutionMove) ++pollutionMovers;
      const auto fires = [](Monster::Action a) { return a != Monster::Action::None; };
      // One action other than None, on stand-by or after detection, is enough to count the monster
      // as a shooter and note its long-range missile.
      if (fires(monster->m_eStandByAction) || fires(monster->m_eDetectionAfterAction)) {
        if (const auto data = MonsterManager::GetInst().GetMonsterData(monster->m_iMonsterId)) {
          NoteMissile(data->m_iLongAttackMissileId, missiles, explosions);
        }
      }
    }
    ShowMap(stage, false);
  }
  // Placement is finished for all stages, so the box, monster and survivor resources are no longer
  // needed here.
  ResourcesManager& resources = ResourcesManager::GetInst();
  resources.GetBoxMap().clear();
  resources.GetMonsterMap().clear();
  resources.GetCharacterMap().clear();
  resources.GetEtcResources("LevelUpEft");
  // Ten liquid objects for each monster that moves with pollution, summed over all stages: 3 such
  // monsters give a count of 30. With none the count is 0, and a pop from that pool gives null.
  ObjPoolManager::GetInst().LoadPollutionLiquidPool(10 * pollutionMovers);

  const auto& citizen = PlayerManager::GetInst().m_pSelectCharacter;
  if (citizen) {
    // The bot in equipment slot 4 shoots as well, so its missile must join the lists before the
    // loading loops below.
    if (const auto bot = citizen->GetEquipItemData(4)) {
      if (const auto botData = ItemManager::GetInst().GetBotItemDataByItemId(bot->m_iId)) {
        NoteMissile(botData->m_iMissileId, missiles, explosions);
      }
    }
  }
  // The results are dropped on purpose: the calls are made so that the resources are loaded before
  // the first shot asks for them.
  for (const std::string& name : missiles) resources.GetMissileResources(name);
  for (const std::string& id : explosions) resources.GetExplosionResources(id);

  if (m_pNowStage) ShowMap(m_pNowStage, true);
  // Comes before the buffs and the camera target, which both use m_pChar and skip their work on
  // the character while it is null.
  RandomSituateMyCharacter();
  PrepareBuffCheck();
  if (FollowCam* cam = m_pFollowCamera.Get(); cam != nullptr && m_pChar != nullptr) cam->SetTarget(m_pChar->GetGameObject());

  // A first expedition needs a citizen without experience and at full HP; one that has already
  // lost HP does not count. OkCheckMission reads this flag later, together with the stored
  // "FirstExplore" setting.
  m_isFirstExplore = citizen && citizen->GetExp() == 0 && citizen->m_iHp == CharacterManager::GetInst().GetMaxHp(*citizen);
  InitUI();
  // The tutorial takes precedence, so its run gets no guide cursors.
  if (TutorialGate::IsEnable()) {
    if (engine::GameObject* panel = m_pTutorialPanel.Get()) panel->SetActive(true);
    TutorialGate::NextStep();
  } else if (platform::Settings::Get().GetInt("FirstExplore", 0) == 0 && m_isFirstExplore) {
    // A first expedition: a cursor over every box and every survivor of every stage.
    for (const auto& [n, stage] : m_dStageMap) {
      // Boxes and survivors that are already gone are left out, so PutGuideCursor receives
      // existing objects.
      std::vector<engine::GameObject*> targets;
      for (const auto& box : stage->m_pItemBoxObjs) {
        if (BoxObj* b = box.Get()) targets.push_back(&b->GetGameObject());
      }
      for (const auto& survivor : stage->m_pCharacterObjs) {
        if (CharacterObj* c = survivor.Get()) targets.push_back(&c->GetGameObject());
      }
      for (engine::GameObject* target : targets) {
        if (engine::GameObject* cursor = PutGuideCursor(*target, {0.0f, 0.8f, -0.7f}, 0.2f)) {
          m_lGuideCursor.emplace_back(cursor);
        }
      }
    }
  }
}

engine::GameObject* PlayScene_Controller::PutGuideCursor(engine::GameObject& target, engine::Vector3 position,
                                                         float rise) {
  const Resource resource = ResourcesManager::GetInst().GetUIResources("SpriteCursor");
  if (!resource) return nullptr;
  engine::GameObject& cursor = resource->Instantiate(&target);
  cursor.SetLayer(target.GetLayer());
  cursor.GetTransform().SetLocalPosition(position);
  // Moves between the start height and `rise` above it, half a second each way. The cursors of a
  // first expedition start at 0.8 with a rise of 0.2, so they swing between 0.8 and 1.0 without
  // end.
  engine::tween::LocalMoveY(cursor, position.y + rise, 0.5f)
      .SetLoops(-1, engine::tween::LoopType::Yoyo)
      .SetTarget(cursor);
  return &cursor;
}

void PlayScene_Controller::PrepareBuffCheck() {
  // The character starts after this frame; its figures come from the record before the
  // buffs act on them (a first-aid kit must not heal a citizen whose maximum is still 0).
  if (m_pChar != nullptr) m_pChar->InitFromRecord();
  // Ids 1 to 3 become buffs on the character and are skipped without one; 4 and 5 act on the
  // controller and need no character. An id listed twice acts twice, so two 4s give two keys.
  for (const std::int32_t id : BuffManager::GetInst().m_lSelectPrepareBuffIds) {
    switch (id) {
      case 1:
      case 2:
      case 3:
        if (m_pChar != nullptr) m_pChar->AddBuff(BuffManager::GetInst().GetBuffData(id), 0.0f);
        break;
      case 4: AddMasterKey(); break;
      case 5: m_isRemainMonsterGuide = true; break;
      default: break;
    }
  }
}

// --- start button ----------------------------------------------------------------------------------------

void PlayScene_Controller::OkCheckMission() {
  // The same condition under which MapInit puts out the guide cursors, so both hints appear in the
  // same run.
  if (!TutorialGate::IsEnable() && platform::Settings::Get().GetInt("FirstExplore", 0) == 0 && m_isFirstExplore) {
    StartCoroutine(FirstJoyStickGuide());
  }
  // A sight tween still running would go on writing the radius against the new one, so it is
  // stopped first.
  m_pClearBlackBackOutSeq.Kill();
  engine::Ref<PlayScene_Controller> self(this);
  // Widens the sight from its present radius, 1.5 by default, to 3 in 1.5 seconds. The completion
  // step sets exactly 3. Both callbacks check the handle because the controller may be gone by the
  // time they run.
  m_pClearBlackBackOutSeq = engine::tween::Float(m_fSightRadius, 3.0f, 1.5f, [self](float r) {
                              if (PlayScene_Controller* c = self.Get()) c->SetSightRadius(r);
                            }).OnComplete([self] {
                              if (PlayScene_Controller* c = self.Get()) c->SetSightRadius(3.0f);
                            });
  RemainMonsterCheck();
  if (engine::GameObject* list = m_pMissionList.Get()) list->SetActive(false);
}

void PlayScene_Controller::SetSightRadius(float radius) {
  // Stored even when there is no light, because the next sight tween starts from this field.
  m_fSightRadius = radius;
  if (engine::GameObject* sight = m_pSight.Get()) {
    if (auto* light = sight->GetComponent<engine::tilemap::Light2D>()) light->SetRadius(radius);
  }
}

engine::Coroutine PlayScene_Controller::FirstJoyStickGuide() {
  // The handle is copied into the coroutine and checked again after the wait, since the guide may
  // be destroyed during those two seconds.
  engine::Ref<engine::GameObject> guide = m_pJoyStickGuide;
  if (engine::GameObject* g = guide.Get()) g->SetActive(true);
  co_await engine::Seconds(2.0f);
  if (engine::GameObject* g = guide.Get()) g->SetActive(false);
}

// --- keys and loot -----------------------------------------------------------------------------------------

void PlayScene_Controller::AddMasterKey() {
  ++m_iMasterKeyCount;
  MasterKeyCountUpdate();
}

// The count is not tested here, so a key must be held when this is called.
void PlayScene_Controller::MinusMasterKey() {
  --m_iMasterKeyCount;
  MasterKeyCountUpdate();
}

void PlayScene_Controller::MasterKeyCountUpdate() {
  // GameStart calls this too, so the badge matches the count before the first key is found.
  if (engine::GameObject* badge = m_pMasterKey.Get()) badge->SetActive(m_iMasterKeyCount >= 1);
}

void PlayScene_Controller::GetGold(int gold) {
  // Adds to the run's gold, despite the method's name. The sum stops at the limit instead of
  // wrapping round, while the mission progress below receives the plain amount.
  m_iGetGold = SaturatingAdd(m_iGetGold, gold);
  UpdateGoldLabel();
  MissionManager::GetInst().IncreaseActiveMissionData(MissionManager::MissionType::ExploreGetGold, 0, gold,
                                                      PlayerManager::GetInst().m_iLastQuestId);
}

void PlayScene_Controller::GetRuby(int ruby) {
  // Capped like the gold, but without any mission progress.
  m_iGetRuby = SaturatingAdd(m_iGetRuby, ruby);
  UpdateRubyLabel();
}

void PlayScene_Controller::KillMonster(int monsterId) {
  // Records which kinds were killed, not how many: three kills of monster 7 leave a single 7, in
  // the order of first kills.
  if (std::find(m_lKillMonsterList.begin(), m_lKillMonsterList.end(), monsterId) == m_lKillMonsterList.end()) {
    m_lKillMonsterList.push_back(monsterId);
  }
}

void PlayScene_Controller::AllMissileDestory(Stage& stage) {
  // The handles stay in the list, and missiles already gone are skipped. MissileDestory must not
  // add to or remove from this list, because the loop is still walking it.
  for (const auto& ref : stage.m_pMissileObjs) {
    if (MissileObj* missile = ref.Get()) missile->MissileDestory();
  }
}
