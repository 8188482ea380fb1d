#pragma once
// Physics layers of the stage's colliders and the pairs of them that meet.
//
// A missile takes the shooting side's missile layer: the citizen's bot fires on its own
// layer, a monster on the monsters' missile layer (its body's layer would make its shots meet
// every monster, wall and other shot). Every contact rule of the stage reads one of the pairs
// that meet:
//   bot's missile     -> a monster's hit area                   (MissileObj)
//   monster's missile -> the citizen's hit area                 (MissileObj)
//   pickup            <- the citizen's hit area                 (boxes, the ad box, survivors,
//                                                                items, buffs)
//   ground            <- the citizen's body                     (traps, pollution splashes)
//   monster           <-> the citizen's body, other monsters, walls, solid parts (Monster);
//                         tiles see monster bodies (StartTileObj, EndTileObj)
//   default           <-> default: the citizen's body against walls, tiles and solid parts
// Any other pair (a hit area against a wall or a trap, a monster against a pollution
// splash, a pickup against a wall, a shot against a shot, a wall or a monster's body ...)
// is read by no rule, so no contact is made for it at all: Box2D would otherwise test
// thousands of such overlaps every step of a battle.
// Queries (overlaps, raycasts) see every layer; the world camera draws every layer.

namespace StageLayers {

inline constexpr int kDefault = 0;
inline constexpr int kBot = 8;
inline constexpr int kCitizenTarget = 9;
inline constexpr int kMonsterTarget = 10;
inline constexpr int kPickup = 11;
inline constexpr int kGround = 12;
inline constexpr int kMonster = 13;
inline constexpr int kMonsterMissile = 14;

/// Sets the physics layer matrix for the stage's layers: only the pairs listed above meet.
void ApplyCollisionMatrix();

}  // namespace StageLayers
