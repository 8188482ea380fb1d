#pragma once
// The exploration HUD's widgets built in code: the bars, the info block with its counters and
// loot rows, the stage number, the mission rows and banner, the glow, the buff list, the
// remaining-monster arrows and radar, and the templates the HUD copies (floating text, arrow,
// buff row, debuff icon). The HUD's operations are PlayScene_Controller's (PlayScene_Hud*.cpp).

#include <memory>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class Prefab;
}  // namespace engine
class PlayScene_Controller;

/// The pulse of the screen glow: its alpha runs to 0.3 and back in `m_fDuration` seconds.
class HudGlowPulse : public engine::Component {
 public:
  float GetDuration() const { return m_fDuration; }
  /// Restarts the pulse with a new length.
  void SetDuration(float duration);
  void OnDestroy() override { m_kPulse.Kill(); }

 private:
  float m_fDuration = 1.0f;
  engine::tween::TweenHandle m_kPulse;
};

/// Builds the HUD under `hud` (the in-game panel) and the mission list's rows under
/// `missionList`, and sets the scene's HUD fields.
void BuildExploreHud(engine::GameObject& uiRoot, engine::GameObject& hud, engine::GameObject& missionList,
                     PlayScene_Controller& scene);

/// The floating-text template: an outlined text (TextMeshOutLine with four outline copies).
std::shared_ptr<const engine::Prefab> ShowUpTextTemplate();
/// The icon of a running debuff above a unit.
std::shared_ptr<const engine::Prefab> DebuffIconTemplate();
