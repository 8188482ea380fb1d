/*
 * Holds the shared state of stage units: facing, look, depth, body velocity and buffs. A move
 * direction becomes an angle in UnitUpdate, the angle picks Left or Right, and a changed facing
 * mirrors the skeleton. The look setters write to m_kSkeletonLook first, and ShowLook copies it to
 * the figure if there is one. The buff queries, AddBuff and Move are empty here, so a subclass has
 * to fill m_lBuffList before UpdateBuff has work to do.
 */
#include "explore/UnitBase.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "explore/PlayScene_Controller.h"

engine::Vector2 SafeNormalized(engine::Vector2 v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Written as a negated test so that a NaN length also gives (0, 0).
  if (!(len > 1e-5f) || !std::isfinite(len)) {
    return {0.0f, 0.0f};
  }
  return {v.x / len, v.y / len};
}

float Magnitude(engine::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

UnitBase::UnitBase() = default;
UnitBase::~UnitBase() = default;

void UnitBase::Start() {
  if (engine::GameObject* grid = GetGameObject().FindChild("DebuffGird")) {
    m_pDebuffGrid = grid;
  }
  m_pUnitRigidbody = GetComponent<engine::physics::Rigidbody2D>();
  m_fPlusZPos = 0.0f;
  m_vUnitPos = {0.0f, 0.0f, 0.0f};
  m_eUnitState = UnitState::Normal;
  m_eNowDirection = engine::Random::Range(0, 2) == 0 ? Direction::Left : Direction::Right;
  // Runs after the random facing is chosen, because flipX is derived from it.
  ChanageSkeleton();
}

BuffPtr UnitBase::GetBuff(BuffManager::Type, int, bool) { return nullptr; }
std::shared_ptr<std::vector<BuffPtr>> UnitBase::GetBuffList(BuffManager::Type, int, bool) { return nullptr; }
void UnitBase::AddBuff(std::shared_ptr<const BuffManager::buffData>, float) {}

void UnitBase::UnitUpdate() {
  if (m_eUnitState != UnitState::Stun) {
    UpdateDirection();
  }
}

void UnitBase::Move(engine::Vector2) {}
void UnitBase::SetNowSpeed(float speed) { m_fNowSpeed = speed; }
float UnitBase::GetNowSpeed() { return m_fNowSpeed; }
void UnitBase::SetUnitState(UnitState state) { m_eUnitState = state; }
// There is no cap at m_fMaxHp here; a NaN fails the comparison and is stored as 0.
void UnitBase::SetHp(float value) { m_fHp = value > 0.0f ? value : 0.0f; }

void UnitBase::UpdateDirection() {
  if (m_vMoveDir.x == 0.0f && m_vMoveDir.y == 0.0f) {
    return;
  }
  const engine::Vector2 n = SafeNormalized(m_vMoveDir);
  if (n.x == 0.0f && n.y == 0.0f) {
    return;
  }
  // Angle from +x, counter-clockwise, in [0, 360).
  const float cosA = std::fmax(-1.0f, std::fmin(1.0f, n.x));
  // acos covers only 0 to 180 degrees, so a downward direction is mirrored: (-1, -1) gives 135,
  // then 360 - 135 = 225, which faces Left.
  float angle = std::acos(cosA) * 57.29578f;
  if (n.y < 0.0f) angle = 360.0f - angle;
  // A tiny negative y with x rounded to 1 gives 360 - 0 = 360, which wraps to 0.
  if (angle >= 360.0f) angle -= 360.0f;
  m_fUnitAngle = angle;
  const Direction facing = (angle >= 90.0f && angle < 270.0f) ? Direction::Left : Direction::Right;
  if (facing != m_eNowDirection) {
    m_eNowDirection = facing;
    ChanageSkeleton();
  }
}

void UnitBase::ChanageSkeleton() {
  m_kSkeletonLook.flipX = m_eNowDirection == Direction::Right;
  ShowLook();
}

void UnitBase::SetSkeletonAnimation(const std::string& name) {
  if (m_kSkeletonLook.animation == name) {
    return;
  }
  m_kSkeletonLook.animation = name;
  ShowLook();
}

// Needs no ShowLook, since the figure is not given the loop flag.
void UnitBase::SetSkeletonAnimationLoop(bool loop) { m_kSkeletonLook.loop = loop; }

void UnitBase::SetSkeletonColor(float r, float g, float b) {
  m_kSkeletonLook.r = r;
  m_kSkeletonLook.g = g;
  m_kSkeletonLook.b = b;
  ShowLook();
}

void UnitBase::SetSkeletonAlpha(float value) {
  m_kSkeletonLook.alpha = value;
  ShowLook();
}

void UnitBase::ShowLook() {
  engine::fx::FigureMark* figure = m_pFigure.Get();
  if (figure == nullptr) return;
  figure->SetFlipX(m_kSkeletonLook.flipX);
  figure->SetColor({m_kSkeletonLook.r, m_kSkeletonLook.g, m_kSkeletonLook.b, 1.0f});
  figure->SetAlpha(m_kSkeletonLook.alpha);
  figure->SetCaption(m_kSkeletonLook.animation);
}

void UnitBase::SetZPos() {
  const engine::Vector3 p = GetTransform().GetPosition();
  // A unit at y = 3 gets z = 0.3 and one at y = 1 gets 0.1, so the lower unit is nearer a camera
  // at negative z.
  m_vUnitPos = {p.x, p.y, m_fPlusZPos + 0.1f * p.y};
  GetTransform().SetPosition(m_vUnitPos);
}

void UnitBase::SetBodyVelocity(engine::Vector2 velocity) {
  m_vBodyVelocity = velocity;
  if (engine::physics::Rigidbody2D* body = m_pUnitRigidbody.Get()) body->SetVelocity(velocity);
}

void UnitBase::UpdateBuff() {
  if (m_isBuffUpkeep) return;
  m_isBuffUpkeep = true;
  const float dt = engine::Time::DeltaTime();
  std::size_t i = 0;
  while (i < m_lBuffList.size()) {
    // This copy keeps the buff usable for Remove after its list entry is erased.
    BuffPtr buff = m_lBuffList[i];
    buff->UpdateBuff(dt);
    if (!buff->m_isEnd) {
      ++i;
      continue;
    }
    // Buffs added meanwhile (a grant from an activation) were appended: index i still holds it.
    m_lBuffList.erase(m_lBuffList.begin() + static_cast<std::ptrdiff_t>(i));
    // The index stays put: erasing B from A, B, C at i = 1 moves C into slot 1, which is visited
    // next.
    BuffRules::Remove(*this, std::move(buff));
  }
  m_isBuffUpkeep = false;
}

namespace {
engine::Coroutine DestroyAtFrameEnd(engine::Ref<engine::GameObject> go, PlayScene_Controller* scene) {
  co_await engine::EndOfFrame();
  if (engine::GameObject* obj = go.Get()) {
    // Destroyed at once rather than queued, so the grid layout below no longer counts this object.
    engine::DestroyImmediate(*obj);
  }
  if (scene != nullptr) {
    scene->BuffGridReposition();
  }
}
}  // namespace

void UnitBase::DestroyObj(engine::GameObject& go) {
  StartCoroutine(DestroyAtFrameEnd(engine::Ref<engine::GameObject>(go), m_pPlayScene));
}
