// The panel factory of the lobby scene: the component each lobby panel root gets. A panel
// whose class is built adds a line here; the others are named empty panels that the router
// shows and hides.

#include <string>

#include "engine/core/GameObject.h"
#include "game/LobbySceneBuilder.h"
#include "lobby/LobbyPanel.h"
#include "panels/citizens/AutoExplorePanelBuilders.h"
#include "panels/citizens/CitizenPanelBuilders.h"
#include "panels/citizens/LobbyScene_EquipItemPanel.h"
#include "panels/economy/EconomyPanelBuilders.h"
#include "panels/economy/LobbyScene_BoxRewardInfoPanel.h"
#include "panels/economy/LobbyScene_CollectionPanel.h"
#include "panels/economy/LobbyScene_DailyRewardPanel.h"
#include "panels/economy/LobbyScene_DecomposeItemListPanel.h"
#include "panels/economy/LobbyScene_RecipePanels.h"
#include "panels/mail/LobbyScene_StoragePanel.h"
#include "panels/missions/MissionPanelBuilders.h"
#include "panels/mutants/MutantPanelBuilders.h"
#include "panels/options/OptionPanelBuilders.h"
#include "panels/options/RouterPanelBuilders.h"
#include "panels/rooms/RoomPanelBuilder.h"
#include "pvp/OccupationPanels.h"
#include "pvp/PvPRankPanels.h"

// Creates the root, then compares the name with the LobbyPanelNames constants from top to bottom.
// The first match wins, so at most one builder runs per call. Nothing here looks for an existing
// root of the same name, so calling twice with one name runs the creation and the builder twice.
engine::GameObject& MakeLobbyPanel(engine::GameObject& uiRoot, std::string_view name) {
  // The root is made before the choice, so a builder receives an object that already has its name
  // and its parent. The name is copied into a std::string because a string_view need not end in a
  // null character and may not outlive the call.
  engine::GameObject& root = engine::GameObject::Create(std::string(name), &uiRoot);
  // For example, a name equal to kCitizenInfoPanel fails this test, matches the next one, is
  // filled by BuildCitizenInfoPanel, skips the rest of the chain and goes on to the deactivation
  // at the end.
  if (name == LobbyPanelNames::kCitizenListPanel) {
    BuildCitizenListPanel(root);
  } else if (name == LobbyPanelNames::kCitizenInfoPanel) {
    BuildCitizenInfoPanel(root);
  } else if (name == LobbyPanelNames::kExploreReturnPanel) {
    BuildExploreReturnPanel(root);
  } else if (name == LobbyPanelNames::kMapSelectPanel) {
    BuildMapSelectPanel(root);
  } else if (name == LobbyPanelNames::kSettingPanel) {
    BuildSettingPanel(root);
  } else if (name == LobbyPanelNames::kLanguagePanel) {
    BuildLanguagePanel(root);
  } else if (name == LobbyPanelNames::kMappingRegistPanel) {
    BuildMappingRegistPanel(root);
  } else if (name == LobbyPanelNames::kMappingLoginPanel) {
    BuildMappingLoginPanel(root);
  } else if (name == LobbyPanelNames::kGuideListPanel) {
    BuildGuideListPanel(root);
  } else if (name == LobbyPanelNames::kGuidePanel) {
    BuildGuidePanel(root);
  } else if (name == LobbyPanelNames::kRoomPanel) {
    BuildRoomPanel(root);
  } else if (name == LobbyPanelNames::kMutationListPanel) {
    BuildMutationListPanel(root);
  } else if (name == LobbyPanelNames::kMissionPanel) {
    BuildMissionPanel(root);
  } else if (name == LobbyPanelNames::kUnLockRoomPanel) {
    // The two names differ here: the panel is kUnLockRoomPanel but its builder speaks of a floor.
    // Search for both when changing this panel.
    BuildUnlockFloorPanel(root);
  } else if (name == LobbyPanelNames::kAutoExploreListPanel) {
    BuildAutoExploreListPanel(root);
  } else if (name == LobbyPanelNames::kAutoExplorePanel) {
    BuildAutoExploreInfoPanel(root);
  } else if (name == LobbyPanelNames::kAutoExploreCitizenListPanel) {
    BuildAutoExploreCitizenListPanel(root);
  } else if (name == LobbyPanelNames::kBanishPointPanel) {
    BuildBanishPointPanel(root);
  } else if (name == LobbyPanelNames::kBoxRewardInfoPanel) {
    BuildBoxRewardInfoPanel(root);
  } else if (name == LobbyPanelNames::kBuyInfoPanel) {
    BuildBuyInfoPanel(root);
  } else if (name == LobbyPanelNames::kPromoCodeInputPanel) {
    BuildPromoCodeInputPanel(root);
  } else if (name == LobbyPanelNames::kCreditsPanel) {
    BuildCreditsPanel(root);
  } else if (name == LobbyPanelNames::kStorageListPanel) {
    BuildStoragePanel(root);
  } else if (name == LobbyPanelNames::kEquipItemListPanel) {
    BuildEquipItemPanel(root);
  } else if (name == LobbyPanelNames::kItemListPanel) {
    // The item list panel is filled by the inventory builder, another pair whose names do not
    // match.
    BuildInventoryPanel(root);
  } else if (name == LobbyPanelNames::kDecomposeItemListPanel) {
    BuildDecomposeItemListPanel(root);
  } else if (name == LobbyPanelNames::kItemRecipeListPanel) {
    BuildItemRecipeListPanel(root);
  } else if (name == LobbyPanelNames::kItemRecipeGetPanel) {
    BuildItemRecipeGetPanel(root);
  } else if (name == LobbyPanelNames::kProductItemResultPanel) {
    BuildProductItemResultPanel(root);
  } else if (name == LobbyPanelNames::kOccupationSelectPanel) {
    BuildOccupationPanel(root);
  } else if (name == LobbyPanelNames::kOccupationInfoPanel) {
    BuildOccupationInfoPanel(root);
  } else if (name == LobbyPanelNames::kOccupationCitizenListPanel) {
    BuildOccupationCitizenPanel(root);
  } else if (name == LobbyPanelNames::kDailyRewardPanel) {
    BuildDailyRewardPanel(root);
  } else if (name == LobbyPanelNames::kCollectionPanel) {
    BuildCollectionPanel(root);
  } else if (name == LobbyPanelNames::kTotalRankPanel) {
    BuildTotalRankPanel(root);
  } else {
    // A misspelled or unregistered name also ends here. It gives a named panel without content
    // instead of an error, so a panel that opens empty may only lack its branch above.
    root.AddComponent<LobbyNamedPanel>(std::string(name));
  }
  // One deactivation serves all branches. It comes after the builders, so the root is returned
  // inactive even if a builder switched it on, and the caller has to activate it to show the
  // panel.
  root.SetActive(false);
  return root;
}
