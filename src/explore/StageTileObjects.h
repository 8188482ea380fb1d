#pragma once
// The templates of the stage's tile objects and of the exploring character.

#include <memory>
#include <string_view>

namespace engine {
class Prefab;
class GameObject;
}  // namespace engine

/// "StartTile", "EndTile", "PassTile" or "Trap" (the floor trap); null for any other name.
std::shared_ptr<const engine::Prefab> StageTileObjectTemplate(std::string_view name);

/// The exploring character: a Character with its body, its hit area "TargetCollider", its
/// skeleton "SkeletonAnim" and its debuff row "DebuffGird".
std::shared_ptr<const engine::Prefab> CharacterTemplate();

// The authored physical parts, added by the templates.
void AddTileObjectBody(engine::GameObject& tileObject, std::string_view name);
void AddCharacterBody(engine::GameObject& character);
void AddMonsterBody(engine::GameObject& monster);
/// The grid collider of a map's block layer, fed with the layer's solid cells.
void AddWallColliders(engine::GameObject& blockLayer);
