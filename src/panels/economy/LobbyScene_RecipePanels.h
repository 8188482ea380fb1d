#pragma once
// The workshop's three views around item production: the popup that announces each newly
// found recipe (LobbyScene_ItemRecipeGetPanel), the recipe list with its rows from which
// production starts (LobbyScene_ItemRecipeListPanel, LobbyScene_ItemRecipeListContent), and
// the popup that shows a finished item (LobbyScene_ProductItemResultPanel).
//
// Layout contract (BuildRecipePanels): the two popups hold Label, ItemImg (Img),
// AbilityName, AbilityValue and CloseBtn; the list holds List (rows "Recipe<id>"), Empty and
// CloseBtn; a row holds ProductBtn, Name, ItemImg (Img), AbilityName, AbilityValue, Gold,
// RemainTime and MaterialItems (Item0.. each with Img and Count).

#include <memory>
#include <string>
#include <string_view>

#include "lobby/LobbyPanel.h"
#include "model/ItemManager.h"

namespace engine {
class Prefab;
}

/// One recipe of the recipe list: the product's card, its price, time and materials.
class LobbyScene_ItemRecipeListContent : public engine::Component {
 public:
  void Init(const ItemManager::ItemRecipeDataPtr& recipe, bool isProduct);
  /// "ProductBtn": starts production for the lobby's selected citizen when the materials
  /// are there; short of gold, offers the market.
  void SelectRecipe();

  ItemManager::ItemRecipeDataPtr m_pItemRecipeData;
  int m_iCompleteConditionCnt = 0;
};

/// The recipe list: one row per found recipe, in table order.
class LobbyScene_ItemRecipeListPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kItemRecipeListPanel; }
  /// `args.flag`: opened from a workshop slot to choose production (else for browsing).
  void OpenPanel(const LobbyPanelArgs& args) override;
  void ClosePanel() override;

  engine::GameObject* m_pItemRecipeListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pItemRecipeListContent;
};

/// The popup that announces the recipes found by the last reported expedition, one at a time.
class LobbyScene_ItemRecipeGetPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kItemRecipeGetPanel; }
  /// Shows the head of the new-recipe queue and takes it off the queue.
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// The next recipe of the queue, or closes when it is empty.
  void ClosePanel() override;
};

/// The popup that shows the item a finished production made.
class LobbyScene_ProductItemResultPanel : public LobbyPanel {
 public:
  std::string_view GetPanelName() const override { return LobbyPanelNames::kProductItemResultPanel; }
  /// `args.id`: the item made.
  void OpenPanel(const LobbyPanelArgs& args) override;
};

/// Builds the three panels on their roots (hidden).
void BuildItemRecipeListPanel(engine::GameObject& root);
void BuildItemRecipeGetPanel(engine::GameObject& root);
void BuildProductItemResultPanel(engine::GameObject& root);
