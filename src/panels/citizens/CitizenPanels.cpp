#include "panels/citizens/CitizenPanels.h"

#include "net/PlayerManager.h"

LobbyScene_CitizenInfoPanel::~LobbyScene_CitizenInfoPanel() = default;
LobbyScene_ExploreReturnPanel::~LobbyScene_ExploreReturnPanel() = default;
LobbyScene_EquipItemPanel::~LobbyScene_EquipItemPanel() = default;

void LobbyScene_CitizenInfoPanel::OpenLevelUp() { PlayerManager::GetInst().m_iLevelUpFailCount = 0; }
