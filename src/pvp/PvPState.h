#pragma once
// The raid and occupation state singletons, as far as the reply routing calls them: the
// raid state (pvp/PvPManager.h) and the occupation state (pvp/InvasionManager.h).

#include "pvp/InvasionManager.h"
#include "pvp/PvPManager.h"
