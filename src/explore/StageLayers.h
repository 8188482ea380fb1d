#pragma once
// Physics layers of the stage's colliders and the pairs of them that meet.
//
// A missile takes the layer of its shooter (a monster or the citizen's bot). Every contact
// rule of the stage reads one of the pairs that meet:
//   bot's missile     -> a monster's hit area                   (MissileObj)
//   monster's missile -> the citizen's hit area                 (MissileObj)
//   pickup            <- the citizen's hit area                 (boxes, the ad box, survivors,
//                                                                items, buffs)
//   ground            <- the citizen's body                     (traps, pollution splashes)
//   monster           <-> the citizen's body, other monsters, walls, solid parts (Monster);
//                         tiles see monster bodies (StartTileObj, EndTileObj)
//   default           <-> default: the citizen's body against walls, tiles and solid parts
// Any other pair (a hit area against a wall or a trap, a monster against a pollution
// splash, a pickup against a wall ...) is read by no rule, so no contact is made for it at
// all: Box2D would otherwise test thousands of such overlaps every step of a battle.
// Queries (overlaps, raycasts) see every layer; the world camera draws every layer.

namespace StageLayers {

inline constexpr int kDefault = 0;
inline constexpr int kBot = 8;
inline constexpr int kCitizenTarget = 9;
inline constexpr int kMonsterTarget = 10;
inline constexpr int kPickup = 11;
inline constexpr int kGround = 12;
inline constexpr int kMonster = 13;

/// Sets the physics layer matrix for the stage's layers: only the pairs listed above meet.
void ApplyCollisionMatrix();

}  // namespace StageLayers
