#pragma once
// Pollution on the floor: the splashes that pollution-leaving monsters lay, and the emitter
// that lays them.
//
// Sections: PollutionObj (a splash: hurts the citizen's body on entry while it is vivid),
// SplatterData (how one monster's splashes look and live), SplatterSystem (the emitter).
//
// Splashes come from the pollution-liquid pool and go back to it when they have faded. A
// splash whose pool was disposed meanwhile (a new stage preparation, the lobby) is not
// given back: the current pool ignores objects it does not hold.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiTypes.h"

namespace engine {
class GameObject;
}

/// A pollution-liquid splash.
class PollutionObj : public engine::Component {
 public:
  void OnTriggerEnter2D(engine::Component& other) override;
  /// The splash's opacity (its sprite's alpha; 1 without a sprite).
  float GetAlpha() const;

  /// Damage of the splash, written by the emitter for each emission.
  int m_iAttackPower = 0;
};

/// How one monster's splashes look and live.
class SplatterData {
 public:
  /// Picture names; one is chosen per splash.
  std::vector<std::string> SplatterSprites;
  int NumberOfSplattersPerEmission = 1;
  float MinScale = 1.0f;
  float MaxScale = 1.0f;
  /// Rotation about the view axis, in degrees.
  float MinAngle = 0.0f;
  float MaxAngle = 0.0f;
  /// Range of the colour multiplier.
  float MinIntensity = 1.0f;
  float MaxIntensity = 1.0f;
  /// Range of the initial opacity.
  float MinAlpha = 1.0f;
  float MaxAlpha = 1.0f;
  bool FadesIn = false;
  float FadeInDuration = 0.0f;
  /// Start scale of the growth as a fraction of the final scale.
  float FadeInStartingScale = 0.0f;
  bool FadesOut = false;
  float SecondsUntilFadeOutStarts = 0.0f;
  float FadeOutDuration = 0.0f;
  /// Largest step between consecutive splashes of one emission.
  float RandomPosRange = 0.0f;
  engine::ui::Color SplatterColor{};
};

/// The scene's splash emitter.
class SplatterSystem : public engine::Component {
 public:
  /// The emitter of the current scene (none when it is gone).
  static engine::Ref<SplatterSystem> Instance;

  void Awake() override;

  /// Lays data.NumberOfSplattersPerEmission splashes from `position` (x and y; each one a
  /// random step of up to RandomPosRange right and up of the previous one) at depth 9 under
  /// `parent`, each hurting by `pollutionDamage`. Without a free splash in the pool nothing
  /// is laid.
  void LeaveSplatter(const SplatterData& data, engine::Vector3 position, engine::GameObject* parent,
                     int pollutionDamage);
  /// Destroys every child object of the emitter's own object.
  void CleanSplatters();

 private:
  void EmitSplatter(const SplatterData& data, engine::Vector3 position, engine::GameObject* parent,
                    int pollutionDamage);
};
