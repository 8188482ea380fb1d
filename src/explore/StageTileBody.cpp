// The authored parts of the stage's tiles: the solid tiles' colliders, the door's collider
// and skeleton, the see-through tile's sprite.
#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"
#include "explore/StageTileObjects.h"
#include "explore/StageTiles.h"

void SetDoorColliderSolid(EndTileObj&, bool) {}

float DoorAnimationLength(const EndTileObj&, std::string_view) { return 0.0f; }

void SetPassAlpha(PassTileObj& tile, float alpha) {
  engine::GameObject& obj = tile.GetGameObject();
  if (obj.GetChildCount() == 0) return;
  if (auto* widget = obj.GetChild(0).GetComponent<engine::ui::Widget>()) widget->SetAlpha(alpha);
}

void AddTileObjectBody(engine::GameObject&, std::string_view) {}
void AddCharacterBody(engine::GameObject&) {}
