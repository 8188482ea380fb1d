// Sections: StageTileMap, the door steps shared by the tiles, StartTileObj, EndTileObj,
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

// --- StageTileMap ----------------------------------------------------------------------------

void StageTileMap::SetLayers(std::vector<TileGrid> layers) {
  m_lLayers = std::move(layers);
  BuildTileObjects();
  BuildColliders();
}

bool StageTileMap::HasTile(int layer, int x, int y) const {
  return layer >= 0 && layer < static_cast<int>(m_lLayers.size()) && m_lLayers[static_cast<std::size_t>(layer)].Has(x, y);
}

std::uint32_t StageTileMap::GetTile(int layer, int x, int y) const {
  if (layer < 0 || layer >= static_cast<int>(m_lLayers.size())) return TileGrid::kEmpty;
  return m_lLayers[static_cast<std::size_t>(layer)].Get(x, y);
}

int StageTileMap::GetTileType(int layer, int x, int y) const {
  const std::uint32_t tile = GetTile(layer, x, y);
  if (tile == TileGrid::kEmpty || !m_pTileSet) return 0;
  const auto it = m_pTileSet->find(tile);
  return it == m_pTileSet->end() ? 0 : it->second.m_iType;
}

bool StageTileMap::IsSolid(int x, int y) const {
  const std::uint32_t tile = GetTile(0, x, y);
  if (tile == TileGrid::kEmpty || !m_pTileSet) return false;
  const auto it = m_pTileSet->find(tile);
  return it != m_pTileSet->end() && it->second.m_isSolid;
}

engine::GameObject& StageTileMap::GetLayerObject(int layer) {
  const std::string name = "Layer" + std::to_string(layer);
  if (engine::GameObject* found = GetGameObject().FindChild(name)) return *found;
  return engine::GameObject::Create(name, &GetGameObject());
}

void StageTileMap::WorldToCell(engine::Vector2 world, int& cx, int& cy) const {
  const engine::Vector3 origin = GetTransform().GetPosition();
  cx = static_cast<int>((world.x - origin.x) / m_vCellSize.x);
  cy = static_cast<int>((world.y - origin.y) / m_vCellSize.y);
}

void StageTileMap::BuildTileObjects() {
  engine::GameObject& layer1 = GetLayerObject(1);
  // Tile objects of an earlier build go first.
  while (layer1.GetChildCount() > 0) engine::DestroyImmediate(layer1.GetChild(layer1.GetChildCount() - 1));
  if (m_lLayers.size() < 2 || !m_pTileSet) return;
  const TileGrid& grid = m_lLayers[1];
  for (int y = grid.GetMinY(); y < grid.GetMinY() + grid.GetHeight(); ++y) {
    for (int x = grid.GetMinX(); x < grid.GetMinX() + grid.GetWidth(); ++x) {
      const std::uint32_t tile = grid.Get(x, y);
      if (tile == TileGrid::kEmpty) continue;
      const auto info = m_pTileSet->find(tile);
      if (info == m_pTileSet->end() || info->second.m_strObject.empty()) continue;
      const auto prefab = m_dTileObjects.find(info->second.m_strObject);
      if (prefab == m_dTileObjects.end() || !prefab->second) continue;
      engine::GameObject& obj = prefab->second->Instantiate(&layer1);
      obj.GetTransform().SetLocalPosition({(static_cast<float>(x) + info->second.m_vObjectOffset.x) * m_vCellSize.x,
                                           (static_cast<float>(y) + info->second.m_vObjectOffset.y) * m_vCellSize.y, 0.0f});
    }
  }
}

// --- the door steps shared by the tiles ----------------------------------------------------------

namespace {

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
  c->SetNowSpeed(0.0f);
  c->Move(c->GetMoveDir());
  c->SetNowSpeed(c->GetMoveSpeed());
  c->MoveEnd(isEnd);
}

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
  if (IsTag(other, "Monster")) {
    if (Monster* m = MonsterOf(other)) m->ReflectionMove(m->GetMoveDir(), 1);
    return;
  }
  if (!IsTag(other, "Character")) return;
  PlayScene_Controller* scene = Driver();
  if (scene == nullptr || !scene->IsStart()) return;
  StopSequence(*scene);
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

void EndTileObj::SetLock(bool isLock) {
  m_strAnimation = isLock ? "idel_lock" : "idel_open";
  m_isAnimationLoop = true;
  SetSolid(isLock);
}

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
    SetBodyCollidersEnabled(*c, false);
    SetSolid(false);
    m_strAnimation = "unlock";
    m_isAnimationLoop = false;
    c->SetMoveLock(true);
    EndWork(*c);
    const float unlock = DoorAnimationLength(*this, "unlock");
    c->StartInvincible(unlock + 0.5f);
    c->SetNowSpeed(0.0f);
    c->Move(c->GetMoveDir());
    scene->DelayNextMapStart(unlock, *this);
    return;
  }
  scene->ShowUpStringEffect(*c, LanguageManager::GetInst().GetText("EXPLORE_LOCK_DOOR"), kLockDoorMessage);
}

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
  if (scene->GetNowStageNum() != static_cast<int>(scene->GetStageMap().size())) {
    scene->NextMap();
  } else {
    WalkOut(*scene, true);
  }
}

void EndTileObj::OnTriggerExit2D(engine::Component& other) { LeaveTrigger(other); }

// --- PassTileObj -------------------------------------------------------------------------------------------

void PassTileObj::OnTriggerEnter2D(engine::Component&) {
  ++m_iIncomeCount;
  if (m_iIncomeCount >= 1) SetPassAlpha(*this, 0.7f);
}

void PassTileObj::OnTriggerExit2D(engine::Component&) {
  --m_iIncomeCount;
  if (m_iIncomeCount <= 0) {
    SetPassAlpha(*this, 1.0f);
    m_iIncomeCount = 0;
  }
}

// --- FollowCam -----------------------------------------------------------------------------------------------

void FollowCam::SetTarget(engine::GameObject& target) {
  m_pTarget = target;
  GetTransform().SetPosition(target.GetTransform().GetPosition() + m_vOffset);
}

void FollowCam::CameraUpdate() {
  engine::GameObject* target = m_pTarget.Get();
  if (target == nullptr) return;
  const engine::Vector3 goal = target->GetTransform().GetPosition() + m_vOffset;
  const engine::Vector3 now = GetTransform().GetPosition();
  const float t = std::clamp(m_pfSmoothing * engine::Time::DeltaTime(), 0.0f, 1.0f);
  GetTransform().SetPosition(now + (goal - now) * t);
}
