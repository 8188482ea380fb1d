#pragma once
// Citizen panels as far as the common popups call them (the citizen info panel and the
// explore return panel are built in their own headers). The panels fill in the behaviour;
// every operation is virtual so tests can put doubles in their place.

#include "engine/core/Component.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/citizens/LobbyScene_EquipItemPanel.h"
#include "panels/citizens/LobbyScene_ExploreReturnPanel.h"
