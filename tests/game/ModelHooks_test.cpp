// The rule hooks reach the lobby controller only while the lobby scene runs.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/ModelHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/InventoryManager.h"

namespace {

// Counts the refreshes the hooks ask for, in place of the lobby's real work.
class CountingLobbyController : public LobbyScene_Controller {
 public:
  void FloorUnlockStateCheck() override { ++m_iChecks; }
  int m_iChecks = 0;
};

// The hooks are installed after the managers are reset and removed before they are destroyed, so
// none stays behind for other tests.
class ModelHooksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    InventoryManager::Destroy();
    InstallModelHooks();
  }
  void TearDown() override {
    ResetModelHooks();
    InventoryManager::Destroy();
    engine::Engine::Reset();
  }
};

TEST_F(ModelHooksTest, AddingItemsRefreshesTheFloorUnlockMarkersOfTheRunningLobby) {
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  CountingLobbyController& lobby = holder.AddComponent<CountingLobbyController>();
  InventoryManager::GetInst().AddItems(7, 2);
  InventoryManager::GetInst().AddItems(7, 1);
  InventoryManager::GetInst().MinusItem(7, 1);
  // Two AddItems calls give two refreshes, whatever the amounts; MinusItem gives none.
  EXPECT_EQ(lobby.m_iChecks, 2);

  ResetModelHooks();
  InventoryManager::GetInst().AddItems(7, 1);
  // With the hooks removed the count stays at 2, so the refresh comes through the hook and not
  // from the inventory itself.
  EXPECT_EQ(lobby.m_iChecks, 2);
}

TEST_F(ModelHooksTest, AnotherSceneGetsNothingAndTheItemsStillArrive) {
  engine::GameObject::Create("SceneController");  // a stage scene: no lobby controller
  InventoryManager::GetInst().AddItems(7, 2);
  // Without a lobby controller the hook has nothing to call, and adding the items must still
  // succeed.
  EXPECT_EQ(InventoryManager::GetInst().GetNowItemCount(), 2);
}

}  // namespace
