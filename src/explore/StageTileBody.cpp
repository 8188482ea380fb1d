// The authored parts of the stage's tiles and units: the walls' grid collider, the tile
// objects' triggers and the door's box, the see-through tile's sprite, the bodies of the
// citizen and of the monsters.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/tilemap/TileMap.h"
#include "engine/ui/Widget.h"
#include "explore/StageTileObjects.h"
#include "explore/StageTiles.h"

namespace {

constexpr float kCell = 0.32f;

}  // namespace

void AddWallColliders(engine::GameObject& blockLayer) {
  // The layer hands its solid cells to the grid collider beside it at each rebuild.
  blockLayer.AddComponent<engine::physics::TileGridCollider2D>();
}

void SetDoorColliderSolid(EndTileObj& door, bool solid) {
  if (auto* box = door.GetComponent<engine::physics::BoxCollider2D>()) box->SetIsTrigger(!solid);
}

float DoorAnimationLength(const EndTileObj&, std::string_view) { return 0.0f; }

void SetPassAlpha(PassTileObj& tile, float alpha) {
  engine::GameObject& obj = tile.GetGameObject();
  if (obj.GetChildCount() == 0) return;
  if (auto* widget = obj.GetChild(0).GetComponent<engine::ui::Widget>()) widget->SetAlpha(alpha);
}

void AddTileObjectBody(engine::GameObject& tileObject, std::string_view name) {
  auto& box = tileObject.AddComponent<engine::physics::BoxCollider2D>();
  if (name == "PassTile") {
    box.SetSize({kCell, kCell});
    box.SetIsTrigger(true);
    return;
  }
  // The entry tile and the door cover the two cells of the gap and half a cell around.
  box.SetSize({2.0f * kCell, 2.0f * kCell});
  box.SetIsTrigger(name == "StartTile");
}

void AddCharacterBody(engine::GameObject& character) {
  auto& body = character.AddComponent<engine::physics::Rigidbody2D>();
  body.SetBodyType(engine::physics::BodyType::Dynamic);
  auto& capsule = character.AddComponent<engine::physics::CapsuleCollider2D>();
  capsule.SetSize({0.2f, 0.3f});
  if (engine::GameObject* target = character.FindChild("TargetCollider")) {
    auto& hit = target->AddComponent<engine::physics::CapsuleCollider2D>();
    hit.SetSize({0.25f, 0.4f});
    hit.SetIsTrigger(true);
  }
}

void AddMonsterBody(engine::GameObject& monster) {
  auto& body = monster.AddComponent<engine::physics::Rigidbody2D>();
  body.SetBodyType(engine::physics::BodyType::Dynamic);
  monster.AddComponent<engine::physics::CircleCollider2D>().SetRadius(0.12f);
}
