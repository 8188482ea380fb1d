#pragma once
// LobbyScene_MarketPanel: the market popup, a copy of the UI resource "MarketListBack" made
// at each opening and destroyed at closing, in the lobby or in the stage. It lists the
// sales of "market_sales" in six sections (packages, gachas, paid rubies, gold, fuel, other
// goods), confirms a purchase and buys it: gold and ruby sales through the scene's
// "lobby/buyMarketSale", store sales through the store purchase. The reply grants the goods.
//
// Sections of the .cpp: the listing, opening and the sections, the confirmation, buying,
// closing. The cards are in LobbyScene_MarketContent.cpp.
//
// Layout contract (BuildMarketPanel): MarketList (the section table: PackageBack,
// GachaBack, RubyBack, GoldBack, FuelBack, ETCBack, each with its "Grid" of cards),
// BuyFeedBackPanel (OkCancelBack (Label, OkBtn, CancelBtn, ProductsInfoBtn (Label))),
// LinkBtn, CloseBtn. Normal card: its background sprite, Name, Img, InAppPrice, RubyPrice,
// GoldPrice (each with Label), Hot, Bonus (Bonus). Package card: GradeBack (Img, Name,
// InAppPrice, RubyPrice, GoldPrice), PackageInfoGrid, RemainCnt, RemainTime (Label, Time).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "data/MarketManager.h"
#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
}

class LobbyScene_MarketPanel;

/// A card of a gacha, ruby, gold, fuel or other-goods sale.
class LobbyScene_MarketNormalContent : public engine::Component {
 public:
  void Init(const std::shared_ptr<MarketManager::MarketSaleData>& sale, LobbyScene_MarketPanel& panel);
  /// The card's tap.
  void SelectProduct();

  LobbyScene_MarketPanel* m_pMarketPanel = nullptr;
  std::shared_ptr<MarketManager::MarketSaleData> m_pMarketSaleData;
  bool m_isBuy = true;
};

/// A card of a package sale: its contents, its count and time, and "Sold Out" while it
/// cannot be bought; refreshed once a second while shown.
class LobbyScene_MarketPackageContent : public engine::Component {
 public:
  void Init(const std::shared_ptr<MarketManager::MarketSaleData>& sale, LobbyScene_MarketPanel& panel);
  /// The card's tap.
  void SelectPackage();
  /// The count, the time and the price or "Sold Out" at the current server time.
  void StateUpdate();
  void SecondUpdate() { StateUpdate(); }
  void Update() override;

  LobbyScene_MarketPanel* m_pMarketPanel = nullptr;
  std::shared_ptr<MarketManager::MarketSaleData> m_pMarketSaleData;
  engine::GameObject* m_pPackageInfoGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pPackageInfoContent;
  bool m_isBuy = true;
  float m_fTimer = 0.0f;
};

class LobbyScene_MarketPanel : public LobbyPanel {
 public:
  /// Name of the market panel's object once instantiated.
  static constexpr const char* kObjectName = "MarketListBack(Clone)";
  enum class PanelState : int { LobbyScene = 0, PlayScene = 1, CitizenInfo = 2, CitizenList = 3 };

  ~LobbyScene_MarketPanel() override;
  std::string_view GetPanelName() const override { return LobbyPanelNames::kMarketPanel; }
  void OpenPanel(const LobbyPanelArgs& args) override;
  void OpenPanel(PanelState state);
  int GetPanelState() const override { return static_cast<int>(m_ePanelState); }

  void PackageInit();
  void GachaInit();
  void RubyInit();
  void GoldInit();
  void FuelInit();
  void ETCInit();

  /// The close button: a click sound, then ClosePanel.
  void CloseBtn();
  /// Hides the scene's market backdrop, forgets the scene's reference, reopens the citizen
  /// panel it came from (lobby) and destroys this copy.
  void ClosePanel() override;

  /// Buys a sale by its buy type: gold or rubies through "lobby/buyMarketSale" once the
  /// balance covers the price, a store sale through the store. A sale that is null, lacks a
  /// row of the table or has another buy type is not bought. Nothing is deducted here.
  virtual void BuyProduct(const std::shared_ptr<MarketManager::MarketSaleData>& productData);

  void OpenBuyFeedBackPanel(const std::shared_ptr<MarketManager::MarketSaleData>& sale);
  void BuyFeedBackOkBtn();
  void BuyFeedBackCancelBtn();
  void ProductsInfoBtn();
  void LinkBtn();

  /// The sales the market lists at server time `now`, in table order: inactive sales
  /// skipped, a limited sale only while it runs and has buys left, a follow-up sale bought
  /// its count of times replaced by the sale it names (whatever that row's own flag and
  /// rule say), each row once.
  static std::vector<std::shared_ptr<MarketManager::MarketSaleData>> ListSales(std::int64_t now);

  engine::GameObject* m_pMarketTable = nullptr;
  engine::GameObject* m_pPackageBack = nullptr;
  engine::GameObject* m_pGachaBack = nullptr;
  engine::GameObject* m_pRubyBack = nullptr;
  engine::GameObject* m_pGoldBack = nullptr;
  engine::GameObject* m_pFuelBack = nullptr;
  engine::GameObject* m_pETCBack = nullptr;
  engine::GameObject* m_pBuyFeedBackPanel = nullptr;
  engine::GameObject* m_pPackageGrid = nullptr;
  engine::GameObject* m_pGachaGrid = nullptr;
  engine::GameObject* m_pRubyGrid = nullptr;
  engine::GameObject* m_pGoldGrid = nullptr;
  engine::GameObject* m_pFuelGrid = nullptr;
  engine::GameObject* m_pETCGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pPackageContent;
  std::shared_ptr<const engine::Prefab> m_pNormalContent;
  std::shared_ptr<MarketManager::MarketSaleData> m_pSelectMarketSaleData;
  PanelState m_ePanelState = PanelState::LobbyScene;

 private:
  /// Fills one section's grid with the listed sales of a reward type.
  void FillSection(engine::GameObject* back, engine::GameObject* grid, int rewardType, bool isPackage);
};

/// The template of the market popup (the UI resource "MarketListBack").
std::shared_ptr<const engine::Prefab> MarketPanelTemplate();
