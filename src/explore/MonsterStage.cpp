// The stage operations a monster calls, as far as the stage's layers offer them.
#include "explore/MonsterStage.h"

#include "engine/core/GameObject.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/SplatterSystem.h"

namespace MonsterStage {

// The amount goes on as given, so a zero or negative `exp` reaches the experience bar unfiltered.
void AddExp(PlayScene_Controller& scene, int exp) { scene.AddExpBar(exp); }

void DropGold(PlayScene_Controller& scene, const engine::Transform& at) { scene.DropGold(at); }
void DropRuby(PlayScene_Controller& scene, const engine::Transform& at) { scene.DropRuby(at); }
// Both weight tables are handed on unaltered; a change to the weights for one kill has to be in
// the grid the caller passes.
void DropItemSet(PlayScene_Controller& scene, const engine::Transform& at, const IntGrid& cntRate, const IntGrid& setRate) {
  scene.DropItemSet(at, cntRate, setRate);
}

void ShowHit(PlayScene_Controller& scene, UnitBase& unit, const std::string& text, engine::Vector2 localPos,
             bool isReflection) {
  // Components run from 0 to 1: the reflected brown 0.392, 0.196, 0 is about 100, 50, 0 in 8-bit
  // terms, and the direct hit's red 0.973 is about 248.
  const engine::ui::Color colour = isReflection ? engine::ui::Color{0.392f, 0.196f, 0.0f, 1.0f}
                                                : engine::ui::Color{0.973f, 0.0f, 0.0f, 1.0f};
  // The outline follows the same flag as the fill, so the two choices must change together: white
  // goes round the dark brown, near-black red round the bright red.
  const engine::ui::Color outline = isReflection ? engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                 : engine::ui::Color{0.176f, 0.0f, 0.0f, 1.0f};
  scene.ShowUpStringEffect(unit.GetTransform(), localPos, {0.5f, 0.5f, 1.0f}, {text, ShowUpMessageType::Normal}, colour,
                           outline);
}

void PollutionLabel(PlayScene_Controller& scene) { scene.SetPollutionLabel(); }
void MonsterLabel(PlayScene_Controller& scene) { scene.SetMonsterLabel(); }

// Does nothing when the scene holds no stick. The release comes first, while the stick's object
// has not yet been deactivated by this call.
void ReleaseStick(PlayScene_Controller& scene) {
  if (JoyStick* stick = scene.m_pJoyStick.Get()) {
    stick->Release();
    stick->GetGameObject().SetActive(false);
  }
}

void MoveCameraEndTile(PlayScene_Controller& scene) { scene.MoveCameraEndTile(); }

void StageClearEffect(PlayScene_Controller& scene) { scene.StageClearEffect(); }

void LeaveSplatter(const std::shared_ptr<const SplatterData>& data, engine::Vector3 position, engine::GameObject& parent,
                   int pollutionDamage) {
  // Without splat data or a splatter system the call leaves no splat and reports nothing. The test
  // of `data` must stay ahead of `*data`, which would otherwise dereference null.
  if (data && SplatterSystem::Instance) SplatterSystem::Instance->LeaveSplatter(*data, position, &parent, pollutionDamage);
}

void InitMissile(MissileObj& missile, int missileId, engine::GameObject* target, engine::Vector2 dir, int damage,
                 UnitBase& shotUnit, PlayScene_Controller& scene) {
  // `target` is the one argument that can be null, and it is passed on unchecked.
  missile.Init(missileId, target, dir, damage, shotUnit, scene);
}

}  // namespace MonsterStage
