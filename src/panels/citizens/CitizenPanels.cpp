#include "panels/citizens/CitizenPanels.h"


LobbyScene_ExploreReturnPanel::~LobbyScene_ExploreReturnPanel() = default;
LobbyScene_EquipItemPanel::~LobbyScene_EquipItemPanel() = default;
