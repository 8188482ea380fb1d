#pragma once
// The whole "login" / "regist" reply: the profile (PlayerManager::ParseLoginData) and the
// collections that belong to the managers of the shelter, maps, items, missions, market,
// occupations and bonus events, applied in the order the reply's contents depend on.

#include "json/Json.h"

namespace LoginReply {

/// Applies the "ret" object of "login" or "regist" on the fresh managers of a login:
/// the profile first, then the collections (ApplyLoginCollections), the running bonus
/// events and the first-login analytics event. A required member that is missing, null or
/// unreadable throws (the reply stays half applied, as on a crash popup).
void ApplyLoginReply(const TolvyJson::JsonObjectCollection& ret, bool isRegist, const TolvyJson::PlainMap* request);

/// The collections of the reply, in order: "challenge", "shelterFloors" (then the gate HP),
/// "autoExplores" (optional), "characters", "missions", "maps", "items", "itemRecipeIds",
/// "collections", "occupations", "onceMarketSales". Floors come before citizens (citizens
/// take work slots) and citizens before items (carried loot is found by serial). Ids in
/// "collections", "occupations" and "onceMarketSales" that name no loaded row are skipped.
void ApplyLoginCollections(const TolvyJson::JsonObjectCollection& ret);

}  // namespace LoginReply
