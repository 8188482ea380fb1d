// The course of a run between its stages: the moves through the doors, the exit-door
// sequence and the clear effect after the last monster, the revival check after a death or a
// walk-out, and the ways back to play.
//
// Sections: helpers, changing stage, the delayed change, sight, stage clear, the revival
// check, back to play.
#include <algorithm>
#include <cmath>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/Tween.h"
#include "explore/Bot.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"

// --- helpers ---------------------------------------------------------------------------------------

namespace {

void ShowStage(const PlayScene_Controller::StagePtr& stage, bool show) {
  if (!stage) return;
  if (engine::GameObject* map = stage->m_pMap.Get()) map->SetActive(show);
}

/// Every see-through tile of a stage forgets what stood in it.
void ResetPassTiles(const PlayScene_Controller::Stage& stage) {
  // Only the direct children of the map's "Object" node are visited; tiles nested deeper keep
  // their count. A stage without a map or without that node is left alone.
  engine::GameObject* map = stage.m_pMap.Get();
  engine::GameObject* objects = map != nullptr ? map->FindChild("Object") : nullptr;
  if (objects == nullptr) return;
  for (std::size_t i = 0; i < objects->GetChildCount(); ++i) {
    if (auto* tile = objects->GetChild(i).GetComponent<PassTileObj>()) tile->m_iIncomeCount = 0;
  }
}

void ShowStick(PlayScene_Controller& scene, bool show) {
  if (JoyStick* stick = scene.m_pJoyStick.Get()) stick->GetGameObject().SetActive(show);
}

}  // namespace

// --- changing stage ----------------------------------------------------------------------------------

void PlayScene_Controller::SetDirectionCompass() {
  // With no current stage the start position becomes the origin. NextMap measures the distance
  // walked from this point.
  float x = 0.0f;
  float y = 0.0f;
  if (m_pNowStage) m_pNowStage->GetStartPos(x, y);
  m_vStartPos = {x, y};
}

namespace {

/// Places the character at a door of the new current stage and brings the camera along.
void PlaceAtDoor(PlayScene_Controller& scene, float x, float y) {
  // Stored before the character check, so the last moved position follows the door even when there
  // is no character to place.
  scene.m_kLastMovedPos = {x, y};
  Character* c = scene.m_pChar;
  if (c == nullptr) return;
  // Depth is tied to height: at y = 20 the character stands at z = 2. The bot gets the same
  // position and depth.
  c->GetTransform().SetPosition({x, y, 0.1f * y});
  if (Bot* bot = scene.m_pBot.Get()) bot->GetTransform().SetPosition({x, y, 0.1f * y});
  if (FollowCam* cam = scene.m_pFollowCamera.Get()) cam->SetTarget(c->GetGameObject());
}

}  // namespace

// Moves one stage forward and puts the character at that stage's start. If the next number has no
// stage, it returns before anything is changed.
void PlayScene_Controller::NextMap() {
  const auto next = m_dStageMap.find(m_iNowStage + 1);
  if (next == m_dStageMap.end() || !next->second) return;
  if (m_pNowStage) {
    // The distance is recorded only the first time a stage is left this way. It must be taken
    // before SetDirectionCompass below, which overwrites m_vStartPos with the new stage's start.
    if (!m_pNowStage->m_isCheck) {
      m_pNowStage->m_isCheck = true;
      if (m_pChar != nullptr) {
        const engine::Vector3 p = m_pChar->GetTransform().GetPosition();
        m_pNowStage->m_fBestDistance = Magnitude(engine::Vector2{p.x, p.y} - m_vStartPos);
      }
    }
    ShowStage(m_pNowStage, false);
    ResetPassTiles(*m_pNowStage);
  }
  // Number and pointer change together, after the old stage is hidden and before the calls below,
  // several of which read m_pNowStage.
  m_iNowStage = next->first;
  m_pNowStage = next->second;
  float x = 0.0f;
  float y = 0.0f;
  m_pNowStage->GetStartPos(x, y);
  SetDirectionCompass();
  PlaceAtDoor(*this, x, y);
  SetStart(false);
  ShowStage(m_pNowStage, true);
  m_pClearBlackBackOutSeq.Kill();
  // Killing the sequence also drops its last callback, the one that hides the label, so the label
  // is switched off by hand.
  m_pClearLabelSeq.Kill();
  if (engine::GameObject* label = m_pStageClearLabel.Get()) label->SetActive(false);
  UpdateBlackBack();
  RemainMonsterCheck();
  SetPollutionLabel();
  SetMonsterLabel();
  StageNumUpdate();
}

// Mirror of NextMap, except that the character arrives at the end position of the earlier stage
// and no distance is recorded. The compass start is still that stage's start position, not the
// door used.
void PlayScene_Controller::PrevMap() {
  const auto prev = m_dStageMap.find(m_iNowStage - 1);
  if (prev == m_dStageMap.end() || !prev->second) return;
  if (m_pNowStage) {
    ShowStage(m_pNowStage, false);
    ResetPassTiles(*m_pNowStage);
  }
  m_iNowStage = prev->first;
  m_pNowStage = prev->second;
  float x = 0.0f;
  float y = 0.0f;
  m_pNowStage->GetEndPos(x, y);
  SetDirectionCompass();
  PlaceAtDoor(*this, x, y);
  SetStart(false);
  ShowStage(m_pNowStage, true);
  m_pClearBlackBackOutSeq.Kill();
  UpdateBlackBack();
  RemainMonsterCheck();
  SetPollutionLabel();
  SetMonsterLabel();
  StageNumUpdate();
}

// --- the delayed change --------------------------------------------------------------------------------

void PlayScene_Controller::DelayNextMapStart(float delay, EndTileObj& door) {
  StartCoroutine(DelayNextMap(delay, engine::Ref<EndTileObj>(&door)));
}

// The door is held as a Ref because it may be destroyed during the wait; it is looked up again
// afterwards. The character is also read only after the wait.
engine::Coroutine PlayScene_Controller::DelayNextMap(float delay, engine::Ref<EndTileObj> door) {
  co_await engine::Seconds(delay);
  Character* c = m_pChar;
  if (c != nullptr) {
    c->SetNowSpeed(c->GetMoveSpeed());
    // The key-opened door switched the body off while the citizen passed it.
    SetBodyCollidersEnabled(*c, true);
  }
  // Done before NextMap, while the door's stage is still the current one: the door is left looping
  // its open animation.
  if (EndTileObj* d = door.Get()) {
    d->m_strAnimation = "idel_open";
    d->m_isAnimationLoop = true;
  }
  // Compares the stage number with the stage count, so it expects numbering from 1 without gaps.
  // With 5 stages, number 5 calls MoveEnd and keeps the move lock, while number 4 unlocks the
  // character and goes on.
  if (m_iNowStage == static_cast<int>(m_dStageMap.size())) {
    if (c != nullptr) c->MoveEnd(true);
  } else {
    if (c != nullptr) c->SetMoveLock(false);
    NextMap();
  }
}

// --- sight -------------------------------------------------------------------------------------------------

void PlayScene_Controller::UpdateBlackBack() {
  // Eases the sight radius to 6 in a cleared stage and to 3 otherwise. It starts from the present
  // radius, so an interrupted change continues without a jump.
  const float goal = m_pNowStage && m_pNowStage->m_isClear ? 6.0f : 3.0f;
  // StageClearEffect uses the same field for its own sight tween. Killing the old one first keeps
  // two tweens from writing the radius at once.
  m_pClearBlackBackOutSeq.Kill();
  engine::Ref<PlayScene_Controller> self(this);
  m_pClearBlackBackOutSeq = engine::tween::Float(m_fSightRadius, goal, 1.5f, [self](float r) {
                              if (PlayScene_Controller* s = self.Get()) s->SetSightRadius(r);
                            }).OnComplete([self, goal] {
                              if (PlayScene_Controller* s = self.Get()) s->SetSightRadius(goal);
                            });
}

// --- stage clear --------------------------------------------------------------------------------------------

void PlayScene_Controller::MoveCameraEndTile() {
  engine::GameObject* camera = m_pFollowCamera ? &m_pFollowCamera->GetGameObject() : nullptr;
  EndTileObj* door = m_pNowStage && m_pNowStage->m_pMapGenerator ? m_pNowStage->m_pMapGenerator->m_pEndTile.Get() : nullptr;
  // With no camera or no door there is nothing to pan to, so the closing steps of the sequence run
  // at once. Without them the stick and the scene's updating would not be switched back on here.
  if (camera == nullptr || door == nullptr) {
    StageClearEffect();
    ShowStick(*this, true);
    SetUpdate(true);
    return;
  }
  // The camera aims at the door plus the local offset of its first child, if it has one, and stays
  // 150 units in front on z. A door at z = 2 whose child has no z offset gives -148.
  engine::Vector3 at = door->GetTransform().GetPosition();
  if (door->GetGameObject().GetChildCount() > 0) at = at + door->GetGameObject().GetChild(0).GetTransform().GetLocalPosition();
  at = at + engine::Vector3{0.0f, 0.0f, -150.0f};
  engine::Ref<PlayScene_Controller> self(this);
  engine::Ref<EndTileObj> doorRef(door);
  m_pCameraSeq.Kill();
  engine::tween::Sequence seq = engine::tween::NewSequence();
  seq.Append(engine::tween::Move(*camera, at, 1.0f));
  seq.AppendCallback([doorRef] {
    if (EndTileObj* d = doorRef.Get()) d->OpenDoor();
  });
  // Waits out the unlock animation plus half a second. If that animation lasts 1 second, the pan
  // there, the wait and the pan back take 1 + 1.5 + 1 = 3.5 seconds.
  seq.AppendInterval(DoorAnimationLength(*door, "unlock") + 0.5f);
  seq.AppendCallback([self] {
    PlayScene_Controller* s = self.Get();
    if (s == nullptr || s->m_pChar == nullptr || !s->m_pFollowCamera) return;
    // The way back is worked out when this callback runs, not when the sequence is built, so it
    // uses the character's position at that moment.
    const engine::Vector3 back = s->m_pChar->GetTransform().GetPosition() + s->m_pFollowCamera->m_vOffset;
    // The return move replaces the finished part in m_pCameraSeq, so a later Kill on that field
    // reaches the move now running.
    s->m_pCameraSeq = engine::tween::Move(s->m_pFollowCamera->GetGameObject(), back, 1.0f).OnComplete([self] {
      PlayScene_Controller* t = self.Get();
      if (t == nullptr) return;
      t->StageClearEffect();
      ShowStick(*t, true);
      t->SetUpdate(true);
      t->m_pCameraSeq = {};
    });
  });
  m_pCameraSeq = seq;
}

void PlayScene_Controller::StageClearEffect() {
  engine::GameObject* label = m_pStageClearLabel.Get();
  engine::GameObject* effect = m_pStageClearEffect.Get();
  // A repeated call restarts the label from scale zero instead of letting two sequences scale it.
  // One full run takes 0.5 + 1.5 + 0.5 = 2.5 seconds, after which label and effect are switched
  // off.
  m_pClearLabelSeq.Kill();
  if (label != nullptr) {
    label->SetActive(true);
    label->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
    if (effect != nullptr) effect->SetActive(true);
    engine::Ref<engine::GameObject> labelRef(label);
    engine::Ref<engine::GameObject> effectRef(effect);
    engine::tween::Sequence seq = engine::tween::NewSequence();
    seq.Append(engine::tween::Scale(*label, 1.0f, 0.5f));
    seq.AppendInterval(1.5f);
    seq.Append(engine::tween::Scale(*label, 0.0f, 0.5f));
    seq.AppendCallback([labelRef, effectRef] {
      if (engine::GameObject* e = effectRef.Get()) e->SetActive(false);
      if (engine::GameObject* l = labelRef.Get()) l->SetActive(false);
    });
    m_pClearLabelSeq = seq;
  }
  // Runs even when there is no label, so the wider sight does not depend on the message being
  // shown.
  m_pClearBlackBackOutSeq.Kill();
  engine::Ref<PlayScene_Controller> self(this);
  m_pClearBlackBackOutSeq = engine::tween::Float(m_fSightRadius, 6.0f, 1.5f, [self](float r) {
                              if (PlayScene_Controller* s = self.Get()) s->SetSightRadius(r);
                            }).OnComplete([self] {
                              if (PlayScene_Controller* s = self.Get()) s->SetSightRadius(6.0f);
                            });
}

// --- the revival check -----------------------------------------------------------------------------------------

void PlayScene_Controller::GameOver(float delay) { StartCoroutine(RevivalCheck(delay)); }

engine::Coroutine PlayScene_Controller::RevivalCheck(float delay) {
  co_await engine::Seconds(delay);
  Character* c = m_pChar;
  // A character that is not dead, as after a walk-out, skips the buffs and goes straight to the
  // result.
  if (c != nullptr && c->GetUnitState() == UnitBase::UnitState::Dead) {
    const BuffPtr hpBuff = c->GetBuff(BuffManager::Type::HpRevival, 0, false);
    const BuffPtr rpBuff = c->GetBuff(BuffManager::Type::RpRevival, 0, false);
    if (hpBuff || rpBuff) {
      float hp = c->GetHp();
      float rp = c->GetRp();
      const auto& own = c->m_pCharacterOwn;
      const CharacterManager& rules = CharacterManager::GetInst();
      if (rpBuff) {
        // The share is taken from the maximum CharacterManager gives for the owned character, but
        // the sum is capped at the character's current maximum. A buff value of 50 with a maximum
        // of 80 adds 40 RP.
        const float maxRp = own ? static_cast<float>(rules.GetMaxRp(*own)) : c->GetMaxRp();
        rp = std::min(rp + rpBuff->m_fValue / 100.0f * maxRp, c->GetMaxRp());
        rpBuff->CountBuff(1);
        // An RP buff alone still has to bring the character back with some HP, so a token amount
        // is used. The HP branch below replaces it.
        hp = 0.1f;
      }
      if (hpBuff) {
        // With both buffs the HP buff's share decides the HP the character comes back with.
        const float maxHp = own ? static_cast<float>(rules.GetMaxHp(*own)) : c->GetMaxHp();
        // Starts from GetHp rather than from hp, so the 0.1 set above is not added in.
        hp = std::min(c->GetHp() + hpBuff->m_fValue / 100.0f * maxHp, c->GetMaxHp());
        hpBuff->CountBuff(1);
      }
      // By now the uses are counted and hp and rp are fixed local values, so this update cannot
      // alter what StartRevival receives.
      c->UpdateBuff();
      c->StartRevival(hp, rp);
      co_return;
    }
  }
  ShowResultUI();
}

// --- back to play ---------------------------------------------------------------------------------------------------

void PlayScene_Controller::RevivalStart() {
  // Speed and movement are restored first; then the character gets one second of invincibility
  // before the scene is started and the stick shown.
  ResumeGame();
  if (m_pChar != nullptr) {
    m_pChar->SetSkeletonAnimationLoop(true);
    m_pChar->StartInvincible(1.0f);
  }
  SetStart(true);
  ShowStick(*this, true);
}

void PlayScene_Controller::ResumeGame() {
  if (JoyStick* stick = m_pJoyStick.Get()) stick->Release();
  if (m_pChar != nullptr) {
    m_pChar->SetNowSpeed(m_pChar->GetMoveSpeed());
    m_pChar->Move(m_pChar->GetMoveDir());
  }
}

// Closes the result panel that RevivalCheck may have opened, then uses the same StartRevival as
// the buffs, with full HP and RP and no buff spent.
void PlayScene_Controller::ReviveFull() {
  if (engine::GameObject* result = m_pResultPanel.Get()) result->SetActive(false);
  if (m_pChar != nullptr) m_pChar->StartRevival(m_pChar->GetMaxHp(), m_pChar->GetMaxRp());
}

void PlayScene_Controller::AdRevivalWatched() {
  // The flag is lowered even if there is no character to revive.
  m_isAdRevival = false;
  ReviveFull();
}

// Price of a revival: the stage's own base plus a part that grows with maximum HP. Stage data or
// character data that is missing counts as 0 in its term.
int PlayScene_Controller::RevivalRubyCost() const {
  const GlobalManager& global = GlobalManager::GetInst();
  const long long accelRuby = global.GetConstValue_Int("HP_CURE_ACCEL_RUBY");
  const long long oneCure = global.GetConstValue_Int("HP_ONE_CURE_BY_SECOND");
  const long long accelSecond = global.GetConstValue_Int("HP_CURE_ACCEL_SECOND");
  // Without a character in the scene the price is based on the selected one.
  const auto& own = m_pChar != nullptr ? m_pChar->m_pCharacterOwn : PlayerManager::GetInst().m_pSelectCharacter;
  const long long maxHp = own ? CharacterManager::GetInst().GetMaxHp(*own) : 0;
  const long long base = m_pNowStage && m_pNowStage->m_pMapGenerator && m_pNowStage->m_pMapGenerator->m_pData
                             ? m_pNowStage->m_pMapGenerator->m_pData->m_iRevivalRuby
                             : 0;
  // A zero interval in the tables would divide by zero: the cure part is then 0.
  const long long cure = accelSecond != 0 ? accelRuby * ((maxHp * oneCure) / accelSecond + 1) : 0;
  // The sum is kept in 64 bits and limited before the cast, so a huge result becomes the largest
  // int and a negative one becomes 0.
  return static_cast<int>(std::clamp(base + cure, 0LL, 2147483647LL));
}
