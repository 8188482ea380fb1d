// Sections: the splash (its hurt rule and its grow and fade routines), the emitter.
#include "explore/SplatterSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "explore/Character.h"
#include "explore/ObjPoolManager.h"
#include "explore/PlayScene_Controller.h"

namespace {

// Clamped because the last step of a growth or fade can overshoot: with a of 2, b of 6 and t of
// 1.2 the result is 6.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

/// The share of `duration` one frame adds; a length of 0 or less ends at once.
float StepOf(float duration) { return duration > 0.0f ? engine::Time::DeltaTime() / duration : 1.0f; }

/// Grows the splash from `from` to `to` over `duration`, one step per frame.
engine::Coroutine Grow(engine::GameObject& splash, engine::Vector3 from, engine::Vector3 to, float duration) {
  // With a duration of 0.5 s and frames of 0.2 s, t runs 0.4, 0.8, 1.2, so three steps are taken;
  // a duration of 0 takes one.
  float t = 0.0f;
  while (t < 1.0f) {
    t += StepOf(duration);
    splash.GetTransform().SetLocalScale({Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)});
    co_await engine::NextFrame{};
  }
  splash.GetTransform().SetLocalScale(to);
}

/// After `delay` s fades the splash's sprite out over `duration`, then gives the splash back
/// to the pollution-liquid pool.
engine::Coroutine FadeOut(engine::GameObject& splash, engine::fx::WorldSprite& sprite, float delay, float duration) {
  co_await engine::Seconds(delay);
  // Read after the delay, so the fade starts from the colour the sprite has at that moment.
  const engine::ui::Color from = sprite.GetColor();
  const engine::ui::Color to{from.r, from.g, from.b, 0.0f};
  float t = 0.0f;
  while (t < 1.0f) {
    t += StepOf(duration);
    sprite.SetColor({Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)});
    co_await engine::NextFrame{};
  }
  sprite.SetColor(to);
  // The pool in place now; one disposed since this splash left it does not hold it any more.
  if (ObjPoolManager::HasInstance()) ObjPoolManager::GetInst().m_pPollutionLiquidPool.PushObject(splash);
}

}  // namespace

// --- the splash ----------------------------------------------------------------------------------

float PollutionObj::GetAlpha() const {
  const auto* sprite = GetComponent<engine::fx::WorldSprite>();
  return sprite != nullptr ? sprite->GetAlpha() : 1.0f;
}

void PollutionObj::OnTriggerEnter2D(engine::Component& other) {
  engine::GameObject& body = other.GetGameObject();
  if (!body.CompareTag("Character")) return;
  Character* character = body.GetComponent<Character>();
  if (character == nullptr) return;
  const UnitBase::UnitState state = character->GetUnitState();
  // A character in a state other than Normal or Dig is spared, as is an invincible one or one
  // whose stage has not started.
  if (state != UnitBase::UnitState::Normal && state != UnitBase::UnitState::Dig) return;
  if (character->m_isInvincible) return;
  if (character->m_pPlayScene == nullptr || !character->m_pPlayScene->IsStart()) return;
  // Tested at the moment of entry. A splash fading from 0.8 over 2 s still hurts up to 0.75 s into
  // the fade, where its alpha reaches 0.5.
  if (GetAlpha() < 0.5f) return;
  character->SufferHp(static_cast<float>(m_iAttackPower), true, true);
}

// --- the emitter -------------------------------------------------------------------------------------

engine::Ref<SplatterSystem> SplatterSystem::Instance;

void SplatterSystem::Awake() { Instance = this; }

void SplatterSystem::LeaveSplatter(const SplatterData& data, engine::Vector3 position, engine::GameObject* parent,
                                   int pollutionDamage) {
  // The offsets add up, so the trail drifts and even the first splash can lie off the given point.
  // From (1, 1) with draws 0.2, 0.3 and then 0.4, 0.1, the splashes lie at (1.2, 1.3) and (1.6,
  // 1.4).
  float x = position.x;
  float y = position.y;
  for (int k = 0; k < data.NumberOfSplattersPerEmission; ++k) {
    x += engine::Random::Range(0.0f, data.RandomPosRange);
    y += engine::Random::Range(0.0f, data.RandomPosRange);
    EmitSplatter(data, {x, y, 9.0f}, parent, pollutionDamage);
  }
}

void SplatterSystem::EmitSplatter(const SplatterData& data, engine::Vector3 position, engine::GameObject* parent,
                                  int pollutionDamage) {
  engine::GameObject* splash = ObjPoolManager::GetInst().m_pPollutionLiquidPool.PopObject();
  if (splash == nullptr) return;
  PollutionObj* pollution = splash->GetComponent<PollutionObj>();
  // Written on each emission, since a reused splash still carries the damage of its last use.
  if (pollution != nullptr) pollution->m_iAttackPower = pollutionDamage;
  splash->SetActive(true);
  splash->SetParent(parent);
  engine::fx::WorldSprite* sprite = splash->GetComponent<engine::fx::WorldSprite>();
  if (sprite != nullptr && !data.SplatterSprites.empty()) {
    const int n = static_cast<int>(data.SplatterSprites.size());
    // Relies on the integer Range leaving out its upper bound: with three pictures the index must
    // stay within 0 to 2.
    sprite->SetSpriteName(data.SplatterSprites[static_cast<std::size_t>(engine::Random::Range(0, n))]);
  }
  engine::Transform& t = splash->GetTransform();
  t.SetPosition(position);
  // One draw serves all three axes, which keeps the picture's proportions and gives the growth its
  // end scale.
  const float s = engine::Random::Range(data.MinScale, data.MaxScale);
  t.SetLocalScale({s, s, s});
  const float intensity = engine::Random::Range(data.MinIntensity, data.MaxIntensity);
  const engine::ui::Color base = data.SplatterColor;
  engine::ui::Color colour{base.r * intensity, base.g * intensity, base.b * intensity, base.a * intensity};
  // Replaces the alpha multiplied by the intensity, so the opacity depends on its own range alone.
  colour.a = engine::Random::Range(data.MinAlpha, data.MaxAlpha);
  if (sprite != nullptr) sprite->SetColor(colour);
  t.SetLocalRotationZ(engine::Random::Range(data.MinAngle, data.MaxAngle));
  if (pollution == nullptr) return;
  // Must precede the new routines: a growth or fade left from an earlier use would go on changing
  // this splash and could push it back to the pool while it is in use.
  pollution->StopAllCoroutines();
  if (data.FadesIn) {
    pollution->StartCoroutine(Grow(*splash, {s * data.FadeInStartingScale, s * data.FadeInStartingScale, s * data.FadeInStartingScale},
                                   {s, s, s}, data.FadeInDuration));
  }
  // Can run beside the growth, since one writes the scale and the other the colour.
  if (data.FadesOut && sprite != nullptr) {
    pollution->StartCoroutine(FadeOut(*splash, *sprite, data.SecondsUntilFadeOutStarts, data.FadeOutDuration));
  }
}

void SplatterSystem::CleanSplatters() {
  for (engine::GameObject* child : GetGameObject().GetChildren()) engine::Destroy(*child);
}
