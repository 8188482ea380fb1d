#pragma once
// An item box or a buff box on a stage. The citizen stands at it while its progress bar
// fills; then it opens, throws out its loot (gold, rubies and items, or buff pickups),
// gives experience (item boxes) and fades away.
//
// States: closed -> opening (the citizen's hit area touches it) -> closed again (the hit
// area leaves, another box or survivor is touched, the citizen dies, a door stops the stage)
// or -> open (the timer is reached; final). Progress is never kept: each touch starts at 0.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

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

class BoxObj : public engine::Component {
 public:
  enum class Type : int { Item = 0, Buff = 1 };

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Component& other) override;
  void OnTriggerExit2D(engine::Component& other) override;

  /// Base opening time in seconds.
  void SetOpenTime(float time) { m_fOpenTime = time; }
  bool GetIsOpen() const { return m_isOpen; }
  bool IsOpenStart() const { return m_isOpenStart; }
  /// Stops an opening in progress (its progress starts again from 0 at the next touch).
  void CloseBox();
  /// The tutorial's pointer over the box.
  void SetCursor();
  void DeleteCursor();

  // --- fields in the box's order ----------------------------------------------------------
  engine::Ref<engine::ui::ProgressBar> m_pProgress;
  engine::Ref<engine::anim::SkeletonAnimation> m_pSkeletonAnim;
  engine::Ref<Character> m_pChar;
  bool m_isOpen = false;
  bool m_isOpenStart = false;
  float m_fOpenTime = 0.0f;
  float m_fOpenTimer = 0.0f;
  float m_fRefreshOpenTime = 0.0f;
  Type m_eType = Type::Item;
  engine::Ref<engine::GameObject> m_pEffect;

 private:
  void OpenBox();
  void ShowProgress(bool show);
};
