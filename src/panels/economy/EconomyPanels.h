#pragma once
// Inventory and market panels as far as the common popups call them. The panels fill in
// the behaviour; every operation is virtual so tests can put doubles in their place.

#include <memory>

#include "data/MarketManager.h"
#include "engine/core/Component.h"
#include "panels/economy/LobbyScene_InventoryPanel.h"
#include "panels/economy/LobbyScene_MarketPanel.h"
