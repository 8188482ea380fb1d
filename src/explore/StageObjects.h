#pragma once
// The stage objects that the exploring character and the driver work with: boxes, the ad
// box, survivors, pickups, missiles and monsters.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "explore/AdBoxObj.h"
#include "explore/BoxObj.h"
#include "explore/CharacterObj.h"
#include "explore/ItemObj.h"
#include "explore/MissileObj.h"
#include "explore/Monster.h"
#include "explore/UnitBase.h"
