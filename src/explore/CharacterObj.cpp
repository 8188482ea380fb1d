// Sections: start (the look and its costume), touch, rescuing over time, leaving, the
// rescue (record, experience, rescue buffs, fade-out), the tutorial pointer.
#include "explore/CharacterObj.h"

#include <algorithm>
#include <exception>
#include <string>

#include "data/StageManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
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

namespace {

// OnTriggerEnter2D starts the sound under this key and StopRescueSound ends it by the same key, so
// the two have to agree.
constexpr const char* kRescueSound = "dh_farping_prog";
// While the tutorial is on, a touch starts a rescue at this step and at no other; RescueMutation
// passes the same number on when the rescue is done.
constexpr int kTutorialRescueStep = 1225;

void StopRescueSound() {
  if (SoundManager::HasInstance()) SoundManager::Instance().Stop(kRescueSound);
}

bool HasAnimation(const engine::anim::SkeletonAnimation& skeleton, std::string_view name) {
  // The pointer is tested before the data is read, so a skeleton without data counts as having no
  // animation.
  return skeleton.GetSkeletonDataPtr() && skeleton.GetSkeletonData().FindAnimation(name) != nullptr;
}

/// Dresses the look; art the skeleton lacks is reported and the rest of the look kept.
template <class Dress>
void Dressing(const char* what, Dress&& dress) {
  // Each part of the look is dressed through its own call, so a throw ends that part alone: Start
  // still tries the face after a failed base. Exceptions not derived from std::exception pass
  // through.
  try {
    dress();
  } catch (const std::exception& e) {
    engine::LogHub::LogWarning(std::string("survivor ") + what + ": " + e.what());
  }
}

/// `value` raised by `percent` of `max`, capped at `max`.
float RaisedWithin(float value, float max, float percent) {
  // The gain is a share of `max`, not of `value`: with max 200 and 10 percent it is 20, so 50
  // becomes 70, while 190 would reach 210 and ends at 200.
  const float gain = max * percent / 100.0f;
  return value + gain >= max ? max : value + gain;
}

}  // namespace

// --- start -------------------------------------------------------------------------------------

void CharacterObj::Start() {
  m_isRescue = false;
  m_isRescueStart = false;
  m_fRescueTimer = 0.0f;
  ShowProgress(false);
  // Grade 1 selects the mutant skeleton. A survivor without a record counts as no mutant and shows
  // the people skeleton; a record that is set must carry its data.
  const bool isMutant = m_pTempCharacterOwn && m_pTempCharacterOwn->m_pData->m_iGrade == 1;
  if (engine::anim::SkeletonAnimation* mutant = m_pMutationSkeleton.Get()) mutant->GetGameObject().SetActive(isMutant);
  if (engine::anim::SkeletonAnimation* people = m_pPeopleSkeleton.Get()) people->GetGameObject().SetActive(!isMutant);
  // RescueMutation works on this choice later, for the happy face, the animation and the fade.
  m_pSkeletonAnim = isMutant ? m_pMutationSkeleton : m_pPeopleSkeleton;
  engine::anim::SkeletonAnimation* look = m_pSkeletonAnim.Get();
  if (look == nullptr) return;
  // The flip comes before the data test, so a look without a record or skeleton data still gets
  // its random facing.
  look->SetFlipX(engine::Random::Range(1, 3) == 1);
  if (!m_pTempCharacterOwn || !look->GetSkeletonDataPtr()) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  const CharacterManager::CharacterBaseData& data = *m_pTempCharacterOwn->m_pData;
  Dressing("base", [&] { characters.SetBaseCostume(*look, data); });
  // The survivor waits with this face; RescueMutation swaps it for "happy".
  Dressing("face", [&] { characters.SetFaceCostume(*look, data, "sad"); });
  Dressing("equipment", [&] { characters.SetEquipItemCostume(*look, data, m_pTempCharacterOwn->m_lEquipItem); });
}

void CharacterObj::ShowProgress(bool show) {
  if (engine::ui::ProgressBar* bar = m_pProgress.Get()) {
    // Emptied before it is shown, so a new touch does not begin with the fill of the one before.
    // Hiding leaves the value alone.
    if (show) bar->SetValue(0.0f);
    bar->GetGameObject().SetActive(show);
  }
}

// --- touch ----------------------------------------------------------------------------------------

void CharacterObj::OnTriggerEnter2D(engine::Component& other) {
  // A rescued survivor stays active while it fades, so a touch in that time must not start it
  // again.
  if (m_isRescue) return;
  Character* character = CharacterOfTarget(other);
  if (character == nullptr) return;
  // Stored before the tutorial and state checks, so m_pChar may name a citizen whose touch started
  // nothing. Whether a rescue is running is told by m_isRescueStart, not by this pointer.
  m_pChar = character;
  if (TutorialGate::IsEnable() && TutorialGate::GetNowStep() != kTutorialRescueStep) return;
  const UnitBase::UnitState state = character->GetUnitState();
  // A citizen refused here is not tried again by Update; it takes another enter event to start the
  // rescue.
  if (state == UnitBase::UnitState::Stun || state == UnitBase::UnitState::Dead) return;

  // The citizen does one thing at a time, so its box and its earlier rescue are ended first. The
  // earlier survivor's RescueOut also stops the sound under the shared key, so it has to run
  // before Play below, or it would silence the new rescue.
  character->SetUnitState(UnitBase::UnitState::Dig);
  if (BoxObj* box = character->GetNowBox()) box->CloseBox();
  if (CharacterObj* previous = character->GetNowRescueCharacter()) previous->RescueOut();
  m_isRescueStart = true;
  m_fRescueTimer = 0.0f;
  ShowProgress(true);
  character->SetNowRescueChracter(this);
  if (SoundManager::HasInstance()) SoundManager::Instance().Play(kRescueSound, 2, true);
}

// --- rescuing over time ------------------------------------------------------------------------------

void CharacterObj::Update() {
  if (!m_isRescueStart || m_isRescue) return;
  m_fRescueTimer += engine::Time::DeltaTime();
  if (engine::ui::ProgressBar* bar = m_pProgress.Get()) {
    // With a rescue time of 2 s and 0.5 s passed the bar stands at 0.25. A rescue time of 0 would
    // divide by zero; it shows a full bar instead, and the check below completes the rescue in the
    // same update.
    bar->SetValue(m_fRescueTime > 0.0f ? std::clamp(m_fRescueTimer / m_fRescueTime, 0.0f, 1.0f) : 1.0f);
  }
  // RescueMutation sets m_isRescue and clears m_isRescueStart, so the test at the top keeps this
  // from firing twice.
  if (m_fRescueTime <= m_fRescueTimer) RescueMutation();
}

// --- leaving -------------------------------------------------------------------------------------------

void CharacterObj::OnTriggerExit2D(engine::Component& other) {
  if (CharacterOfTarget(other) == nullptr) return;
  Character* character = m_pChar.Get();
  // A dead citizen must keep its state, which would otherwise become Normal below. The last test
  // also covers a citizen walking off after a finished rescue, since RescueMutation has cleared
  // the flag.
  if (character == nullptr || character->GetUnitState() == UnitBase::UnitState::Dead || !m_isRescueStart) return;
  // The state changes only while the scene is started; the rescue is broken off either way.
  if (character->m_pPlayScene != nullptr && character->m_pPlayScene->IsStart()) {
    character->SetUnitState(UnitBase::UnitState::Normal);
  }
  RescueOut();
  character->SetNowRescueChracter(nullptr);
}

// Resets this survivor only. The citizen's state and its pointer to the survivor stay as they are:
// OnTriggerExit2D clears that pointer itself, OnTriggerEnter2D overwrites it with the new
// survivor.
void CharacterObj::RescueOut() {
  ShowProgress(false);
  m_isRescueStart = false;
  StopRescueSound();
}

// --- the rescue -------------------------------------------------------------------------------------------

void CharacterObj::RescueMutation() {
  // Runs for people as well as mutants, in spite of the name: the look is whichever skeleton Start
  // chose.
  engine::anim::SkeletonAnimation* look = m_pSkeletonAnim.Get();
  if (look != nullptr && look->GetSkeletonDataPtr() && m_pTempCharacterOwn) {
    Dressing("face", [&] { CharacterManager::GetInst().SetFaceCostume(*look, *m_pTempCharacterOwn->m_pData, "happy"); });
    const std::string smile = "smile_" + std::to_string(engine::Random::Range(1, 5));
    Dressing("smile", [&] { look->SetAttachment("smile", smile); });
  }
  if (look != nullptr && HasAnimation(*look, "rescue")) look->SetAnimation(0, "rescue", false);
  ShowProgress(false);
  // Final: nothing in this class but Start clears m_isRescue, and while it is set both Update and
  // OnTriggerEnter2D return at once.
  m_isRescue = true;
  m_isRescueStart = false;

  Character* character = m_pChar.Get();
  PlayScene_Controller* scene = character != nullptr ? character->m_pPlayScene : nullptr;
  // The saturating add holds the count at its limit instead of letting it overflow. It counts the
  // survivor even when there is no record to hand over.
  if (scene != nullptr) scene->m_iRescueCnt = saturate::Add(scene->m_iRescueCnt, 1);
  if (engine::GameObject* effect = m_pEffect.Get()) effect->SetActive(false);
  if (engine::GameObject* help = m_pHelp.Get()) help->SetActive(false);
  if (character != nullptr) {
    if (m_pTempCharacterOwn) {
      // The rescued survivor joins the run's list as a record of its own.
      auto record = std::make_shared<CharacterManager::CharacterOwn>();
      *record->m_pData = *m_pTempCharacterOwn->m_pData;
      record->m_lEquipItem = m_pTempCharacterOwn->m_lEquipItem;
      // The record is moved into the call and must not be used after it.
      character->GetCitizen(std::move(record));
    }
    character->SetUnitState(UnitBase::UnitState::Normal);
    // Cleared only if it still names this survivor, so a rescue the citizen has with another one
    // is not dropped.
    if (character->GetNowRescueCharacter() == this) character->SetNowRescueChracter(nullptr);
    // GetBuff is more than a lookup: a buff it finds goes through PopupFound and may play its
    // popup. So it is asked here, at the moment the bonus is given.
    if (const BuffPtr hp = character->GetBuff(BuffManager::Type::RescueHpPlusRate, 0, false)) {
      character->SetHp(RaisedWithin(character->GetHp(), character->GetMaxHp(), hp->m_fValue));
    }
    if (const BuffPtr rp = character->GetBuff(BuffManager::Type::RescueRpPlusRate, 0, false)) {
      character->SetRp(RaisedWithin(character->GetRp(), character->GetMaxRp(), rp->m_fValue));
    }
    const PlayScene_Controller::Stage* now = scene != nullptr ? scene->GetNowStage() : nullptr;
    // A row can only be found through a stage, and a stage only through a scene, which is why
    // `scene` needs no test of its own below. Without a row no experience is given.
    if (const StageManager::StageDataPtr row = now != nullptr ? StageManager::GetInst().GetStageById(now->m_iId) : nullptr) {
      int exp = row->m_iRescueExp;
      if (const BuffPtr plus = character->GetBuff(BuffManager::Type::RescueExpPlusRate, 0, false)) {
        // The bonus loses its fraction: 55 experience with 10 percent gives 5.5, so 5 is added for
        // 60. The 64-bit cast leaves room for a bonus beyond int before the saturating add.
        exp = saturate::Add(exp, static_cast<std::int64_t>(plus->m_fValue / 100.0f * static_cast<float>(exp)));
      }
      scene->AddExpBar(exp);
    }
  }
  StopRescueSound();
  if (TutorialGate::IsEnable()) {
    TutorialGate::IncreaseNowStep(kTutorialRescueStep);
    DeleteCursor();
  }
  if (engine::GameObject* collider = GetGameObject().FindChild("Collider")) {
    // If the child or its collider is missing, m_isRescue still turns further touches away.
    if (auto* circle = collider->GetComponent<engine::physics::CircleCollider2D>()) circle->SetEnabled(false);
  }

  // Fade-out: the "rescue" animation plays out, the look fades in 0.5 s, the object goes
  // inactive; the survivor stays in its stage's list.
  const float wait = look != nullptr && HasAnimation(*look, "rescue") ? look->GetAnimationDuration("rescue") : 0.0f;
  // The callback runs after the wait and the fade, when the object may be gone, so it holds a Ref
  // and asks it again instead of keeping a plain pointer.
  engine::Ref<engine::GameObject> self(GetGameObject());
  engine::tween::Sequence fade = engine::tween::NewSequence();
  // With an animation of 1.2 s the object goes inactive after 1.7 s. Without one the wait is 0 and
  // the fade starts at once; without a look only the callback remains.
  fade.AppendInterval(wait);
  if (look != nullptr) {
    fade.Append(engine::tween::Alpha(look->GetGameObject(), 0.0f, 0.5f).From(1.0f).SetEase(engine::tween::Ease::Linear));
  }
  fade.AppendCallback([self] {
    if (engine::GameObject* survivor = self.Get()) survivor->SetActive(false);
  });
  fade.SetTarget(GetGameObject());
}

// --- tutorial pointer -------------------------------------------------------------------------------------------

void CharacterObj::SetCursor() {
  const Resource cursor = ResourcesManager::GetInst().GetUIResources("SpriteTutorialCursor");
  if (!cursor) return;
  engine::GameObject& pointer = cursor->Instantiate(&GetGameObject());
  pointer.GetTransform().SetLocalPosition({0.0f, 0.6f, -1.0f});
  const engine::Vector3 scale = pointer.GetTransform().GetLocalScale();
  // The target is relative to the pointer's own scale: 2 grows to 3 and back, half a second each
  // way, without end.
  engine::tween::Scale(pointer, {scale.x * 1.5f, scale.y * 1.5f, scale.z * 1.5f}, 0.5f)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
}

void CharacterObj::DeleteCursor() {
  // Found by the name the instance carries, so a renamed resource in SetCursor needs the same
  // change here. The pointer is only hidden, not destroyed.
  if (engine::GameObject* pointer = GetGameObject().FindChild("SpriteTutorialCursor(Clone)")) pointer->SetActive(false);
}
