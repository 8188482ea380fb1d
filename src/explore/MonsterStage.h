#pragma once
// What a monster asks of the stage's other layers: the run's experience, the drops, the HUD's
// floating texts and counters, the stage-clear sequence, the pollution trail and the
// missiles it fires. Each goes through one function here, so the monster reads the same
// whichever layer answers it.

#include <memory>
#include <string>

#include "data/CellKinds.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayScene_Controller;
class UnitBase;
class MissileObj;
class SplatterData;

namespace MonsterStage {

/// Experience of a kill for the run (the HUD's experience bar).
void AddExp(PlayScene_Controller& scene, int exp);
/// The kill's gold and ruby drops by the current stage row's chances, and its items.
void DropGold(PlayScene_Controller& scene, const engine::Transform& at);
void DropRuby(PlayScene_Controller& scene, const engine::Transform& at);
void DropItemSet(PlayScene_Controller& scene, const engine::Transform& at, const IntGrid& cntRate, const IntGrid& setRate);
/// The floating "HP -n" over a hit monster at `localPos` of it; a reflected hit in brown.
void ShowHit(PlayScene_Controller& scene, UnitBase& unit, const std::string& text, engine::Vector2 localPos,
             bool isReflection);
/// The HUD's pollution label and the killed-monster counter.
void PollutionLabel(PlayScene_Controller& scene);
void MonsterLabel(PlayScene_Controller& scene);
/// Releases and hides the joystick.
void ReleaseStick(PlayScene_Controller& scene);
/// The exit-door camera sequence of a cleared stage, and the clear effect.
void MoveCameraEndTile(PlayScene_Controller& scene);
void StageClearEffect(PlayScene_Controller& scene);
/// A splat of the trail at `position` under the stage map `parent`.
void LeaveSplatter(const std::shared_ptr<const SplatterData>& data, engine::Vector3 position, engine::GameObject& parent,
                   int pollutionDamage);
/// Starts a missile made by a shooter.
void InitMissile(MissileObj& missile, int missileId, engine::GameObject* target, engine::Vector2 dir, int damage,
                 UnitBase& shotUnit, PlayScene_Controller& scene);

}  // namespace MonsterStage
