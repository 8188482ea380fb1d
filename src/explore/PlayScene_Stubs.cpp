// The operations of the stage's later layers as far as this layer needs them: the result
// after a death or a walk-out, the moves between stages, the end of a revival, the
// placement of the character, the HUD set-up and floating texts.
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "net/PlayerManager.h"

namespace {
void ShowStage(const PlayScene_Controller::StagePtr& stage, bool show) {
  if (!stage) return;
  if (engine::GameObject* map = stage->m_pMap.Get()) map->SetActive(show);
}
}  // namespace

engine::Coroutine PlayScene_Controller::HoldAndCall(float delay, int what) {
  co_await engine::Seconds(delay);
  if (what == 0) {
    if (engine::GameObject* result = m_pResultPanel.Get()) result->SetActive(true);
  } else if (what == 1) {
    NextMap();
  }
}

void PlayScene_Controller::GameOver(float delay) { StartCoroutine(HoldAndCall(delay, 0)); }

void PlayScene_Controller::DelayNextMapStart(float delay, EndTileObj&) { StartCoroutine(HoldAndCall(delay, 1)); }

/// Moves the character to a stage's door: the entry door of the next stage, or the exit
/// door of the previous one.
static void ChangeStage(PlayScene_Controller& scene, int number, bool atEntry) {
  auto it = scene.GetStageMap().find(number);
  if (it == scene.GetStageMap().end()) return;
  ShowStage(scene.m_pNowStage, false);
  if (atEntry && scene.m_pNowStage) scene.m_pNowStage->m_isCheck = true;
  scene.m_iNowStage = number;
  scene.m_pNowStage = it->second;
  ShowStage(scene.m_pNowStage, true);
  scene.SetStart(false);
  float x = 0.0f;
  float y = 0.0f;
  if (atEntry) scene.m_pNowStage->GetStartPos(x, y);
  else scene.m_pNowStage->GetEndPos(x, y);
  scene.m_vStartPos = {x, y};
  scene.m_kLastMovedPos = {x, y};
  if (Character* c = scene.m_pChar) {
    c->GetTransform().SetPosition({x, y, 0.1f * y});
    c->SetMoveLock(false);
    // A key-opened door switched the body off while the citizen passed it.
    SetBodyCollidersEnabled(*c, true);
  }
  if (FollowCam* cam = scene.m_pFollowCamera.Get(); cam != nullptr && scene.m_pChar != nullptr) {
    cam->SetTarget(scene.m_pChar->GetGameObject());
  }
}

void PlayScene_Controller::NextMap() { ChangeStage(*this, m_iNowStage + 1, true); }

void PlayScene_Controller::PrevMap() { ChangeStage(*this, m_iNowStage - 1, false); }

void PlayScene_Controller::RevivalStart() {
  if (m_pChar == nullptr) return;
  m_pChar->SetSkeletonAnimationLoop(true);
  m_pChar->StartInvincible(1.0f);
  SetStart(true);
  if (JoyStick* stick = m_pJoyStick.Get()) stick->GetGameObject().SetActive(true);
}

void PlayScene_Controller::RandomSituateMyCharacter() {
  if (!m_pNowStage || !m_pCharRes) return;
  engine::GameObject& obj = m_pCharRes->Instantiate();
  Character* c = obj.GetComponent<Character>();
  if (c == nullptr) return;
  c->SetPlayScene(this);
  c->m_lBuffList.clear();
  c->m_pCharacterOwn = PlayerManager::GetInst().m_pSelectCharacter;
  m_pChar = c;
  float x = 0.0f;
  float y = 0.0f;
  m_pNowStage->GetStartPos(x, y);
  obj.GetTransform().SetPosition({x, y, 0.1f * y});
  m_vStartPos = {x, y};
  m_kLastMovedPos = {x, y};
}

void PlayScene_Controller::InitUI() {
  if (engine::GameObject* list = m_pMissionList.Get()) {
    list->SetActive(true);
    if (engine::GameObject* start = list->FindChild("StartBtn")) start->SetActive(true);
    if (engine::GameObject* resume = list->FindChild("ResumeBtn")) resume->SetActive(false);
  }
}

void PlayScene_Controller::ShowUpStringEffect(UnitBase&, const std::string& text, int) {
  m_strLastShowUp = text;
  ++m_iShowUpCount;
}
