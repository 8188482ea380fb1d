// Sections: tile look-ups, the door steps shared by the tiles, StartTileObj, EndTileObj,
// PassTileObj, FollowCam.
#include "explore/StageTiles.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageObjects.h"
#include "frame/LanguageManager.h"
#include "frame/SceneControllers.h"
#include "frame/SoundManager.h"

// --- tile look-ups ------------------------------------------------------------------------------

int StageTileType(const engine::tilemap::TileMapGroup& map, engine::Vector3 world, bool& hasTile) {
  // The return value is 0 for a missing layer, an empty cell and a tile without a "Type"
  // parameter; hasTile is what tells the last case from the other two.
  hasTile = false;
  const engine::tilemap::TileMapLayer* blocks = map.FindLayer(0);
  if (blocks == nullptr) return 0;
  const engine::tilemap::TileMapLayer& layer = *blocks;
  const engine::tilemap::CellPos cell = layer.WorldToCell(world);
  if (layer.Get(cell) == engine::tilemap::kEmptyTile) return 0;
  hasTile = true;
  return layer.GetIntParameter(cell.x, cell.y, "Type").value_or(0);
}

engine::Vector2 StageCellSize(const engine::tilemap::TileMapGroup& map) {
  const engine::tilemap::TileMapLayer* blocks = map.FindLayer(0);
  return blocks == nullptr ? engine::Vector2{1.0f, 1.0f} : blocks->GetCellSize();
}

// --- the door steps shared by the tiles ----------------------------------------------------------

namespace {

// Looked up on each use, and null when the scene has no such object or the object has no
// PlayScene_Controller, so callers check the result.
PlayScene_Controller* Driver() {
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
}

bool IsTag(const engine::Component& collider, std::string_view tag) {
  return collider.GetGameObject().CompareTag(tag);
}

Monster* MonsterOf(const engine::Component& collider) { return collider.GetGameObject().GetComponentInParent<Monster>(); }

void ShowNavigators(PlayScene_Controller& scene, bool show) {
  if (engine::GameObject* o = scene.m_pNavigatorDistance.Get()) o->SetActive(show);
  if (engine::GameObject* o = scene.m_pNavigatorStick.Get()) o->SetActive(show);
}

void MonstersStandBy(PlayScene_Controller& scene) {
  if (PlayScene_Controller::Stage* stage = scene.GetNowStage()) {
    for (const auto& monster : stage->m_pMonsters) {
      if (Monster* m = monster.Get()) m->SetMonsterState(Monster::MonsterState::StandBy);
    }
  }
}

void EndWork(Character& character) {
  if (BoxObj* box = character.GetNowBox()) {
    box->CloseBox();
    character.SetNowBox(nullptr);
  }
  if (CharacterObj* rescue = character.GetNowRescueCharacter()) {
    rescue->RescueOut();
    character.SetNowRescueChracter(nullptr);
  }
}

/// Leaving a stage through a tile: the stage stops, monsters stand by, navigators hide and
/// the box or rescue in progress is given up.
void StopSequence(PlayScene_Controller& scene) {
  // Stopping comes first: with IsStart false the tiles ignore further entries. The whole sequence
  // has to run before the map changes, since MonstersStandBy acts on the current stage.
  scene.SetStart(false);
  MonstersStandBy(scene);
  ShowNavigators(scene, false);
  if (scene.m_pChar != nullptr) EndWork(*scene.m_pChar);
}

/// Walking home or arriving: the citizen walks out of the expedition.
void WalkOut(PlayScene_Controller& scene, bool isEnd) {
  Character* c = scene.m_pChar;
  if (c == nullptr) return;
  scene.SetStart(false);
  c->SetMoveLock(true);
  // Move gets the old direction again at speed 0, so the citizen halts without turning; the normal
  // speed is put back before MoveEnd.
  c->SetNowSpeed(0.0f);
  c->Move(c->GetMoveDir());
  c->SetNowSpeed(c->GetMoveSpeed());
  c->MoveEnd(isEnd);
}

// While IsStart is false the enter handlers ignore the citizen, so one placed on a tile isn't sent
// straight back. Stepping off starts the stage, with invincibility for 2 seconds. If the stage is
// already running, only the navigators are shown.
void LeaveTrigger(const engine::Component& other) {
  if (!IsTag(other, "Character")) return;
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr) return;
  if (!scene->IsStart()) {
    if (scene->m_pChar != nullptr) scene->m_pChar->StartInvincible(2.0f);
    scene->SetStart(true);
  }
  ShowNavigators(*scene, true);
}

void PlaySound(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

}  // namespace

// --- StartTileObj ----------------------------------------------------------------------------------

void StartTileObj::OnTriggerEnter2D(engine::Component& other) {
  // The hit areas are tagged "Monster_Target" and "Character_Target", so these tests pass for
  // bodies and not for them.
  if (IsTag(other, "Monster")) {
    if (Monster* m = MonsterOf(other)) m->ReflectionMove(m->GetMoveDir(), 1);
    return;
  }
  if (!IsTag(other, "Character")) return;
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr || !scene->IsStart()) return;
  StopSequence(*scene);
  // Stage numbers start at 1: from stage 3 this goes back a map, while stage 1 has none before it
  // and the citizen walks out with isEnd false.
  if (scene->GetNowStageNum() != 1) {
    scene->PrevMap();
  } else {
    WalkOut(*scene, false);
  }
}

void StartTileObj::OnTriggerExit2D(engine::Component& other) { LeaveTrigger(other); }

// --- EndTileObj -----------------------------------------------------------------------------------------

void EndTileObj::SetSolid(bool solid) {
  m_isSolid = solid;
  SetDoorColliderSolid(*this, solid);
}

// Sets the look and the collider only; the lock that the contact code tests is m_isLock of the map
// generator, and the two have to agree.
void EndTileObj::SetLock(bool isLock) {
  m_strAnimation = isLock ? "idel_lock" : "idel_open";
  m_isAnimationLoop = true;
  SetSolid(isLock);
}

// Handles a touch on the locked, solid door. Without a master key only a message appears; with
// one, a key is spent and the next map is started by DelayNextMapStart, not by OnTriggerEnter2D.
void EndTileObj::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.gameObject == nullptr || !collision.gameObject->CompareTag("Character")) return;
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr || !scene->IsStart()) return;
  PlayScene_Controller::Stage* stage = scene->GetNowStage();
  if (stage == nullptr || !stage->m_pMapGenerator || !stage->m_pMapGenerator->m_isLock) return;
  Character* c = scene->m_pChar;
  if (c == nullptr) return;
  if (scene->IsMasterKey()) {
    PlaySound("openroom");
    scene->MinusMasterKey();
    scene->SetStart(false);
    MonstersStandBy(*scene);
    ShowNavigators(*scene, false);
    stage->m_pMapGenerator->m_isLock = false;
    // Switched off before the door becomes a trigger, so the citizen's body, still touching it,
    // doesn't enter it as well.
    SetBodyCollidersEnabled(*c, false);
    SetSolid(false);
    m_strAnimation = "unlock";
    m_isAnimationLoop = false;
    c->SetMoveLock(true);
    EndWork(*c);
    const float unlock = DoorAnimationLength(*this, "unlock");
    // DoorAnimationLength returns 0, so the citizen is invincible for 0.5 seconds and
    // DelayNextMapStart gets a delay of 0.
    c->StartInvincible(unlock + 0.5f);
    c->SetNowSpeed(0.0f);
    c->Move(c->GetMoveDir());
    scene->DelayNextMapStart(unlock, *this);
    return;
  }
  scene->ShowUpStringEffect(*c, LanguageManager::GetInst().GetText("EXPLORE_LOCK_DOOR"), kLockDoorMessage);
}

// Unlocks without a key and leaves the stage running, so the citizen still has to walk into the
// door. A second call finds m_isLock false and does nothing.
void EndTileObj::OpenDoor() {
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr) return;
  PlayScene_Controller::Stage* stage = scene->GetNowStage();
  if (stage == nullptr || !stage->m_pMapGenerator || !stage->m_pMapGenerator->m_isLock) return;
  PlaySound("openroom");
  stage->m_pMapGenerator->m_isLock = false;
  SetSolid(false);
  m_strAnimation = "unlock";
  m_isAnimationLoop = false;
}

void EndTileObj::OnTriggerEnter2D(engine::Component& other) {
  if (IsTag(other, "Monster")) {
    if (Monster* m = MonsterOf(other)) {
      // A monster in mid knock-back has the knock-back turned round, (1, 0) to (-1, 0); otherwise
      // its walk is reflected, as on the start tile.
      if (m->GetIsKnockBack()) {
        const engine::Vector2 d = m->GetKnockBackDir();
        m->SetKnockBackDir({-d.x, -d.y});
      } else {
        m->ReflectionMove(m->GetMoveDir(), 1);
      }
    }
    return;
  }
  if (!IsTag(other, "Character")) return;
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr || !scene->IsStart()) return;
  StopSequence(*scene);
  // With 5 stages, stages 1 to 4 lead to the next map and stage 5 walks the citizen out with isEnd
  // true.
  if (scene->GetNowStageNum() != static_cast<int>(scene->GetStageMap().size())) {
    scene->NextMap();
  } else {
    WalkOut(*scene, true);
  }
}

void EndTileObj::OnTriggerExit2D(engine::Component& other) { LeaveTrigger(other); }

// --- PassTileObj -------------------------------------------------------------------------------------------

void PassTileObj::OnTriggerEnter2D(engine::Component&) {
  // Counts colliders whatever their tag: with two inside, one leaving brings the count to 1 and
  // the tile stays see-through until the other goes too.
  ++m_iIncomeCount;
  if (m_iIncomeCount >= 1) SetPassAlpha(*this, 0.7f);
}

void PassTileObj::OnTriggerExit2D(engine::Component&) {
  --m_iIncomeCount;
  if (m_iIncomeCount <= 0) {
    SetPassAlpha(*this, 1.0f);
    // An exit without a matching enter would otherwise leave -1, and the next enter would then not
    // fade the tile.
    m_iIncomeCount = 0;
  }
}

// --- FollowCam -----------------------------------------------------------------------------------------------

void FollowCam::SetTarget(engine::GameObject& target) {
  m_pTarget = target;
  // Jumps to the target at once, with no glide from the old place; CameraUpdate eases the moves
  // after that.
  GetTransform().SetPosition(target.GetTransform().GetPosition() + m_vOffset);
}

void FollowCam::CameraUpdate() {
  engine::GameObject* target = m_pTarget.Get();
  if (target == nullptr) return;
  const engine::Vector3 goal = target->GetTransform().GetPosition() + m_vOffset;
  const engine::Vector3 now = GetTransform().GetPosition();
  // With smoothing 5 and a frame of 0.02 seconds, t is 0.1 and the camera covers a tenth of the
  // remaining way. A frame of 0.5 seconds gives 2.5, clamped to 1, so it lands on the goal instead
  // of overshooting.
  const float t = std::clamp(m_pfSmoothing * engine::Time::DeltaTime(), 0.0f, 1.0f);
  GetTransform().SetPosition(now + (goal - now) * t);
}
