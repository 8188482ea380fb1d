#include "explore/StageTileObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Widget.h"
#include "explore/Character.h"
#include "explore/StageTiles.h"

std::shared_ptr<const engine::Prefab> StageTileObjectTemplate(std::string_view name) {
  static const auto start = std::make_shared<const engine::Prefab>("StartTile", [](engine::GameObject& root) {
    root.AddComponent<StartTileObj>();
    AddTileObjectBody(root, "StartTile");
  });
  static const auto end = std::make_shared<const engine::Prefab>("EndTile", [](engine::GameObject& root) {
    root.AddComponent<EndTileObj>();
    AddTileObjectBody(root, "EndTile");
  });
  static const auto pass = std::make_shared<const engine::Prefab>("PassTile", [](engine::GameObject& root) {
    root.AddComponent<PassTileObj>();
    engine::GameObject::Create("Sprite", &root).AddComponent<engine::ui::Widget>(1.0f, 1.0f);
    AddTileObjectBody(root, "PassTile");
  });
  if (name == "StartTile") return start;
  if (name == "EndTile") return end;
  if (name == "PassTile") return pass;
  return nullptr;
}

std::shared_ptr<const engine::Prefab> CharacterTemplate() {
  static const auto character = std::make_shared<const engine::Prefab>("Character", [](engine::GameObject& root) {
    root.SetTag("Character");
    engine::GameObject::Create("SkeletonAnim", &root);
    engine::GameObject::Create("DebuffGird", &root);
    engine::GameObject::Create("TargetCollider", &root).SetTag("Character_Target");
    root.AddComponent<Character>();
    AddCharacterBody(root);
  });
  return character;
}
