// Sections: authored behaviours of the sample monsters, helpers, start, state and stand-by
// move, unit update and behaviour step, detection, movement and the jump, firing, contacts
// and bounces, damage, death and rewards, stage clear, timed routines.
#include "explore/Monster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/MapManager.h"
#include "data/MissileManager.h"
#include "data/StageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "explore/Character.h"
#include "explore/MonsterStage.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageLayers.h"
#include "frame/ResourcesManager.h"
#include "frame/TextMeshOutLine.h"
#include "model/CharacterManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"

// --- authored behaviours of the sample monsters ---------------------------------------------------

const Monster::Behaviour& Monster::AuthoredBehaviour(std::string_view resName) {
  using M = StandByMove;
  using D = DetectionAfterMove;
  using A = Action;
  // Pairs a resource name with its behaviour. The names are views of string literals, which live
  // as long as the table.
  struct Entry {
    std::string_view name;
    Behaviour behaviour;
  };
  // Fields: stand-by move and action, detection flag and range, after-detection move and
  // action, give-up range, attack damage, shot delay, missile speed, collision action,
  // trail flag and time.
  static const Entry kEntries[] = {
      {"crawler", {M::FreeMove, A::None, true, 6.0f, D::Trace, A::None, 10.0f, 0, 2.0f, 0.0f, CollisionAction::None, false, 1.0f}},
      {"spitter", {M::Stop, A::None, true, 8.0f, D::Stop, A::TargetFire, 12.0f, 4, 2.5f, 5.0f, CollisionAction::None, false, 1.0f}},
      {"brute", {M::StraightMove, A::None, true, 6.0f, D::Rush, A::None, 12.0f, 0, 2.0f, 0.0f, CollisionAction::None, true, 0.5f}},
      {"hound", {M::DiagonalMove, A::None, true, 7.0f, D::Jump, A::None, 12.0f, 0, 2.0f, 0.0f, CollisionAction::None, false, 1.0f}},
      {"hive_queen", {M::Stop, A::RandomFire, true, 10.0f, D::KeepStandByMove, A::TargetFire, 16.0f, 10, 3.0f, 6.0f, CollisionAction::None, true, 1.0f}},
      {"rat_swarm", {M::FreeMove, A::None, true, 4.0f, D::Trace, A::None, 8.0f, 0, 2.0f, 0.0f, CollisionAction::Suicide, false, 1.0f}},
      {"stalker", {M::FreeMove, A::None, true, 8.0f, D::Dig, A::TargetFire, 12.0f, 6, 2.0f, 6.0f, CollisionAction::None, false, 1.0f}},
  };
  // Static because the function returns a reference, which must outlive the call. An unlisted name
  // shares this one object.
  static const Behaviour kDefault{};
  // Exact, case-sensitive match in table order, so the first of two equal names would win.
  for (const Entry& e : kEntries) {
    if (e.name == resName) return e.behaviour;
  }
  return kDefault;
}

// Copies the values only. Speed and direction follow a new stand-by move once
// SetMonsterState(StandBy) runs, so call this before Start or set the state again. A new attack
// delay counts from the next step, because MonsterStateUpdate caps the timer with it.
void Monster::SetBehaviour(const Behaviour& b) {
  m_eStandByMove = b.standByMove;
  m_eStandByAction = b.standByAction;
  m_isDetection = b.isDetection;
  m_fDetectionRange = b.detectionRange;
  m_eDetectionAfterMove = b.detectionAfterMove;
  m_eDetectionAfterAction = b.detectionAfterAction;
  m_fDetectionkStopRange = b.detectionStopRange;
  m_iAttackDamage = b.attackDamage;
  m_fAttackDelay = b.attackDelay;
  m_fMissileSpeed = b.missileSpeed;
  m_eCollisionAction = b.collisionAction;
  m_isPollutionMove = b.isPollutionMove;
  m_fPollutionTime = b.pollutionTime;
}

// Works on a copy, so the grid in the caller's table row stays as it is. The first row whose
// column 0 is 0 loses `minus` from its column 1: {0, 50}, {1, 30} with minus 20 becomes {0, 30},
// {1, 30}, which makes a count of zero weigh less against the others.
IntGrid LuckCutZeroCountRow(const IntGrid& cntRate, int minus) {
  IntGrid out = cntRate;
  // Without a second column there is nothing to cut, and At(r, 1) below would be out of range.
  if (out.Columns() < 2) return out;
  for (int r = 0; r < out.Rows(); ++r) {
    if (out.At(r, 0) != 0) continue;
    // Computed in 64 bits so the subtraction can't overflow, then clamped: 10 - 25 gives 0, and a
    // negative `minus` can't push the result past INT32_MAX.
    const long long w = static_cast<long long>(out.At(r, 1)) - minus;
    out.At(r, 1) = w < 0 ? 0 : static_cast<int32_t>(std::min<long long>(w, INT32_MAX));
    // Later rows with a zero count keep their value.
    break;
  }
  return out;
}

// --- helpers -----------------------------------------------------------------------------------------

namespace {

// Pi / 180, as std::cos and std::sin take radians.
constexpr float kDegToRad = 0.017453292f;

// Turns counter-clockwise with y pointing up and keeps the length: (1, 0) by 90 degrees gives (0,
// 1).
engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * kDegToRad;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Drops z, so depth doesn't enter into the distances and directions worked out from the result.
engine::Vector2 Plane(const engine::Transform& t) {
  const engine::Vector3 p = t.GetPosition();
  return {p.x, p.y};
}

/// The offset of the capsule on the child "TargetCollider" of `object`, (0, 0) without one.
engine::Vector2 TargetOffset(const engine::GameObject& object) {
  if (const engine::GameObject* target = object.FindChild("TargetCollider")) {
    if (const auto* capsule = target->GetComponent<engine::physics::CapsuleCollider2D>()) return capsule->GetOffset();
  }
  return {};
}

/// Seconds of an animation of the unit's skeleton on its child "SkeletonAnim"; 0 without it.
float AnimationLength(const UnitBase& unit, std::string_view name) {
  if (const engine::GameObject* art = unit.GetGameObject().FindChild("SkeletonAnim")) {
    if (const auto* skeleton = art->GetComponent<engine::anim::SkeletonAnimation>()) {
      return skeleton->GetAnimationDuration(name);
    }
  }
  // Reached when the child or its skeleton component is missing.
  return SkeletonAnimationLength(unit, name);
}

/// A red outlined label "name" under `parent`: a copy of the scene's text template when it
/// has one, else a plain label.
engine::GameObject& MakeLabel(const PlayScene_Controller* scene, engine::GameObject& parent, const char* name,
                              const char* text, engine::Vector3 localPos, engine::Vector3 scale) {
  engine::GameObject* obj = nullptr;
  if (scene != nullptr && scene->m_pTextMesh) {
    obj = &scene->m_pTextMesh->Instantiate();
    obj->SetParent(&parent, false);
    obj->SetName(name);
  } else {
    obj = &engine::GameObject::Create(name, &parent);
  }
  // A copied template brings its own layers, so the copy and its direct children are moved to the
  // parent's layer.
  obj->SetLayer(parent.GetLayer());
  for (engine::GameObject* child : obj->GetChildren()) child->SetLayer(parent.GetLayer());
  obj->GetTransform().SetLocalPosition(localPos);
  obj->GetTransform().SetLocalScale(scale);
  // The template may lack the label or the outline, and a plain object has neither. Adding what is
  // missing lets both branches share the rest of the setup.
  auto* label = obj->GetComponent<engine::ui::Label>();
  if (label == nullptr) label = &obj->AddComponent<engine::ui::Label>();
  label->SetText(text);
  auto* outline = obj->GetComponent<TextMeshOutLine>();
  if (outline == nullptr) outline = &obj->AddComponent<TextMeshOutLine>();
  outline->Init();
  outline->SetTextColor({1.0f, 0.0f, 0.0f, 1.0f});
  return *obj;
}

}  // namespace

// --- start -------------------------------------------------------------------------------------------

Monster::Monster() = default;
Monster::~Monster() = default;

// Finds the child objects, then the table row, then derives HP, speed, state and labels from that
// row. A monster without a usable row leaves early, so its boss label and detect mark aren't made;
// the helpers that use the mark test its reference first.
void Monster::Start() {
  UnitBase::Start();
  // UnitUpdate and Move do nothing until this is set.
  m_isStarted = true;
  // Room for the walls of a long sight line, taken once: the sight checks of later frames
  // do not grow the list.
  m_lRayHits.reserve(16);
  m_fPollutionTimer = 0.0f;
  engine::GameObject& self = GetGameObject();
  if (engine::GameObject* bar = self.FindChild("ProgressBar")) {
    m_pHpBarObject = bar;
    m_pHpProgress = bar->GetComponent<engine::ui::ProgressBar>();
  }
  // A collider assigned before Start is kept.
  if (!m_pTargetCollider) {
    if (engine::GameObject* target = self.FindChild("TargetCollider")) {
      m_pTargetCollider = target->GetComponent<engine::physics::CapsuleCollider2D>();
    }
  }
  m_pMonsterData = MonsterManager::GetInst().GetMonsterData(m_iMonsterId);
  if (!m_pMonsterData || m_pMonsterData->m_iHp <= 0) {
    // A monster the table lacks (or one without HP) takes no part in the stage: it is
    // set aside as dead, without rewards, and does not hold the stage's clear back.
    engine::LogHub::LogError("table error: monster " + std::to_string(m_iMonsterId) + " has no usable monster row");
    // Sets the field directly instead of going through SetHp, whose path to MonsterDead would hand
    // out rewards and run the stage clear check.
    m_eUnitState = UnitState::Dead;
    SetBodyCollidersEnabled(*this, false);
    self.SetActive(false);
    return;
  }
  // The maximum comes first because the next line reads it back. The check above guarantees a
  // positive value, so SetHp doesn't trigger MonsterDead here.
  SetMaxHp(static_cast<float>(m_pMonsterData->m_iHp));
  SetHp(GetMaxHp());
  // Must precede SetMonsterState, which copies the move speed into the current speed for the
  // walking stand-by moves.
  SetMoveSpeed(m_pMonsterData->m_iSpeed);
  SetMonsterState(MonsterState::StandBy);
  SetHpBar();
  ShowHpBar(false);
  if (m_isBoss) {
    m_fBossTimer = 0.0f;
    // The first volley comes after a random 2 to 5 seconds, and MonsterStateUpdate draws a new
    // wait after each one.
    m_fBossAttackTime = engine::Random::Range(2.0f, 5.0f);
    m_pBossLabel = MakeLabel(m_pPlayScene, self, "Boss", "Boss", {0.0f, 0.0f, -1.0f}, {0.85f, 0.85f, 1.0f});
  }
  // The mark mirrors the x of the child's position: a child at (0.5, 1.2) puts it at (-0.5, 1.2).
  // Without the child it sits at the monster's origin.
  engine::Vector3 grid{};
  if (engine::GameObject* g = self.FindChild("DebuffGird")) grid = g->GetTransform().GetLocalPosition();
  engine::GameObject& mark = MakeLabel(m_pPlayScene, self, "DetectIcon", "!", {-grid.x, grid.y, -5.0f}, {0.75f, 0.75f, 1.0f});
  // Stays hidden until MonsterStateUpdate finds the monster in the Detect state.
  mark.SetActive(false);
  m_pTargetDetect = mark;
}

// --- state and stand-by move -------------------------------------------------------------------------

void Monster::SetMonsterState(MonsterState state) {
  m_eMonsterState = state;
  // Entering Detect only stores the state; DetectionRangeCheck then calls StartDetectAfterMove for
  // the speed and direction. A dead monster stops here too, so it doesn't get a walking speed
  // again.
  if (state != MonsterState::StandBy || IsDead()) return;
  // Each return to stand-by draws a fresh direction for the walking moves, while Stop leaves the
  // old direction and only zeroes the speed.
  switch (m_eStandByMove) {
    case StandByMove::Stop: SetNowSpeed(0.0f); break;
    case StandByMove::FreeMove:
      SetNowSpeed(GetMoveSpeed());
      SetMoveDir(GetRandomMoveDir());
      break;
    case StandByMove::StraightMove:
      SetNowSpeed(GetMoveSpeed());
      SetMoveDir(GetRandomStraightDir());
      break;
    case StandByMove::DiagonalMove:
      SetNowSpeed(GetMoveSpeed());
      SetMoveDir(GetRandomDiagonalDir());
      break;
  }
}

// A unit vector turned from straight up by a whole number of degrees.
engine::Vector2 Monster::GetRandomMoveDir() {
  const int degrees = engine::Random::Range(0, 361);
  return Rotate({0.0f, 1.0f}, static_cast<float>(degrees));
}

engine::Vector2 Monster::GetRandomStraightDir() {
  static constexpr engine::Vector2 kDirs[] = {{1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}};
  // The integer range must exclude its upper bound, as the table has entries 0 to 3.
  return kDirs[engine::Random::Range(0, 4)];
}

engine::Vector2 Monster::GetRandomDiagonalDir() {
  static constexpr float kAngles[] = {45.0f, 140.0f, 225.0f, 315.0f};
  return Rotate({1.0f, 0.0f}, kAngles[engine::Random::Range(0, 4)]);
}

// The bar takes a fraction: 30 of 120 HP gives 0.25. A maximum of zero gives 0 instead of a
// division by zero.
void Monster::SetHpBar() {
  if (engine::ui::ProgressBar* bar = m_pHpProgress.Get()) {
    bar->SetValue(GetMaxHp() > 0.0f ? GetHp() / GetMaxHp() : 0.0f);
  }
}

// Each hit restarts the timer, so the bar stays until the show time has passed since the last one.
// The dead check matters for the killing blow: SufferHp calls this after MonsterDead has already
// hidden the bar.
void Monster::ShowStartHpBar() {
  if (IsDead()) return;
  ShowHpBar(true);
  m_fHpProgressShowTimer = 0.0f;
}

void Monster::ShowHpBar(bool shown) {
  if (engine::GameObject* bar = m_pHpBarObject.Get()) bar->SetActive(shown);
}

bool Monster::IsHpBarShown() const {
  const engine::GameObject* bar = m_pHpBarObject.Get();
  return bar != nullptr && bar->IsActiveSelf();
}

// Called on every behaviour step, so it switches the object only when the wanted state differs.
void Monster::ShowDetectMark(bool shown) {
  if (engine::GameObject* mark = m_pTargetDetect.Get()) {
    if (mark->IsActiveSelf() != shown) mark->SetActive(shown);
  }
}

bool Monster::IsDetectMarkShown() const {
  const engine::GameObject* mark = m_pTargetDetect.Get();
  return mark != nullptr && mark->IsActiveSelf();
}

// --- unit update and behaviour step --------------------------------------------------------------------

void Monster::UnitUpdate() {
  if (!m_isStarted) return;
  UnitBase::UnitUpdate();
  // The Etc state falls to the default branch, so the jump and attack animations set by StartJump
  // and Move aren't replaced by run or idle.
  switch (GetUnitState()) {
    case UnitState::Dead: SetSkeletonAnimation("dead"); break;
    case UnitState::Normal: SetSkeletonAnimation(GetNowSpeed() != 0.0f ? "run" : "idle"); break;
    default: break;
  }
  // The timers here count fixed steps, so they measure seconds only if this runs once per physics
  // step.
  const float step = engine::Time::FixedDeltaTime();
  if (!IsDead()) {
    if (m_isPollutionMove) {
      m_fPollutionTimer += step;
      // The timer restarts from zero and drops any excess. The brute, with a time of 0.5, leaves a
      // splatter about every half second, even while standing.
      if (m_fPollutionTimer >= m_fPollutionTime) {
        PollutionMove();
        m_fPollutionTimer = 0.0f;
      }
    }
    MonsterStateUpdate();
  }
  // Runs outside the dead check, and a hidden bar doesn't advance its timer.
  if (IsHpBarShown()) {
    m_fHpProgressShowTimer += step;
    if (m_fHpProgressShowTimer > m_fHpProgressShowTime) ShowHpBar(false);
  }
}

// Leaves a splatter at the monster's position under the current stage's map, carrying the row's
// pollution damage. Without a scene, row, stage or map it does nothing, and UnitUpdate still
// restarts the timer.
void Monster::PollutionMove() {
  if (m_pPlayScene == nullptr || !m_pMonsterData) return;
  PlayScene_Controller::Stage* stage = m_pPlayScene->GetNowStage();
  if (stage == nullptr) return;
  engine::GameObject* map = stage->m_pMap.Get();
  if (map == nullptr) return;
  MonsterStage::LeaveSplatter(m_pSplatterData, GetTransform().GetPosition(), *map, m_pMonsterData->m_iPollutionDamage);
}

// Runs the boss volley, advances the attack timer, then picks the action for the current state.
// The state is read once, so a change made by a range check shows in the mark and the action from
// the next step on.
void Monster::MonsterStateUpdate() {
  const float step = engine::Time::FixedDeltaTime();
  if (m_isBoss) {
    m_fBossTimer += step;
    if (m_fBossTimer >= m_fBossAttackTime) {
      // Nine shots 40 degrees apart (0, 40, ... 320) close the full circle. The volley has its own
      // timer and doesn't use up the attack timer.
      for (int k = 0; k < 9; ++k) MissileFire(3, Rotate({1.0f, 0.0f}, 40.0f * static_cast<float>(k)));
      m_fBossTimer = 0.0f;
      m_fBossAttackTime = engine::Random::Range(2.0f, 5.0f);
    }
  }
  // Capped at the delay, so a waiting shot stays ready. A spitter that has stood for its 2.5
  // seconds can fire on the first step after it detects the character.
  m_fAttackTimer = std::min(m_fAttackTimer + step, m_fAttackDelay);
  Action action = Action::None;
  if (m_eMonsterState == MonsterState::Detect) {
    ShowDetectMark(true);
    // These moves end when the character gets far enough away. A rush ends in CollisionCheck
    // instead, and a jump through StandbyDelay.
    if (m_eDetectionAfterMove == DetectionAfterMove::KeepStandByMove || m_eDetectionAfterMove == DetectionAfterMove::Trace ||
        m_eDetectionAfterMove == DetectionAfterMove::Stop) {
      DetectionStopRangeCheck();
    }
    action = m_eDetectionAfterAction;
  } else {
    ShowDetectMark(false);
    if (m_isDetection) DetectionRangeCheck();
    action = m_eStandByAction;
  }
  // Only the action waits for the scene to start; the attack timer above fills before that.
  if (m_pPlayScene != nullptr && m_pPlayScene->IsStart()) ActionCheck(action);
}

// Turns an action into a direction and fires the row's long-range missile. An early return leaves
// the timer full, so the shot stays ready for the next step.
void Monster::ActionCheck(Action action) {
  if (m_fAttackTimer < m_fAttackDelay || action == Action::None || !m_pMonsterData) return;
  engine::Vector2 dir{};
  switch (action) {
    case Action::TargetFire: {
      // The same point MissileFire launches from, so the line of flight runs through the target
      // point.
      const engine::Vector2 from = PlanePos() + TargetOffset(GetGameObject());
      dir = SafeNormalized(TargetPoint() - from);
      break;
    }
    case Action::RandomFire: dir = GetRandomMoveDir(); break;
    case Action::LeftFire: dir = {-1.0f, 0.0f}; break;
    case Action::RightFire: dir = {1.0f, 0.0f}; break;
    case Action::BottomFire: dir = {0.0f, -1.0f}; break;
    case Action::TopFire: dir = {0.0f, 1.0f}; break;
    case Action::None: return;
  }
  MissileFire(m_pMonsterData->m_iLongAttackMissileId, dir);
  m_fAttackTimer = 0.0f;
}

// --- detection -------------------------------------------------------------------------------------------

Character* Monster::TheCharacter() const { return m_pPlayScene != nullptr ? m_pPlayScene->m_pChar : nullptr; }

engine::Vector2 Monster::PlanePos() const { return Plane(GetTransform()); }

// Aims at the character's capsule offset rather than at its origin. Without a character it falls
// back to the monster's own position.
engine::Vector2 Monster::TargetPoint() const {
  const Character* c = TheCharacter();
  if (c == nullptr) return PlanePos();
  return Plane(c->GetTransform()) + TargetOffset(c->GetGameObject());
}

// Switches stand-by to Detect when the character is near and in sight, and only once the scene has
// started.
void Monster::DetectionRangeCheck() {
  if (m_pPlayScene == nullptr || !m_pPlayScene->IsStart()) return;
  const Character* c = TheCharacter();
  if (c == nullptr) return;
  const float d = Magnitude(Plane(c->GetTransform()) - PlanePos());
  // The range counts at half its value: the crawler's 6.0 detects within 3 units. The distance is
  // tested first, so the ray is cast only when the character is close enough.
  if (d > m_fDetectionRange * 0.5f || WallCheck()) return;
  SetMonsterState(MonsterState::Detect);
  // Follows the state change, and relies on the character check above: the rush branch uses the
  // character without testing it again.
  StartDetectAfterMove();
}

// Also uses half the range: the crawler's 10.0 gives up at 5 units. As it detects at 3, its state
// doesn't flicker while the distance lies between the two. Sight isn't tested here, so a wall
// alone doesn't end the detection.
void Monster::DetectionStopRangeCheck() {
  const Character* c = TheCharacter();
  if (c == nullptr) return;
  if (Magnitude(Plane(c->GetTransform()) - PlanePos()) >= m_fDetectionkStopRange * 0.5f) {
    SetMonsterState(MonsterState::StandBy);
  }
}

// True when a wall lies between the monster and the character. Without a character nothing blocks
// the sight.
bool Monster::WallCheck() {
  const Character* c = TheCharacter();
  if (c == nullptr) return false;
  const engine::Vector2 from = PlanePos();
  const engine::Vector2 to = Plane(c->GetTransform());
  // Limits the ray to the character's distance, so a wall behind the character doesn't count.
  const float d = Magnitude(to - from);
  // Only a wall (an untagged collider) blocks the sight: the query reports those alone.
  engine::physics::QueryFilter walls;
  walls.tag = "Untagged";
  return engine::physics::Physics2D::RaycastAll(from, to - from, d, m_lRayHits, walls) > 0;
}

// --- movement and the jump ---------------------------------------------------------------------------------

void Monster::StartDetectAfterMove() {
  // Runs once on detection and sets the speed. KeepStandByMove keeps its old direction, and Trace
  // gets a new one on each later Move.
  switch (m_eDetectionAfterMove) {
    case DetectionAfterMove::KeepStandByMove:
    case DetectionAfterMove::Trace: SetNowSpeed(GetMoveSpeed()); break;
    case DetectionAfterMove::Rush:
      // Double speed along a direction fixed here. DetectAfterMoveCheck doesn't aim again, so the
      // rush runs straight at the spot where the character stood until a collision ends it.
      SetNowSpeed(GetMoveSpeed() * 2.0f);
      SetMoveDir(SafeNormalized(Plane(TheCharacter()->GetTransform()) - PlanePos()));
      break;
    case DetectionAfterMove::Stop: SetNowSpeed(0.0f); break;
    case DetectionAfterMove::Jump: StartJump(); break;
    case DetectionAfterMove::Dig: break;
  }
}

void Monster::DetectAfterMoveCheck() {
  switch (m_eDetectionAfterMove) {
    case DetectionAfterMove::KeepStandByMove:
    case DetectionAfterMove::Rush: SetVelocity(); break;
    case DetectionAfterMove::Trace: DetectAfterMove(); break;
    case DetectionAfterMove::Stop:
    case DetectionAfterMove::Dig:
    case DetectionAfterMove::Jump:
      // These stand: the body keeps no velocity of the stand-by walk, only a push moves it.
      if (m_isKnockBack) SetVelocity();
      else SetBodyVelocity({0.0f, 0.0f});
      break;
  }
}

// Aims anew on every call, which is what makes Trace follow. Without a character the last
// direction stays.
void Monster::DetectAfterMove() {
  if (const Character* c = TheCharacter()) SetMoveDir(SafeNormalized(Plane(c->GetTransform()) - PlanePos()));
  SetVelocity();
}

// Stores the direction and writes the body velocity for one step. A jump in progress takes
// precedence over the unit state and the behaviour.
void Monster::Move(engine::Vector2 dir) {
  if (!m_isStarted) return;
  m_vMoveDir = dir;
  if (m_isJumping) {
    SetVelocity();
    const engine::Vector2 now = PlanePos();
    // Adds up the distance really covered since the last call, so a push counts too. During the
    // take-off the speed is 0 and little or nothing accrues; DisAppearDelay then starts the
    // flight.
    m_fAccrueDistance += Magnitude(now - m_fStartPos);
    m_fStartPos = now;
    if (m_fAccrueDistance >= m_fTagetDistance) {
      // Landing: the monster stands and plays its attack. With an attack of 0.8 seconds and a row
      // delay of 1.0, AppearDelay makes it Normal after 0.8 and StandbyDelay ends the detection
      // after 1.8. In between it stays in Detect, where the Jump case holds it still.
      m_isJumping = false;
      SetUnitState(UnitState::Etc);
      SetSkeletonAnimationLoop(false);
      SetSkeletonAnimation("attack");
      SetNowSpeed(0.0f);
      const float attack = AnimationLength(*this, "attack");
      StartAppearDelay(attack);
      StartStandbyDelay(attack + (m_pMonsterData ? m_pMonsterData->m_fLongAttackDelay : 0.0f));
    }
    return;
  }
  // Outside Normal the behaviour doesn't steer. The landing and MonsterDead set the speed to 0, so
  // only a push still moves the body.
  if (GetUnitState() != UnitState::Normal) {
    SetVelocity();
  } else if (m_eMonsterState == MonsterState::Detect) {
    DetectAfterMoveCheck();
  } else {
    SetVelocity();
  }
}

// Writes either the walk or the push, not their sum. Each call also weakens a push, so it should
// run once per physics step.
void Monster::SetVelocity() {
  const float step = engine::Time::FixedDeltaTime();
  if (!m_isKnockBack) {
    const float now = GetNowSpeed();
    float v = now;
    // The slow is a percentage: speed 200 with a value of 30 gives 140, and at a step of 0.02 a
    // velocity of 2.8. A value above 100 would turn the speed negative, so it is held at 0 and the
    // monster doesn't walk backwards.
    if (const BuffPtr down = GetBuff(BuffManager::Type::SpeedDown, 0, false)) v = now - now * down->m_fValue / 100.0f;
    if (v <= 0.0f) v = 0.0f;
    SetBodyVelocity({m_vMoveDir.x * v * step, m_vMoveDir.y * v * step});
    return;
  }
  // A push ignores the monster's speed and any slow. The power shrinks by a tenth per call and the
  // push ends at 20 or less: from 100 it takes 16 calls.
  SetBodyVelocity({m_vKnockbackDir.x * m_fKnockbackPower * step, m_vKnockbackDir.y * m_fKnockbackPower * step});
  m_fKnockbackPower *= 0.9f;
  if (m_fKnockbackPower <= 20.0f) m_isKnockBack = false;
}

// Fixes direction and distance at take-off, so the jump heads for where the character stood then.
// The monster stays in place until the jump animation has run and DisAppearDelay gives it its
// speed.
void Monster::StartJump() {
  m_isJumping = true;
  SetNowSpeed(0.0f);
  const Character* c = TheCharacter();
  const engine::Vector2 to = c != nullptr ? Plane(c->GetTransform()) : PlanePos();
  SetMoveDir(SafeNormalized(to - PlanePos()));
  // Etc keeps UnitUpdate from replacing the jump animation with idle while the speed is 0.
  SetUnitState(UnitState::Etc);
  SetSkeletonAnimationLoop(false);
  SetSkeletonAnimation("jump");
  m_fTagetDistance = Magnitude(to - PlanePos());
  // Both must be reset for each jump; distance left over from an earlier one would make Move land
  // too soon.
  m_fAccrueDistance = 0.0f;
  m_fStartPos = PlanePos();
  StartDisAppearDelay(AnimationLength(*this, "jump"));
}

// Switched off by DisAppearDelay for the flight and on again by AppearDelay after the landing.
void Monster::SetBodyColliderEnabled(bool enabled) {
  GetGameObject().ForEachComponent<engine::physics::Collider2D>([enabled](engine::physics::Collider2D& collider) {
    collider.SetEnabled(enabled);
  });
}

// --- firing -----------------------------------------------------------------------------------------------------

void Monster::MissileFire(int missileId, engine::Vector2 dir) {
  // Fires nothing, without a message, when the scene, the stage or the missile row is missing.
  if (m_pPlayScene == nullptr) return;
  PlayScene_Controller::Stage* stage = m_pPlayScene->GetNowStage();
  const auto row = MissileManager::GetInst().GetMissileData(missileId);
  if (stage == nullptr || !row) return;
  const engine::Vector2 at = PlanePos() + TargetOffset(GetGameObject());
  // Depth follows height: y = 5 gives z = -9.5, and a lower y a smaller z. SpawnMissile also adds
  // the missile to the stage's list, but it isn't ready to fly until InitMissile below has run.
  MissileObj* missile = SpawnMissile(*row, stage->m_pMap.Get(), stage->m_pMissileObjs, {at.x, at.y, 0.1f * at.y - 10.0f},
                                     StageLayers::kMonsterMissile);
  if (missile == nullptr) return;
  const int damage = m_pMonsterData ? m_pMonsterData->m_iLongAttackDamage : 0;
  Character* c = TheCharacter();
  MonsterStage::InitMissile(*missile, missileId, c != nullptr ? &c->GetGameObject() : nullptr, dir, damage, *this,
                            *m_pPlayScene);
}

// --- contacts and bounces ------------------------------------------------------------------------------------------

void Monster::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (IsDead() || collision.gameObject == nullptr) return;
  const engine::GameObject& other = *collision.gameObject;
  // Forwards the first touch, so it follows the same damage rules as a lasting contact.
  if (other.CompareTag("Character")) {
    OnCollisionStay2D(collision);
    return;
  }
  if (other.CompareTag("Monster") || other.CompareTag("Untagged") || other.CompareTag("Box")) CollisionCheck(collision);
}

// Can deal damage on each call while the contact lasts. The character's invincible flag and any
// unit state other than Normal or Dig hold it off.
void Monster::OnCollisionStay2D(const engine::Collision2D& collision) {
  if (IsDead() || collision.gameObject == nullptr || !collision.gameObject->CompareTag("Character")) return;
  Character* c = TheCharacter();
  if (c == nullptr || m_pPlayScene == nullptr || !m_pPlayScene->IsStart() || !m_pMonsterData) return;
  const UnitState s = c->GetUnitState();
  if ((s != UnitState::Normal && s != UnitState::Dig) || c->m_isInvincible) return;
  CharacterSufferDamage(m_pMonsterData->m_iCollisionDamage);
}

// A rush ends at the first obstacle even without a contact point, but a bounce needs the point's
// normal. Straight and diagonal walkers turn back along their line, while the free ones mirror or
// turn back at random. The other detection moves ignore the contact.
void Monster::CollisionCheck(const engine::Collision2D& collision) {
  const bool hasPoint = collision.contactCount > 0;
  if (m_eMonsterState == MonsterState::Detect) {
    if (m_eDetectionAfterMove == DetectionAfterMove::Rush) {
      SetMonsterState(MonsterState::StandBy);
    } else if (m_eDetectionAfterMove == DetectionAfterMove::KeepStandByMove && hasPoint) {
      ReflectionMove(collision.normal, engine::Random::Range(0, 2));
    }
    return;
  }
  if (!hasPoint) return;
  switch (m_eStandByMove) {
    case StandByMove::FreeMove: ReflectionMove(collision.normal, engine::Random::Range(0, 2)); break;
    case StandByMove::StraightMove:
    case StandByMove::DiagonalMove: ReflectionMove(collision.normal, 1); break;
    case StandByMove::Stop: break;
  }
}

// Type 0 mirrors the direction at the surface and any other type reverses it. With (0.6, 0.8) and
// the normal (0, -1), the dot product is -0.8: mirroring gives (0.6, -0.8), reversing (-0.6,
// -0.8). The mirror formula needs a normal of unit length.
void Monster::ReflectionMove(engine::Vector2 normalVec, int type) {
  const engine::Vector2 d = m_vMoveDir;
  engine::Vector2 r{-d.x, -d.y};
  if (type == 0) {
    const float dot = d.x * normalVec.x + d.y * normalVec.y;
    r = {d.x - 2.0f * dot * normalVec.x, d.y - 2.0f * dot * normalVec.y};
  }
  SetMoveDir(SafeNormalized(r));
  UpdateDirection();
}

// --- damage ------------------------------------------------------------------------------------------------------------

void Monster::CharacterSufferDamage(int damage) {
  if (Character* c = TheCharacter()) {
    // The reflected share is cut to a whole number: 30 percent of 25 is 7.5 and costs the monster
    // 7 HP. This can kill the monster, and the character still takes the full damage below.
    if (const BuffPtr reflection = c->GetBuff(BuffManager::Type::DamageReflection, 0, false)) {
      SufferHp(static_cast<int>(reflection->m_fValue / 100.0f * static_cast<float>(damage)), true);
    }
    c->SufferHp(static_cast<float>(damage), true, true);
  }
  if (m_eCollisionAction == CollisionAction::Suicide) {
    // Must be set before SetHp, which runs MonsterDead at once; that reads the flag to withhold
    // the rewards.
    m_isSuicide = true;
    SetHp(0.0f);
  }
}

// Shows the damage number just above the HP bar, or near the origin without a bar, then takes the
// HP.
void Monster::SufferHp(int damage, bool isReflection) {
  if (m_pPlayScene != nullptr) {
    engine::Vector2 at{0.0f, 0.1f};
    if (const engine::GameObject* bar = m_pHpBarObject.Get()) {
      const engine::Vector3 p = bar->GetTransform().GetLocalPosition();
      at = {p.x, p.y + 0.1f};
    }
    MonsterStage::ShowHit(*m_pPlayScene, *this, "HP -" + std::to_string(damage), at, isReflection);
  }
  // At zero HP this runs the whole of MonsterDead before returning, so the lines below may already
  // work on a dead monster.
  SetHp(GetHp() - static_cast<float>(damage));
  SetHpBar();
  ShowStartHpBar();
}

// HP loss leads to death here, whether by a hit, a reflection or suicide. The IsDead check keeps
// MonsterDead, and so the rewards, from running twice.
void Monster::SetHp(float value) {
  UnitBase::SetHp(value);
  if (GetHp() <= 0.0f && !IsDead()) MonsterDead();
}

// --- death and rewards ---------------------------------------------------------------------------------------------------

void Monster::MonsterDead() {
  SetSkeletonAnimationLoop(false);
  SetSkeletonAnimation("death");
  // A pending AppearDelay would set the dead monster back to Normal and enable its colliders, and
  // the other two would give it a state or speed again.
  StopCoroutine(m_cStandbyCoroutine);
  StopCoroutine(m_cAppearCoroutine);
  StopCoroutine(m_cDisAppearCoroutine);
  // Cleared before Move below, which would otherwise take the jump branch and could start the
  // landing.
  m_isJumping = false;
  // Must come before Rewards and StageClearCheck: both look for living monsters and would
  // otherwise find this one.
  SetUnitState(UnitState::Dead);
  SetBodyCollidersEnabled(*this, false);
  SetNowSpeed(0.0f);
  // Writes the zero speed into the body, which would keep its last velocity otherwise. A push in
  // progress still carries it.
  Move(GetMoveDir());
  ShowHpBar(false);
  for (const BuffPtr& buff : m_lBuffList) buff->m_isEnd = true;
  ShowDetectMark(false);
  if (m_pPlayScene == nullptr) return;
  const Character* c = TheCharacter();
  // No rewards for a monster that blew itself up or when the character is missing or dead. The
  // stage clear check runs either way.
  if (!m_isSuicide && c != nullptr && c->GetUnitState() != UnitState::Dead) Rewards();
  StageClearCheck();
  StartCoroutine(HideAfter(AnimationLength(*this, "dead")));
  m_pPlayScene->RemainMonsterCheck();
  MonsterStage::MonsterLabel(*m_pPlayScene);
}

// Needs the scene, which MonsterDead has checked, and the monster's row, without which Start sets
// the monster aside as dead.
void Monster::Rewards() {
  PlayScene_Controller& scene = *m_pPlayScene;
  MonsterStage::AddExp(scene, m_pMonsterData->m_iExp);
  scene.KillMonster(m_iMonsterId);
  MissionManager& missions = MissionManager::GetInst();
  const int quest = PlayerManager::GetInst().m_iLastQuestId;
  missions.IncreaseActiveMissionData(MissionManager::MissionType::SpecificMonster, m_iMonsterId, 1, quest);
  missions.IncreaseActiveMissionData(MissionManager::MissionType::TotalMonster, 0, 1, quest);
  if (Character* c = TheCharacter(); c != nullptr && c->m_pCharacterOwn) {
    c->m_pCharacterOwn->IncreaseDesireCondition(CharacterManager::DesireType::eSpecificEnemyKill, m_iMonsterId);
  }
  MonsterStage::DropGold(scene, GetTransform());
  MonsterStage::DropRuby(scene, GetTransform());
  ItemDrops();
  // Looks through every stage of the scene, not just the current one. One living monster anywhere
  // returns before the achievement; this monster is already marked dead.
  for (const auto& [n, stage] : scene.GetStageMap()) {
    for (const auto& ref : stage->m_pMonsters) {
      const Monster* m = ref.Get();
      if (m != nullptr && !m->IsDead()) return;
    }
  }
  SocialManager::GetInst().ReportProgress("Achievement_9", 100.0f);
}

// A boss drops from the selected map's grids, any other monster from the current stage's row.
// Without luck data `minus` stays 0 and the weights are unchanged.
void Monster::ItemDrops() {
  PlayScene_Controller& scene = *m_pPlayScene;
  int minus = 0;
  if (const Character* c = TheCharacter(); c != nullptr && c->m_pCharacterOwn && c->m_pCharacterOwn->m_pData) {
    if (const auto luck = CharacterManager::GetInst().GetLuckData(c->m_pCharacterOwn->m_pData->m_iLuck)) {
      minus = luck->m_iMinusItemZeroCntRate;
    }
  }
  if (m_isBoss) {
    MapManager& maps = MapManager::GetInst();
    const MapManager::MapDataPtr selected = maps.GetNowSelectMap();
    int n = 0;
    int cleared = 0;
    bool selectedOpen = false;
    if (maps.m_lMapDataList) {
      for (const auto& map : *maps.m_lMapDataList) {
        // Counts only active maps that have a boss rate.
        if (!map || map->m_iBossRate == 0 || !map->m_isActive) continue;
        ++n;
        if (map->m_isClear) ++cleared;
        else if (selected && map->m_iId == selected->m_iId) selectedOpen = true;
      }
    }
    if (cleared == 0) SocialManager::GetInst().ReportProgress("Achievement_3", 100.0f);
    // True when the selected map is the last one open: with 5 boss maps and 4 cleared, 5 - 1
    // equals 4. It relies on the selected map not yet being marked clear at this point.
    if (n - 1 == cleared && selectedOpen) SocialManager::GetInst().ReportProgress("Achievement_4", 100.0f);
    if (!selected) return;
    IntGrid cnt;
    const IntGrid* set = nullptr;
    // A map cleared before uses the second-clear grids. The first clear uses its own and also
    // tells the scene. `set` points into the map data, which `selected` keeps alive until the drop
    // is done.
    if (selected->m_isClear) {
      cnt = selected->m_aSecondClearItemCntRate;
      set = &selected->m_aSecondClearItemSetRate;
    } else {
      cnt = selected->m_aFirstClearItemCntRate;
      set = &selected->m_aFirstClearItemSetRate;
      scene.SetClear(true);
    }
    MonsterStage::DropItemSet(scene, GetTransform(), LuckCutZeroCountRow(cnt, minus), *set);
    AnalyticsManager::GetInst().FirstBossKill();
    AnalyticsManager::GetInst().BossKill(m_iMonsterId);
    return;
  }
  const PlayScene_Controller::Stage* stage = scene.GetNowStage();
  if (stage == nullptr) return;
  const auto row = StageManager::GetInst().GetStageById(stage->m_iId);
  if (!row) return;
  MonsterStage::DropItemSet(scene, GetTransform(), LuckCutZeroCountRow(row->m_aMonsterItemCntRate, minus),
                            row->m_aMonsterItemSetRate);
}

// --- stage clear ------------------------------------------------------------------------------------------------------------

void Monster::StageClearCheck() {
  // Any living monster of the stage ends the check; an empty reference counts as gone.
  PlayScene_Controller& scene = *m_pPlayScene;
  PlayScene_Controller::Stage* stage = scene.GetNowStage();
  if (stage == nullptr || stage->m_isClear) return;
  for (const auto& ref : stage->m_pMonsters) {
    const Monster* m = ref.Get();
    if (m != nullptr && !m->IsDead()) return;
  }
  // Set before the effects below, so a further call for this stage returns at the top.
  stage->m_isClear = true;
  MonsterStage::PollutionLabel(scene);
  scene.AllMissileDestory(*stage);
  // With an end tile the character is halted and the camera moves to the tile; without one the
  // clear effect plays at once.
  if (stage->m_pMapGenerator && stage->m_pMapGenerator->m_pEndTile) {
    MonsterStage::ReleaseStick(scene);
    if (Character* c = scene.m_pChar) {
      // Move is needed after the speed change, since it passes the new speed on to the character.
      c->SetNowSpeed(0.0f);
      c->Move(c->GetMoveDir());
    }
    scene.SetUpdate(false);
    MonsterStage::MoveCameraEndTile(scene);
  } else {
    MonsterStage::StageClearEffect(scene);
  }
}

// --- timed routines ---------------------------------------------------------------------------------------------------------

void Monster::StartStandbyDelay(float delay) {
  // Stops a routine still waiting, so only the latest delay takes effect. The two starters below
  // do the same.
  StopCoroutine(m_cStandbyCoroutine);
  m_cStandbyCoroutine = StartCoroutine(StandbyDelay(delay));
}

void Monster::StartAppearDelay(float delay) {
  StopCoroutine(m_cAppearCoroutine);
  m_cAppearCoroutine = StartCoroutine(AppearDelay(delay));
}

void Monster::StartDisAppearDelay(float delay) {
  StopCoroutine(m_cDisAppearCoroutine);
  m_cDisAppearCoroutine = StartCoroutine(DisAppearDelay(delay));
}

// Ends the detection after a jump; the stand-by move then picks its speed and direction anew.
engine::Coroutine Monster::StandbyDelay(float delay) {
  co_await engine::Seconds(delay);
  SetMonsterState(MonsterState::StandBy);
}

// Ends the landing. Normal lets UnitUpdate choose run or idle again, which need the looping
// switched back on.
engine::Coroutine Monster::AppearDelay(float delay) {
  co_await engine::Seconds(delay);
  SetUnitState(UnitState::Normal);
  SetSkeletonAnimationLoop(true);
  SetBodyColliderEnabled(true);
}

// Ends the take-off. With the colliders off the monster flies without contacts, and the restored
// speed lets Move cover the jump's distance.
engine::Coroutine Monster::DisAppearDelay(float delay) {
  co_await engine::Seconds(delay);
  SetBodyColliderEnabled(false);
  SetNowSpeed(GetMoveSpeed());
}

engine::Coroutine Monster::HideAfter(float delay) {
  co_await engine::Seconds(delay);
  GetGameObject().SetActive(false);
}
