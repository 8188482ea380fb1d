#pragma once
// A survivor waiting on a stage, a mutant or a citizen. The citizen stands at it while its
// progress bar fills; then the survivor is rescued: it joins the run's rescued list, the
// citizen gains experience (and HP or RP with rescue buffs), and the survivor fades away.
//
// States: waiting -> rescuing (the citizen's hit area touches it) -> waiting (the hit area
// leaves, a box is touched, the citizen dies, a door stops the stage) or -> rescued
// (final). Progress is never kept: each touch starts at 0.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "model/CharacterManager.h"

namespace engine::ui {
class ProgressBar;
}
namespace engine::anim {
class SkeletonAnimation;
}
namespace engine {
class GameObject;
}
class Character;

class CharacterObj : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Component& other) override;
  void OnTriggerExit2D(engine::Component& other) override;

  /// Seconds the citizen must stay at the survivor to rescue it.
  void SetRescueTime(float time) { m_fRescueTime = time; }
  float GetRescueTime() const { return m_fRescueTime; }
  bool IsRescue() const { return m_isRescue; }
  bool IsRescueStart() const { return m_isRescueStart; }
  /// Breaks a rescue in progress off.
  void RescueOut();
  /// The tutorial's pointer over the survivor.
  void SetCursor();
  void DeleteCursor();

  // --- fields in the survivor's order -------------------------------------------------------
  engine::Ref<engine::ui::ProgressBar> m_pProgress;
  engine::Ref<engine::anim::SkeletonAnimation> m_pMutationSkeleton;
  engine::Ref<engine::anim::SkeletonAnimation> m_pPeopleSkeleton;
  engine::Ref<engine::GameObject> m_pEffect;
  engine::Ref<engine::anim::SkeletonAnimation> m_pSkeletonAnim;
  engine::Ref<Character> m_pChar;
  bool m_isRescue = false;
  bool m_isRescueStart = false;
  float m_fRescueTime = 0.0f;
  float m_fRescueTimer = 0.0f;
  engine::Ref<engine::GameObject> m_pHelp;
  std::shared_ptr<CharacterManager::TempCharacterOwn> m_pTempCharacterOwn;

 private:
  void RescueMutation();
  void ShowProgress(bool show);
};
