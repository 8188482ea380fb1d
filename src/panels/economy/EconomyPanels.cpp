/*
 * Gives the market panel its destructor, defaulted outside the class body.
 */
#include "panels/economy/EconomyPanels.h"

LobbyScene_MarketPanel::~LobbyScene_MarketPanel() = default;
