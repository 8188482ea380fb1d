// Sections: start and touch, opening over time, leaving, closing, opening (loot, experience,
// fade-out), the tutorial pointer.
#include "explore/BoxObj.h"

#include <algorithm>
#include <string>

#include "data/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Slider.h"
#include "explore/Character.h"
#include "explore/ItemObj.h"
#include "explore/PlayScene_Controller.h"
#include "frame/ResourcesManager.h"
#include "frame/SoundManager.h"
#include "frame/TutorialGate.h"
#include "model/Saturate.h"
#include "services/SocialManager.h"

namespace {

// One constant names the opening sound for both its start and its stop, so both calls act on the
// same sound.
constexpr const char* kOpeningSound = "dh_farping_prog";
/// The tutorial step at which the player opens a box.
constexpr int kTutorialBoxStep = 1225;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

/// True when the box's art has the animation "open".
bool HasOpen(const engine::anim::SkeletonAnimation& skeleton) {
  // The data pointer is tested first because the getter next to it hands out a reference. Both the
  // opening and the fade-out ask here, so art without this animation skips it and adds no wait.
  return skeleton.GetSkeletonDataPtr() && skeleton.GetSkeletonData().FindAnimation("open") != nullptr;
}

void StopOpeningSound() {
  if (SoundManager::HasInstance()) SoundManager::Instance().Stop(kOpeningSound);
}

}  // namespace

// --- start and touch --------------------------------------------------------------------------

void BoxObj::Start() {
  m_isOpen = false;
  m_isOpenStart = false;
  ShowProgress(false);
}

// Only showing sets the bar back to 0; hiding leaves its last value, which nobody sees until the
// next touch resets it.
void BoxObj::ShowProgress(bool show) {
  if (engine::ui::ProgressBar* bar = m_pProgress.Get()) {
    if (show) bar->SetValue(0.0f);
    bar->GetGameObject().SetActive(show);
  }
}

void BoxObj::OnTriggerEnter2D(engine::Component& other) {
  if (m_isOpen) return;
  Character* character = CharacterOfTarget(other);
  if (character == nullptr) return;
  // Stored before the tutorial and state checks, so a refused touch also leaves a character here.
  // The exit handler therefore relies on m_isOpenStart, not on this reference, to know that an
  // opening runs.
  m_pChar = character;
  if (TutorialGate::IsEnable() && TutorialGate::GetNowStep() != kTutorialBoxStep) return;
  const UnitBase::UnitState state = character->GetUnitState();
  if (state == UnitBase::UnitState::Stun || state == UnitBase::UnitState::Dead) return;

  character->SetUnitState(UnitBase::UnitState::Dig);
  // CloseBox changes neither the unit state nor the character's current box, so the Dig state set
  // above survives it. If the previous box is this one, the lines below simply start it again from
  // 0.
  if (BoxObj* previous = character->GetNowBox()) previous->CloseBox();
  if (CharacterObj* rescue = character->GetNowRescueCharacter()) rescue->RescueOut();

  float time = m_fOpenTime;
  if (const BuffPtr focus = character->GetBuff(BuffManager::Type::FocusStimulant, 0, false)) {
    // The buff's value is a percentage off: 4 s with a value of 25 gives 4 - 4 * 0.25 = 3 s. The
    // clamp keeps values over 100 from making the time negative; at 100 the box opens on its next
    // Update.
    time -= time * Clamp01(focus->m_fValue / 100.0f);
  }
  // The duration is fixed at the touch, so a buff gained or lost while the bar fills doesn't
  // change it.
  m_fRefreshOpenTime = time;
  m_isOpenStart = true;
  m_fOpenTimer = 0.0f;
  ShowProgress(true);
  character->SetNowBox(this);
  if (SoundManager::HasInstance()) SoundManager::Instance().Play(kOpeningSound, 2, true);
}

// --- opening over time --------------------------------------------------------------------------

void BoxObj::Update() {
  if (!m_isOpenStart || m_isOpen) return;
  m_fOpenTimer += engine::Time::DeltaTime();
  if (engine::ui::ProgressBar* bar = m_pProgress.Get()) {
    // A duration of 0 shows a full bar instead of dividing by zero, and the check below then opens
    // the box in the same frame.
    bar->SetValue(m_fRefreshOpenTime > 0.0f ? Clamp01(m_fOpenTimer / m_fRefreshOpenTime) : 1.0f);
  }
  if (m_fOpenTimer >= m_fRefreshOpenTime) OpenBox();
}

// --- leaving and closing ------------------------------------------------------------------------------

void BoxObj::OnTriggerExit2D(engine::Component& other) {
  if (CharacterOfTarget(other) == nullptr) return;
  Character* character = m_pChar.Get();
  // A dead character returns here, before the Normal state could overwrite Dead. An exit without a
  // running opening, such as after a refused touch, changes nothing.
  if (character == nullptr || character->GetUnitState() == UnitBase::UnitState::Dead || !m_isOpenStart) return;
  if (character->m_pPlayScene != nullptr && character->m_pPlayScene->IsStart()) {
    character->SetUnitState(UnitBase::UnitState::Normal);
  }
  CloseBox();
  character->SetNowBox(nullptr);
}

// Leaves the character's state and current box to the caller: a new touch replaces them, an exit
// clears them. The timer keeps its old value until OnTriggerEnter2D zeroes it.
void BoxObj::CloseBox() {
  ShowProgress(false);
  m_isOpenStart = false;
  StopOpeningSound();
}

// --- opening ---------------------------------------------------------------------------------------

void BoxObj::OpenBox() {
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) {
    if (HasOpen(*skeleton)) skeleton->SetAnimation(0, "open", false);
  }
  ShowProgress(false);
  // Must be set before the scan of all boxes below, or an item box would count itself as still
  // closed and the achievement could not be reached.
  m_isOpen = true;
  m_isOpenStart = false;

  Character* character = m_pChar.Get();
  PlayScene_Controller* scene = character != nullptr ? character->m_pPlayScene : nullptr;
  if (scene != nullptr) {
    // The last unopened item box of the whole run.
    bool allOpen = true;
    // Goes through every stage of the map, not just the current one. Buff boxes and references to
    // boxes that are gone don't hold the achievement back.
    for (const auto& [n, stage] : scene->GetStageMap()) {
      for (const auto& ref : stage->m_pItemBoxObjs) {
        const BoxObj* box = ref.Get();
        if (box != nullptr && box->m_eType == Type::Item && !box->m_isOpen) allOpen = false;
      }
    }
    if (allOpen && !TutorialGate::IsEnable()) SocialManager::GetInst().ReportProgress("Achievement_10", 100.0f);

    const PlayScene_Controller::Stage* now = scene->GetNowStage();
    // Outside a stage or without a table row, the box still opens and fades but drops nothing and
    // gives no experience.
    const StageManager::StageDataPtr row = now != nullptr ? StageManager::GetInst().GetStageById(now->m_iId) : nullptr;
    const engine::Transform& at = GetTransform();
    if (row && m_eType == Type::Buff) {
      scene->DropBuffSet(at, row->m_aBoxBuffCntRate, row->m_aBoxBuffSetRate);
    } else if (row) {
      scene->m_iGetBoxCnt = saturate::Add(scene->m_iGetBoxCnt, 1);
      scene->DropGold(at);
      scene->DropRuby(at);
      // The character can't be null here, because the scene was read through it.
      const IntGrid counts = PlayScene_Controller::LuckCutZeroCount(row->m_aBoxItemCntRate, *character);
      scene->DropItemSet(at, counts, row->m_aBoxItemSetRate);
      int exp = row->m_iBoxExp;
      if (const BuffPtr plus = character->GetBuff(BuffManager::Type::OpenBoxExpPlusRate, 0, false)) {
        // The bonus is a percentage of the base, cut to a whole number: 25 experience with a value
        // of 50 adds 12, not 12.5, for 37 in all.
        exp = saturate::Add(exp, static_cast<std::int64_t>(plus->m_fValue / 100.0f * static_cast<float>(exp)));
      }
      scene->AddExpBar(exp);
    }
  }
  if (TutorialGate::IsEnable()) {
    TutorialGate::IncreaseNowStep(kTutorialBoxStep);
    DeleteCursor();
  }
  if (character != nullptr) {
    character->SetUnitState(UnitBase::UnitState::Normal);
    // The current box is cleared only if it is still this one, so another box registered since
    // keeps its place.
    if (character->GetNowBox() == this) character->SetNowBox(nullptr);
  }
  if (engine::GameObject* effect = m_pEffect.Get()) effect->SetActive(false);
  StopOpeningSound();
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("etc-sound0017");
  if (engine::GameObject* collider = GetGameObject().FindChild("Collider")) {
    // With the circle off, the opened box takes no more touches through it. Should switching it
    // off raise an exit, OnTriggerExit2D returns at once because m_isOpenStart is already false.
    if (auto* circle = collider->GetComponent<engine::physics::CircleCollider2D>()) circle->SetEnabled(false);
  }

  // Fade-out: the "open" animation plays out, the art fades in 0.5 s, the box goes inactive.
  float wait = 0.0f;
  engine::GameObject* art = nullptr;
  if (engine::anim::SkeletonAnimation* skeleton = m_pSkeletonAnim.Get()) {
    wait = HasOpen(*skeleton) ? skeleton->GetAnimationDuration("open") : 0.0f;
    art = &skeleton->GetGameObject();
  }
  // The callback runs after the delay and fade, when the box may already be gone, so it holds a
  // checked reference rather than a raw pointer.
  engine::Ref<engine::GameObject> self(GetGameObject());
  engine::tween::Sequence fade = engine::tween::NewSequence();
  fade.AppendInterval(wait);
  if (art != nullptr) fade.Append(engine::tween::Alpha(*art, 0.0f, 0.5f).From(1.0f).SetEase(engine::tween::Ease::Linear));
  fade.AppendCallback([self] {
    if (engine::GameObject* box = self.Get()) box->SetActive(false);
  });
  fade.SetTarget(GetGameObject());
}

// --- tutorial pointer ------------------------------------------------------------------------------------

void BoxObj::SetCursor() {
  const Resource cursor = ResourcesManager::GetInst().GetUIResources("SpriteTutorialCursor");
  if (!cursor) return;
  engine::GameObject& pointer = cursor->Instantiate(&GetGameObject());
  pointer.GetTransform().SetLocalPosition({0.0f, 0.6f, -1.0f});
  const engine::Vector3 scale = pointer.GetTransform().GetLocalScale();
  // The target is taken from the pointer's own scale, so it swings between its normal size and 1.5
  // times that, without end.
  engine::tween::Scale(pointer, {scale.x * 1.5f, scale.y * 1.5f, scale.z * 1.5f}, 0.5f)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void BoxObj::DeleteCursor() {
  // Finds the pointer by its instance name, so renaming the resource in SetCursor means changing
  // this string too. The pointer is hidden, not destroyed.
  if (engine::GameObject* pointer = GetGameObject().FindChild("SpriteTutorialCursor(Clone)")) pointer->SetActive(false);
}
