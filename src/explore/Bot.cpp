// Sections: helpers, Init and start, the physics step (following, attack), range and sight,
// firing, templates.
#include "explore/Bot.h"

#include <algorithm>
#include <cmath>

#include "data/MissileManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/ui/Slider.h"
#include "explore/Character.h"
#include "explore/MissileObj.h"
#include "explore/Monster.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageLayers.h"
#include "frame/ResourcesManager.h"
#include "frame/SkeletonResources.h"

// --- helpers -----------------------------------------------------------------------------------------

namespace {

engine::Vector2 Plane(const engine::Transform& t) {
  const engine::Vector3 p = t.GetPosition();
  return {p.x, p.y};
}

// Positive degrees turn counter-clockwise: (1, 0) by 90 becomes (0, 1).
engine::Vector2 Rotate(engine::Vector2 v, float degrees) {
  const float r = degrees * 0.017453292f;
  const float c = std::cos(r);
  const float s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Moves the aim from the object's origin to the offset of its target capsule; zero when the child
// or the capsule is missing.
engine::Vector2 TargetOffset(const engine::GameObject& object) {
  if (const engine::GameObject* target = object.FindChild("TargetCollider")) {
    if (const auto* capsule = target->GetComponent<engine::physics::CapsuleCollider2D>()) return capsule->GetOffset();
  }
  return {};
}

}  // namespace

// --- Init and start ------------------------------------------------------------------------------------

void Bot::Init(Character& character, ItemManager::ItemBotDataPtr botData) {
  m_pChar = character;
  m_pBotData = std::move(botData);
  m_isArmed = false;
  m_fAttackTimer = 0.0f;
  if (m_pBotData) {
    const float delay = m_pBotData->m_fAttackDelay;
    // A zero, negative, infinite or NaN delay leaves the bot unarmed: it still follows, but Attack
    // returns at once.
    m_isArmed = std::isfinite(delay) && delay > 0.0f;
    if (!m_isArmed) {
      engine::LogHub::LogError("table error: bot row " + std::to_string(m_pBotData->m_iId) +
                               " has an attack delay that is not positive; the bot does not fire");
    }
    // The timer starts full, so with no delay buffs the first shot need not wait once a monster is
    // in sight.
    m_fAttackTimer = m_isArmed ? delay : 0.0f;
  }
  if (engine::fx::WorldSprite* range = m_pAttackRange.Get()) {
    const float d = m_pBotData ? m_pBotData->m_fDetectRagne : 0.0f;
    // The range serves as a diameter: it is the scale here, and DetectionRangeCheck takes half of
    // it as the radius.
    range->GetTransform().SetLocalScale({d, d, 1.0f});
    range->GetGameObject().SetActive(false);
  }
  AttackProgressUpdate();
  if (const Resource bar = ResourcesManager::GetInst().GetBotResources("ProgressBar")) {
    engine::GameObject& obj = bar->Instantiate(&GetGameObject());
    obj.GetTransform().SetLocalPosition({0.3f, 0.3f, -1.0f});
    obj.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});
    m_pAttackProgress = obj.GetComponent<engine::ui::ProgressBar>();
  }
}

void Bot::Start() { m_pRigidbody = GetComponent<engine::physics::Rigidbody2D>(); }

// --- the physics step --------------------------------------------------------------------------------------

void Bot::FixedUpdate() {
  if (!m_pChar) return;
  Follow();
  // The bot follows its character before the stage starts, but attacks only after that.
  if (m_pChar->m_pPlayScene != nullptr && m_pChar->m_pPlayScene->IsStart()) Attack();
}

void Bot::SetAnimation(const char* name) {
  // Follow asks for an animation at each physics step; this check hands the name on only when it
  // changes.
  if (m_strAnimation == name) return;
  m_strAnimation = name;
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) skeleton->SetAnimationName(name);
}

void Bot::Follow() {
  Character& c = *m_pChar;
  const engine::Vector3 me = GetTransform().GetPosition();
  const engine::Vector3 to = c.GetTransform().GetPosition();
  const engine::Vector3 delta{to.x - me.x, to.y - me.y, to.z - me.z};
  const float len = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // On top of the character there is no direction, and dividing by the tiny length is avoided; the
  // zero vector stops the bot.
  const engine::Vector3 d = len > 1e-6f ? engine::Vector3{delta.x / len, delta.y / len, delta.z / len} : engine::Vector3{};
  const float plane = std::sqrt(delta.x * delta.x + delta.y * delta.y);
  // Full speed from 0.5 units away, then slower in proportion: at 0.25 units the factor is 0.5.
  // This lets the bot settle at the character instead of overshooting.
  const float s = c.GetNowSpeed() * std::clamp(2.0f * plane, 0.0f, 1.0f);
  const float step = engine::Time::FixedDeltaTime();
  // The speed is multiplied by the fixed step before it becomes the velocity: speed 100 with a
  // step of 0.02 gives 2 units per second.
  if (engine::physics::Rigidbody2D* body = m_pRigidbody.Get()) body->SetVelocity({d.x * s * step, d.y * s * step});
  SetAnimation(s != 0.0f ? "run" : "idle");
  // x and y are written back as read; only z changes, to a tenth of y. MissileFire derives its z
  // from y in the same way, shifted by -10.
  m_vPetPos = {me.x, me.y, 0.1f * me.y};
  GetTransform().SetPosition(m_vPetPos);
  float a = std::atan2(d.y, d.x) * 57.29578f;
  // atan2 gives -180..180 and the test below needs 0..360, so -90 becomes 270.
  if (a < 0.0f) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which is folded back to 0.
  if (a >= 360.0f) a -= 360.0f;
  // Heading right flips the art, heading left does not: 0 degrees gives true, 180 gives false.
  // With no direction the angle is 0, so a bot at rest on its character is flipped.
  m_isMirrored = !(a >= 90.0f && a < 270.0f);
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) skeleton->SetFlipX(m_isMirrored);
}

float Bot::AttackLimit() const {
  // Needs the bot row and the character, which Attack and FixedUpdate have checked. The values of
  // all delay buffs are taken off and the result is held at 0.1 or more: a delay of 2 with buffs
  // of 0.5 and 0.7 gives 0.8.
  float delay = m_pBotData->m_fAttackDelay;
  Character& c = *m_pChar;
  if (c.GetBuff(BuffManager::Type::AttackDelay, 0, false)) {
    if (const auto list = c.GetBuffList(BuffManager::Type::AttackDelay, 0, false)) {
      for (const BuffPtr& b : *list) delay -= b->m_fValue;
    }
  }
  return std::max(delay, 0.1f);
}

void Bot::Attack() {
  if (!m_pBotData || !m_isArmed) return;
  m_fAttackTimer += engine::Time::FixedDeltaTime();
  const float limit = AttackLimit();
  // Keeps the timer from growing while a loaded bot has no target. With a delay of 2 and a limit
  // of 1.5, it jumps to 2 on reaching 1.5 and stays ready.
  if (m_fAttackTimer >= limit) m_fAttackTimer = m_pBotData->m_fAttackDelay;
  AttackProgressUpdate();
  // The range check stands first so that it runs at each step and m_pTarget stays current while
  // the bot reloads. Its true result is also what allows *m_pTarget below.
  if (DetectionRangeCheck() && m_fAttackTimer >= limit) {
    m_fAttackTimer = 0.0f;
    MissileFire(*m_pTarget);
  }
}

void Bot::AttackProgressUpdate() {
  float value = 0.0f;
  if (m_pBotData && m_pChar) {
    float delay = m_pBotData->m_fAttackDelay;
    if (const BuffPtr b = m_pChar->GetBuff(BuffManager::Type::AttackDelay, 0, false)) delay -= b->m_fValue;
    // The inner clamp keeps the divisor at 0.1 or more, the outer one keeps the bar within 0..1: a
    // timer of 1 with a delay of 2 shows 0.5.
    value = std::clamp(m_fAttackTimer / std::clamp(delay, 0.1f, 10.0f), 0.0f, 1.0f);
  }
  m_fAttackProgress = value;
  if (engine::ui::ProgressBar* bar = m_pAttackProgress.Get()) bar->SetValue(value);
}

// --- range and sight ------------------------------------------------------------------------------------------

bool Bot::DetectionRangeCheck() {
  // Cleared first, so a search that finds nothing leaves no target from the step before.
  m_pTarget.Reset();
  if (!m_pBotData) return false;
  const engine::Vector2 me = Plane(GetTransform());
  engine::physics::QueryFilter filter;
  filter.tag = "Monster";
  engine::physics::Physics2D::OverlapCircleAll(me, std::fabs(m_pBotData->m_fDetectRagne) * 0.5f, m_lOverlaps, filter);
  float best = 0.0f;
  for (engine::physics::Collider2D* collider : m_lOverlaps) {
    engine::GameObject& monster = collider->GetGameObject();
    // A monster behind a wall is dropped before distances are compared, so a farther one in plain
    // sight can be chosen.
    if (WallCheck(Plane(monster.GetTransform()))) continue;
    const float d = Magnitude(Plane(monster.GetTransform()) + TargetOffset(monster) - me);
    // The first visible monster is taken whatever its distance, so the starting value of best does
    // not matter. At equal distance the later one wins.
    if (!m_pTarget || d <= best) {
      m_pTarget = monster;
      best = d;
    }
  }
  return static_cast<bool>(m_pTarget);
}

bool Bot::WallCheck(engine::Vector2 targetPos) {
  const engine::Vector2 me = Plane(GetTransform());
  const engine::Vector2 to = targetPos - me;
  // Only a wall (an untagged collider) blocks the sight: the query reports those alone.
  engine::physics::QueryFilter walls;
  walls.tag = "Untagged";
  // The ray is as long as the distance to the target, so a wall behind it does not count.
  return engine::physics::Physics2D::RaycastAll(me, to, Magnitude(to), m_lRayHits, walls) > 0;
}

// --- firing -------------------------------------------------------------------------------------------------------

void Bot::MissileFire(engine::GameObject& target) {
  Character* c = m_pChar.Get();
  PlayScene_Controller* scene = c != nullptr ? c->m_pPlayScene : nullptr;
  if (scene == nullptr || !m_pBotData) return;
  PlayScene_Controller::Stage* stage = scene->GetNowStage();
  const auto row = MissileManager::GetInst().GetMissileData(m_pBotData->m_iMissileId);
  if (stage == nullptr || !row) return;
  const engine::Vector2 me = Plane(GetTransform());
  // A target standing on the bot leaves no direction: the shot then lies on it and hits.
  const engine::Vector2 d = SafeNormalized(Plane(target.GetTransform()) + TargetOffset(target) - me);
  int n = 1;
  // The buff value replaces the single shot rather than adding to it, and its fraction is cut off:
  // 2.9 gives 2 missiles. Zero or less fires none.
  if (const BuffPtr plus = c->GetBuff(BuffManager::Type::MissilePlusCnt, 0, false)) n = static_cast<int>(plus->m_fValue);
  if (n <= 0) return;
  for (int k = 0; k < n; ++k) {
    engine::Vector2 dir = d;
    engine::Vector2 at = me;
    if (n == 2) {
      // Two missiles fly in parallel, each starting 0.1 to one side of the bot, so they are 0.2
      // apart.
      at = me + Rotate(d, k == 0 ? -90.0f : 90.0f) * 0.1f;
    } else if (n == 3) {
      // Three missiles fan out from the bot at -10, 0 and 10 degrees.
      dir = Rotate(d, -10.0f + 10.0f * static_cast<float>(k));
    } else if (n == 4) {
      // Four missiles leave at -15, -5, 5 and 15 degrees, so none goes straight at the target
      // point.
      dir = Rotate(d, -15.0f + 10.0f * static_cast<float>(k));
    }
    MissileObj* missile = SpawnMissile(*row, stage->m_pMap.Get(), stage->m_pMissileObjs,
                                       {at.x, at.y, 0.1f * at.y - 10.0f}, GetGameObject().GetLayer());
    // A failed spawn ends the volley; the missiles already started fly on.
    if (missile == nullptr) return;
    missile->Init(row->m_iId, &target, dir, m_pBotData->m_iAttackDamage, *c, *scene);
  }
}

// --- templates -------------------------------------------------------------------------------------------------------

std::shared_ptr<const engine::Prefab> BotTemplate(const std::string& resName) {
  const std::string name = "Bot_" + resName;
  // The builder captures name by value, so it does not depend on this function's local variable.
  return std::make_shared<const engine::Prefab>(name, [name](engine::GameObject& root) {
    // Its missiles take its layer, which meets the monsters' hit areas.
    root.SetLayer(StageLayers::kBot);
    auto& bot = root.AddComponent<Bot>();
    engine::GameObject& art = engine::GameObject::Create("SkeletonAnim", &root);
    // Without skeleton data the bot has no art but still works, as SetAnimation and Follow check
    // the reference before using it.
    if (auto data = SkeletonResources::Find(name)) {
      bot.m_pSkeletonAnim = art.AddComponent<engine::anim::SkeletonAnimation>(std::move(data));
    }
    engine::GameObject& range = engine::GameObject::Create("AttackRange", &root);
    bot.m_pAttackRange = range.AddComponent<engine::fx::WorldSprite>("bot_range");
    // Hidden from the start; Init sets its size and leaves it hidden.
    range.SetActive(false);
    // Bot::Start looks this body up and Follow steers it through its velocity.
    root.AddComponent<engine::physics::Rigidbody2D>().SetBodyType(engine::physics::BodyType::Dynamic);
  });
}

void RegisterBotTemplates() {
  ResourceRegistry& registry = ResourceRegistry::GetInst();
  // Names already registered are skipped, so a second call changes nothing for them.
  if (!registry.Has("Bot/Bot_ProgressBar")) {
    registry.Register("Bot/Bot_ProgressBar", std::make_shared<const engine::Prefab>("Bot_ProgressBar", [](engine::GameObject& root) {
                        root.AddComponent<engine::ui::ProgressBar>();
                      }));
  }
  for (const auto& item : ItemManager::GetInst().m_lItemDataList) {
    // Empty entries, other item types and names that IsSafeName refuses are passed over before the
    // name becomes part of a path.
    if (!item || item->m_iType != 4 || !ResourcesManager::IsSafeName(item->m_strResName)) continue;
    const std::string path = "Bot/Bot_" + item->m_strResName;
    // Items that share a resource name share one template.
    if (!registry.Has(path)) registry.Register(path, BotTemplate(item->m_strResName));
  }
}
