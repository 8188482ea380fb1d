/*
 * Gives the equip item panel's destructor its out-of-line, defaulted definition.
 */
#include "panels/citizens/CitizenPanels.h"


LobbyScene_EquipItemPanel::~LobbyScene_EquipItemPanel() = default;
