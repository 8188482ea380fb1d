// The stage operations a monster calls, as far as the stage's layers offer them: the run's
// experience is summed here, the exit door opens when the stage is cleared and play goes on;
// drops, HUD counters, the clear effect and the trail are left to their layers.
#include "explore/MonsterStage.h"

#include "engine/core/GameObject.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"

namespace MonsterStage {

void AddExp(PlayScene_Controller& scene, int exp) { scene.AddExpBar(exp); }

void DropGold(PlayScene_Controller&, const engine::Transform&) {}
void DropRuby(PlayScene_Controller&, const engine::Transform&) {}
void DropItemSet(PlayScene_Controller&, const engine::Transform&, const IntGrid&, const IntGrid&) {}

void ShowHit(PlayScene_Controller& scene, UnitBase& unit, const std::string& text, engine::Vector2 localPos,
             bool isReflection) {
  const engine::ui::Color colour = isReflection ? engine::ui::Color{0.392f, 0.196f, 0.0f, 1.0f}
                                                : engine::ui::Color{0.973f, 0.0f, 0.0f, 1.0f};
  const engine::ui::Color outline = isReflection ? engine::ui::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                                 : engine::ui::Color{0.176f, 0.0f, 0.0f, 1.0f};
  scene.ShowUpStringEffect(unit.GetTransform(), localPos, {0.5f, 0.5f, 1.0f}, {text, ShowUpMessageType::Normal}, colour,
                           outline);
}

void PollutionLabel(PlayScene_Controller& scene) { scene.SetPollutionLabel(); }
void MonsterLabel(PlayScene_Controller& scene) { scene.SetMonsterLabel(); }

void ReleaseStick(PlayScene_Controller& scene) {
  if (JoyStick* stick = scene.m_pJoyStick.Get()) {
    stick->Release();
    stick->GetGameObject().SetActive(false);
  }
}

void MoveCameraEndTile(PlayScene_Controller& scene) {
  if (PlayScene_Controller::Stage* stage = scene.GetNowStage()) {
    if (stage->m_pMapGenerator) {
      if (EndTileObj* door = stage->m_pMapGenerator->m_pEndTile.Get()) door->OpenDoor();
    }
  }
  StageClearEffect(scene);
  if (JoyStick* stick = scene.m_pJoyStick.Get()) stick->GetGameObject().SetActive(true);
  scene.SetUpdate(true);
}

void StageClearEffect(PlayScene_Controller&) {}

void LeaveSplatter(const std::shared_ptr<const SplatterData>&, engine::Vector3, engine::GameObject&, int) {}

void InitMissile(MissileObj&, int, engine::GameObject*, engine::Vector2, int, UnitBase&, PlayScene_Controller&) {}

}  // namespace MonsterStage
