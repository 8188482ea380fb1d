#include "panels/economy/EconomyPanels.h"

LobbyScene_InventoryPanel::~LobbyScene_InventoryPanel() = default;
LobbyScene_MarketPanel::~LobbyScene_MarketPanel() = default;
