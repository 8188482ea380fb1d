#pragma once
// The built-in templates of the objects a stage is populated with: item and buff boxes, the
// ad boxes, the survivor, the monsters of the monster table, the floor trap, the
// pollution-liquid splash, and the two dropped pickups.

#include <memory>

namespace engine {
class Prefab;
}

/// Registers, for the rows of the loaded tables, "Obj/Box/ItemBoxObj_<id>" and
/// "Obj/Box/BuffBoxObj_<id>" (the themes' box ids), "Obj/Box/<resName>" (the ad boxes),
/// "Obj/Character/CharacterObj", "Obj/Etc/Trap", "Obj/Etc/Pollution_liquid" and
/// "Monster/Monster_<resName>" (the monster rows). A path
/// that already has a template keeps it.
void RegisterStageObjectTemplates();

/// The floor trap (damage 10 a spring); the map pieces' trap tiles make it as their tile
/// object.
std::shared_ptr<const engine::Prefab> TrapTemplate();

/// The pickup of gold, rubies and items, and the buff pickup.
std::shared_ptr<const engine::Prefab> InGameItemTemplate();
std::shared_ptr<const engine::Prefab> InGameBuffTemplate();
