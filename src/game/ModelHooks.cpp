/*
 * Links the inventory rules to the lobby through a hook that looks up the lobby controller anew on
 * each call.
 */
#include "game/ModelHooks.h"

#include "game/ApiRoutesSupport.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/InventoryManager.h"

void InstallModelHooks() {
  InventoryManager::GetHooks().floorUnlockStateCheck = [] {
    if (LobbyScene_Controller* lobby = routes::SceneComponent<LobbyScene_Controller>()) {
      lobby->FloorUnlockStateCheck();
    }
  };
}

void ResetModelHooks() { InventoryManager::ResetHooks(); }
