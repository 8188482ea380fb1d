// Sections: start, buffs, damage, HP and RP, speed and movement, unit update, stun and
// invincibility, pickups, death, revival, walk-out.
#include "explore/Character.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_ExploreInfoContent.h"
#include "explore/SaturatingCount.h"
#include "explore/StageObjects.h"
#include "explore/StageTiles.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "services/AdManager.h"

namespace {

/// Message kinds of the floating texts.
using MessageType = ShowUpMessageType;
constexpr MessageType kNormal = MessageType::Normal;
constexpr MessageType kAvoid = MessageType::Avoid;
constexpr MessageType kBuff = MessageType::Buff;

/// Plain decimal without trailing zeros: 10 as "10", 2.5 as "2.5".
std::string PlainNumber(float value) {
  // The longest float in "%.6f" form has a sign, 39 digits, a dot and 6 decimals, 47 characters,
  // so 64 bytes hold it without truncation.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(value));
  std::string s = buf;
  // Zeros are stripped only behind a dot: "10.000000" shrinks to "10." and then to "10", while a
  // text without a dot keeps its zeros.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.0000001 prints as "-0.000000" and is cut to "-0"; the sign is
  // dropped here.
  if (s == "-0") s = "0";
  return s;
}

void PlayShot(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

void StopSound(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().Stop(name);
}

/// Seconds of a skeleton animation of the character (0 when the skeleton lacks it).
float AnimationLength(const Character& unit, std::string_view name);

}  // namespace

Character::Character() = default;
Character::~Character() = default;

// --- start -----------------------------------------------------------------------------------

void Character::Start() {
  // The start sequence reads the record before the character's first frame; a record with
  // HP 0 has then begun the death, which the unit's start must not undo.
  const bool isDead = m_eUnitState == UnitState::Dead;
  UnitBase::Start();
  if (isDead) UnitBase::SetUnitState(UnitState::Dead);
  // InitFromRecord would return silently without a record, so the missing record is reported here.
  if (!m_pCharacterOwn) {
    engine::LogHub::LogError("the exploring character has no citizen record");
    return;
  }
  InitFromRecord();
}

void Character::InitFromRecord() {
  // The flag is set only once a record is present, so a call that comes before the record leaves
  // the reading to a later call. After that, repeated calls change nothing, which keeps HP and RP
  // already lost in the run from being reset.
  if (m_isRecordRead || !m_pCharacterOwn) return;
  m_isRecordRead = true;
  const CharacterManager& manager = CharacterManager::GetInst();
  const CharacterManager::CharacterOwn& record = *m_pCharacterOwn;
  m_fMaxRp = static_cast<float>(manager.GetMaxRp(record));
  SetRp(static_cast<float>(record.m_iRp));
  SetMaxHp(static_cast<float>(manager.GetMaxHp(record)));
  SetMoveSpeed(manager.GetMaxSpeed(record));
  m_iItemMaxCnt = manager.GetItemMaxCount(record);
  m_iAvoid = manager.GetAvoid(record);
  SetMood("nomal");
  // Last, as a record with HP 0 starts the death sequence at once.
  SetHp(static_cast<float>(record.m_iHp));
}

void Character::OnDestroy() {
  // The blink's callback holds a plain pointer to this character, so the tween must not outlive
  // it.
  m_pAlphaDGTween.Kill();
  m_pActiveBuffSeq.Kill();
  m_kWalkOut.Kill();
}

// --- damage --------------------------------------------------------------------------------------

void Character::ShowText(const std::string& text, ShowUpMessageType messageType, float r, float g,
                         float b, float orR, float orG, float orB) {
  if (m_pPlayScene == nullptr) return;
  m_pPlayScene->ShowUpStringEffect(GetTransform(), {0.0f, 1.2f}, {0.5f, 0.5f, 1.0f}, {text, messageType},
                                   {r, g, b, 1.0f}, {orR, orG, orB, 1.0f});
}

// The gates run in a fixed order: the damage shield swallows everything, the attack shield stops
// only action damage, then avoidance is rolled if the caller allows it, and only then is HP lost.
// Damage with `isAction` false shows no HP text and causes no stun.
void Character::SufferHp(float damage, bool isAction, bool isAvoid) {
  if (GetBuff(BuffManager::Type::DamageShield, 0, false)) {
    return;
  }
  if (isAction) {
    if (const BuffPtr shield = GetBuff(BuffManager::Type::AttackShield, 0, false)) {
      ShowText(LanguageManager::GetInst().GetText("BATTLE_SHIELD"), kAvoid, 0.0f, 0.835f, 1.0f, 0.035f, 0.122f, 0.678f);
      StartInvincible(2.0f);
      // Only a row of consume type 3 spends a use per blocked hit; with other types the block
      // leaves the buff's count alone.
      if (shield->m_pBuffData->m_iConsumeType == 3) shield->CountBuff(1);
      return;
    }
  }
  const int r = engine::Random::Range(1, 100);
  // With an avoidance of 30, a roll of 30 dodges and a roll of 31 is hit. The roll is drawn even
  // when `isAvoid` is false, so the random sequence advances either way.
  if (m_iAvoid >= r && isAvoid) {
    ShowText(LanguageManager::GetInst().GetText("BATTLE_MISS"), kAvoid, 0.0f, 0.835f, 1.0f, 0.035f, 0.122f, 0.678f);
    StartInvincible(2.0f);
    return;
  }
  SetHp(GetHp() - damage);
  if (isAction) {
    ShowText("HP -" + PlainNumber(damage), kNormal, 0.973f, 0.0f, 0.0f, 0.176f, 0.0f, 0.0f);
    // SetHp above may already have run StartDeath. A stun started after that would replace the
    // Dead state, so only a survivor is stunned.
    if (GetHp() > 0.0f) StartStun(0.3f);
  }
}

// RP absorbs the damage first and HP takes the rest, without dodge, text or stun. With RP at 0 the
// whole damage goes to HP.
void Character::SufferRp(float damage) {
  if (GetBuff(BuffManager::Type::DamageShield, 0, false)) {
    return;
  }
  if (m_fRp > 0.0f) {
    // The overflow is worked out before SetRp changes m_fRp: with 3 RP and 5 damage, HP loses 2,
    // and SetRp(-2) then stores 0.
    if (m_fRp - damage < 0.0f) SufferHp(damage - m_fRp, false, false);
    SetRp(m_fRp - damage);
  } else {
    SufferHp(damage, false, false);
  }
}

// --- HP and RP -------------------------------------------------------------------------------------

void Character::SetHp(float value) {
  UnitBase::SetHp(value);
  if (m_pCharacterOwn) {
    // The record holds whole numbers: 7.9 is stored as 7, but anything between 0 and 1 is stored
    // as 1, so that a living character is not recorded with HP 0.
    m_pCharacterOwn->m_iHp = (m_fHp > 0.0f && m_fHp < 1.0f) ? 1 : static_cast<std::int32_t>(m_fHp);
  }
  if (m_pPlayScene != nullptr) m_pPlayScene->SetHpBar();
  ConditionBuffCheck(BuffManager::Type::HpLessAddBuff);
  // m_fHp is read again after the conditional grants, so a change they make to it counts. The
  // state test keeps StartDeath, which sets Dead itself, from running a second time when HP is set
  // to 0 again.
  if (m_fHp <= 0.0f && m_eUnitState != UnitState::Dead) {
    StartDeath();
  }
}

void Character::SetRp(float value) {
  // Only the lower end is limited here; a value above m_fMaxRp is stored as given.
  m_fRp = value > 0.0f ? value : 0.0f;
  if (m_pPlayScene != nullptr) m_pPlayScene->SetShieldBar();
  ConditionBuffCheck(BuffManager::Type::RpLessAddBuff);
}

// --- speed and movement ------------------------------------------------------------------------------

void Character::SetNowSpeed(float speed) {
  UnitBase::SetNowSpeed(speed);
  if (!SoundManager::HasInstance()) return;
  SoundManager& sound = SoundManager::Instance();
  if (speed != 0.0f) {
    auto& source = sound.GetSource(1);
    const bool playing = source.isPlaying() && source.clip && source.clip->name == "dh_footstep";
    // Speed may be set repeatedly while walking, so the footstep starts only when source 1 is not
    // already playing it; otherwise each call would restart the sound.
    if (!playing) sound.Play("dh_footstep", 1, true);
  } else {
    sound.Stop("dh_footstep");
  }
}

float Character::GetNowSpeed() {
  const float s = m_fNowSpeed;
  const BuffPtr up = GetBuff(BuffManager::Type::SpeedUp, 0, false);
  const BuffPtr down = GetBuff(BuffManager::Type::SpeedDown, 0, false);
  const float upValue = up ? up->m_fValue : 0.0f;
  const float downValue = down ? down->m_fValue : 0.0f;
  // Both percentages are taken from the unbuffed speed, so they add up instead of compounding: 200
  // with 50 up and 20 down gives 200 + 100 - 40 = 260.
  return s + s * upValue / 100.0f - s * downValue / 100.0f;
}

// The tile's push is added to the steering and does not depend on the unit's speed, so it acts
// even when `dir` is zero. The tile state is the one UnitUpdate read last.
void Character::Move(engine::Vector2 dir) {
  engine::Vector2 force{};
  switch (m_eTileState) {
    case TileState::AddForceDown: force = {0.0f, -1.0f}; break;
    case TileState::AddForceUp: force = {0.0f, 1.0f}; break;
    case TileState::AddForceRight: force = {1.0f, 0.0f}; break;
    case TileState::AddForceLeft: force = {-1.0f, 0.0f}; break;
    default: break;
  }
  const float speed = GetNowSpeed();
  const float step = engine::Time::FixedDeltaTime();
  // With `dir` (1, 0), speed 200, an upward tile and a step of 0.02, the velocity is (4, 2).
  SetBodyVelocity({(dir.x * speed + force.x * 100.0f) * step, (dir.y * speed + force.y * 100.0f) * step});
  m_vMoveDir = dir;
  HeadTilt();
}

// Turns the unit angle in degrees into a head tilt kept within -20 to 10, measured from the side
// the character faces. Facing right, 15 gives -15, 90 gives -20 and 355 gives 5; facing left, 170
// gives -10, 185 gives 5 and 270 gives 10.
void Character::HeadTilt() {
  const float a = m_fUnitAngle;
  float tilt = 0.0f;
  if (m_eNowDirection == Direction::Right) {
    if (a < 20.0f) tilt = -a;
    else if (a < 180.0f) tilt = -20.0f;
    else if (a <= 350.0f) tilt = 10.0f;
    else tilt = 360.0f - a;
  } else {
    if (a <= 160.0f) tilt = -20.0f;
    else if (a < 190.0f) tilt = a - 180.0f;
    else tilt = 10.0f;
  }
  m_fHeadTilt = tilt;
}

// --- unit update -----------------------------------------------------------------------------------------

void Character::UnitUpdate() {
  UnitBase::UnitUpdate();
  switch (m_eUnitState) {
    case UnitState::Normal: SetSkeletonAnimation(GetNowSpeed() != 0.0f ? "run" : "idle"); break;
    case UnitState::Stun: SetSkeletonAnimation("stun"); break;
    case UnitState::Dig: SetSkeletonAnimation(GetNowSpeed() != 0.0f ? "run" : "pickup"); break;
    case UnitState::Dead: SetSkeletonAnimation("dead"); break;
    // Etc leaves the animation alone, so the "revival" and walk-out "run" animations set elsewhere
    // are not replaced on the next update.
    case UnitState::Etc: break;
  }
  // Reset on each update before the tile is looked up, so a push ends as soon as the character
  // leaves its tile, or when there is no stage or map to ask.
  m_eTileState = TileState::Normal;
  if (m_pPlayScene == nullptr) return;
  PlayScene_Controller::Stage* stage = m_pPlayScene->GetNowStage();
  const engine::tilemap::TileMapGroup* tiles =
      (stage != nullptr && stage->m_pMapGenerator) ? stage->m_pMapGenerator->m_pMap.Get() : nullptr;
  if (tiles == nullptr) return;
  bool hasTile = false;
  const int type = StageTileType(*tiles, GetTransform().GetPosition(), hasTile);
  if (!hasTile) return;
  // Tile types are not TileState values: type 1 is Safe, which is 2 in the enum, and type 2 is
  // AddForceDown, which is 3. A cast would give the wrong state.
  switch (type) {
    case 1: m_eTileState = TileState::Safe; break;
    case 2: m_eTileState = TileState::AddForceDown; break;
    case 3: m_eTileState = TileState::AddForceUp; break;
    case 4: m_eTileState = TileState::AddForceRight; break;
    case 5: m_eTileState = TileState::AddForceLeft; break;
    default: break;
  }
  // The magnet's pull on items joins here with the pickups.
}

void Character::SetUnitState(UnitState state) {
  UnitBase::SetUnitState(state);
  SetSkeletonAlpha(1.0f);
  // The damage shield's tint wins over the state colours, so a stun under the shield shows neither
  // its red nor its lower alpha.
  if (m_isDamageShield) {
    SetSkeletonColor(0.713f, 0.956f, 1.0f);
    return;
  }
  switch (state) {
    case UnitState::Normal:
    case UnitState::Dead:
    case UnitState::Etc: SetSkeletonColor(1.0f, 1.0f, 1.0f); break;
    case UnitState::Stun:
      SetSkeletonColor(1.0f, 0.2f, 0.0f);
      SetSkeletonAlpha(0.8f);
      break;
    // Dig keeps whatever colour the previous state left.
    case UnitState::Dig: break;
  }
}

// --- stun and invincibility ------------------------------------------------------------------------------

void Character::SetMood(const std::string& mood) { m_strMood = mood; }

engine::Coroutine Character::StunRoutine(float time) {
  SetMood("angry");
  SetUnitState(UnitState::Stun);
  co_await engine::Seconds(time);
  SetMood("nomal");
  // This also ends the stun: InvincibleRoutine is what puts the unit back to Normal. A hit's
  // StartStun(0.3f) thus gives 0.3 seconds of stun, then 1 second of invincibility.
  StartInvincible(1.0f);
}

void Character::StartStun(float time) {
  PlayShot("dh_damage");
  // A new stun replaces the running one, so its time starts afresh instead of adding up, and the
  // old routine cannot end the new stun early.
  StopCoroutine(m_cStunCoroutine);
  m_cStunCoroutine = StartCoroutine(StunRoutine(time));
}

engine::Coroutine Character::InvincibleRoutine(float time) {
  // Must come before the blink starts, as SetUnitState resets the skeleton's alpha to 1.
  SetUnitState(UnitState::Normal);
  m_isInvincible = true;
  StartLoopTweenAlpha(0.1f, 0.2f);
  co_await engine::Seconds(time);
  m_isInvincible = false;
  EndLoopTweenAlpha();
}

void Character::StartInvincible(float time) {
  // A routine stopped midway leaves the flag and the blink on; the new routine takes both over and
  // clears them after its own time.
  StopCoroutine(m_cInvincibleCoroutine);
  m_cInvincibleCoroutine = StartCoroutine(InvincibleRoutine(time));
}

void Character::StartLoopTweenAlpha(float value, float delay) {
  if (m_pAlphaDGTween.IsActive()) {
    m_pAlphaDGTween.Kill();
    SetSkeletonAlpha(1.0f);
  }
  // The tween targets this character (and OnDestroy kills it), so it never runs after it;
  // a plain pointer fits in the callback's own storage, and a blink makes nothing on the heap.
  m_pAlphaDGTween = engine::tween::Float(1.0f, value, delay, [this](float a) { SetSkeletonAlpha(a); })
                        .SetEase(engine::tween::Ease::OutQuad)
                        .SetLoops(-1, engine::tween::LoopType::Yoyo)
                        .SetTarget(*this);
}

void Character::EndLoopTweenAlpha() {
  SetSkeletonAlpha(1.0f);
  m_pAlphaDGTween.Kill();
}

// --- pickups ---------------------------------------------------------------------------------------------------

void Character::GetItem(int itemId, int count) {
  PlayShot("dh_getitem");
  if (m_pPlayScene == nullptr) return;
  // A reference into the scene's item list, so the sum is written straight back. The carry limit
  // m_iItemMaxCnt is not applied here.
  int& held = m_pPlayScene->GetItemList()[itemId];
  held = SaturatingAdd(held, count);
  m_pPlayScene->SetItemCntLabel();
  m_pPlayScene->UpdateExploreInfo("+ " + LanguageManager::GetInst().GetText("ITEM_" + std::to_string(itemId)),
                                  PlayScene_ExploreInfoContent::Type::Item, itemId);
}

void Character::GetGold(int gold) {
  PlayShot("dh_getitem");
  if (m_pPlayScene == nullptr) return;
  m_pPlayScene->GetGold(gold);
  m_pPlayScene->UpdateExploreInfo("+ " + std::to_string(gold), PlayScene_ExploreInfoContent::Type::Gold, 0);
}

void Character::GetRuby(int ruby) {
  PlayShot("dh_getitem");
  if (m_pPlayScene == nullptr) return;
  m_pPlayScene->GetRuby(ruby);
  m_pPlayScene->UpdateExploreInfo("+ " + std::to_string(ruby), PlayScene_ExploreInfoContent::Type::Ruby, 0);
}

void Character::GetCitizen(std::shared_ptr<CharacterManager::CharacterOwn> character) {
  PlayShot("dh_getitem");
  if (m_pPlayScene != nullptr && character) m_pPlayScene->GetCharacterList().push_back(std::move(character));
}

void Character::GetBuffPack(int buffPackId) {
  PlayShot("dh_getitem");
  // Sound and text come before the pack is looked up, so they appear even for an id that has no
  // pack data.
  ShowText(LanguageManager::GetInst().GetText("BUFF_PACK_" + std::to_string(buffPackId)), kBuff, 0.075f, 0.957f, 0.0f,
           0.137f, 0.251f, 0.059f);
  const auto pack = BuffManager::GetInst().GetBuffPackData(buffPackId);
  if (!pack) return;
  for (const std::int32_t id : pack->m_aBuffIds) {
    // A change value of 0 makes a new buff use the row's own value.
    AddBuff(BuffManager::GetInst().GetBuffData(id), 0.0f);
  }
}

// --- death --------------------------------------------------------------------------------------------------------

void Character::SetCollidersOn(bool on) {
  m_isCollidersOn = on;
  SetBodyCollidersEnabled(*this, on);
}

// Reached from SetHp when HP runs out. The part up to the scene test needs no scene; the rest
// halts the stage, lets go of what the character was doing and schedules the game over.
void Character::StartDeath() {
  // A stun, invincibility or revival still waiting would otherwise resume later and take the unit
  // out of Dead or restart play.
  StopAllCoroutines();
  m_cStunCoroutine = {};
  m_cInvincibleCoroutine = {};
  // A walk-out that reached its end would set the state to Normal and call GameOver on its own.
  m_kWalkOut.Kill();
  SetSkeletonAnimationLoop(false);
  SetMood("sad");
  SetUnitState(UnitState::Dead);
  StopSound("dh_snd_heartbeat");
  PlayShot("dh_die");
  if (m_pPlayScene == nullptr) return;
  if (PlayScene_Controller::Stage* stage = m_pPlayScene->GetNowStage()) {
    for (const auto& monster : stage->m_pMonsters) {
      if (Monster* m = monster.Get()) m->SetMonsterState(Monster::MonsterState::StandBy);
    }
  }
  m_pPlayScene->SetStart(false);
  if (JoyStick* stick = m_pPlayScene->m_pJoyStick.Get()) {
    stick->GetGameObject().SetActive(false);
    stick->Release();
  }
  SetCollidersOn(false);
  // The box and the rescue are told to stop while the references still point to them; the
  // references are dropped just after.
  if (BoxObj* box = m_pNowGetBox.Get()) box->CloseBox();
  if (CharacterObj* rescue = m_pNowRescueCharacter.Get()) rescue->RescueOut();
  m_pNowGetBox.Reset();
  m_pNowRescueCharacter.Reset();
  // The speed goes to 0 before Move, so the steering part of the velocity becomes zero whatever
  // the last direction was; it also stops the footstep sound.
  SetNowSpeed(0.0f);
  Move(m_vMoveDir);
  const int r = engine::Random::Range(1, 100);
  // The ad revival is offered only when the roll is within the configured rate and an ad is ready;
  // a rate of 30 accepts rolls up to 30.
  m_pPlayScene->m_isAdRevival =
      r <= GlobalManager::GetInst().GetConstValue_Int("AD_REVIVAL_RATE") && AdManager::Instance().IsReady();
  // The game over waits for the death animation plus one second, or just one second when the
  // skeleton lacks "dead".
  m_pPlayScene->GameOver(AnimationLength(*this, "dead") + 1.0f);
}

// --- revival -------------------------------------------------------------------------------------------------------

engine::Coroutine Character::RevivalRoutine(float hp, float rp) {
  // Leaving Dead first stops UnitUpdate from putting the "dead" animation back over "revival". It
  // also means that SetHp below would start a new death if `hp` were 0 or less, so callers must
  // pass a positive value.
  SetUnitState(UnitState::Etc);
  SetSkeletonAnimationLoop(false);
  SetHp(hp);
  SetRp(rp);
  SetCollidersOn(true);
  SetMood("nomal");
  SetSkeletonAnimation("revival");
  co_await engine::Seconds(AnimationLength(*this, "revival"));
  // A named id of 0 means there are no named buffs to give back.
  if (m_pCharacterOwn && m_pCharacterOwn->m_iNamedId != 0) {
    for (const auto& named : CharacterManager::GetInst().m_lCitizenNamedDataList) {
      if (!named || named->m_iId != m_pCharacterOwn->m_iNamedId) continue;
      for (const std::int32_t id : named->m_aBuffIds) {
        const auto row = BuffManager::GetInst().GetBuffData(id);
        // Only rows marked for it return, and only when no buff of that kind is running, so a buff
        // that outlasted the death is not merged with a second copy.
        if (row && row->m_isRevivalReAdd && !IsExistBuff(row->m_eType)) AddBuff(row, 0.0f);
      }
      break;
    }
  }
  // Play resumes last, after the animation and the returned buffs.
  if (m_pPlayScene != nullptr) m_pPlayScene->RevivalStart();
}

void Character::StartRevival(float hp, float rp) {
  PlayShot("dh_snd_rebirth");
  // The handle is not kept; a death during the revival still ends the routine through
  // StopAllCoroutines.
  StartCoroutine(RevivalRoutine(hp, rp));
}

// --- walk-out --------------------------------------------------------------------------------------------------------

void Character::MoveEnd(bool isEnd) {
  if (m_pPlayScene == nullptr || m_pPlayScene->GetNowStage() == nullptr) return;
  // The scene's fixed update stays off while the tween moves the character, and the completion
  // callback turns it on again.
  m_pPlayScene->m_isFixedUpdate = false;
  float x = 0.0f;
  float y = 0.0f;
  if (isEnd) m_pPlayScene->GetNowStage()->GetEndPos(x, y);
  else m_pPlayScene->GetNowStage()->GetStartPos(x, y);
  // The depth follows the height: y 5 gives z 0.5.
  const engine::Vector3 target{x, y, 0.1f * y};
  const engine::Vector3 from = GetTransform().GetPosition();
  // The facing is set by hand, since the tween moves the object without going through Move.
  m_kSkeletonLook.flipX = from.x < target.x;
  SetUnitState(UnitState::Etc);
  SetSkeletonAnimation("run");
  // Clears the velocity left by the last Move, so that the body does not drift while the tween
  // sets its position.
  SetBodyVelocity({0.0f, 0.0f});
  const float dx = target.x - from.x;
  const float dy = target.y - from.y;
  const float distance = std::sqrt(dx * dx + dy * dy);
  // The callback holds a reference that can be tested for null, so it does nothing if the
  // character is gone by then.
  engine::Ref<Character> self(this);
  // Half a second per unit of distance keeps the pace the same for any length: an offset of (3, 4)
  // is 5 units and takes 2.5 seconds.
  m_kWalkOut = engine::tween::Move(GetGameObject(), target, distance * 0.5f)
                   .SetEase(engine::tween::Ease::Linear)
                   .OnComplete([self] {
                     Character* c = self.Get();
                     if (c == nullptr) return;
                     c->SetNowSpeed(0.0f);
                     c->SetUnitState(UnitState::Normal);
                     if (c->m_pPlayScene != nullptr) {
                       c->m_pPlayScene->m_isFixedUpdate = true;
                       c->m_pPlayScene->GameOver(0.5f);
                     }
                   });
}

namespace {
float AnimationLength(const Character& unit, std::string_view name) { return SkeletonAnimationLength(unit, name); }
}  // namespace
