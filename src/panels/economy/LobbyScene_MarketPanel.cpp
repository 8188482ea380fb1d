// The market panel: the listing, opening and the sections, the confirmation, buying,
// closing.

#include "panels/economy/LobbyScene_MarketPanel.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SceneControllers.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "services/AdManager.h"
#include "services/AdbrixManager.h"
#include "services/InAppManager.h"

namespace {

using Sale = MarketManager::MarketSaleData;
using SalePtr = std::shared_ptr<Sale>;
using ProductType = MarketManager::ProductType;
using BuyType = MarketManager::BuyType;

// Heights used by OpenPanel to stack the sections. Packages take one row each, while normal cards
// share a row in fours, so these values have to agree with the card and grid layout.
constexpr float kSectionHeader = 70.0f;
constexpr float kPackageRow = 270.0f;
constexpr float kNormalRow = 250.0f;
constexpr int kNormalPerRow = 4;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// The market also runs in the play scene. BuyProduct and ClosePanel come here after finding no
// lobby controller, and get null when this scene has no play controller either.
PlayScene_Controller* PlayController() {
  engine::GameObject* holder = engine::GameObject::Find("SceneController");
  return holder != nullptr ? holder->GetComponent<PlayScene_Controller>() : nullptr;
}

/// The price of a gold or ruby sale; nothing when its text is not a whole number.
std::optional<long long> PriceOf(const Sale& sale) {
  long long price = 0;
  const char* first = sale.m_strPrice.data();
  const char* last = first + sale.m_strPrice.size();
  const auto [end, error] = std::from_chars(first, last, price);
  // The whole text must be digits: "1200" gives 1200, while "1,200" stops at the comma and gives
  // nothing. An overflowing number sets the error. A negative price is refused because it would
  // pass every purse check in BuyProduct.
  if (error != std::errc{} || end != last || price < 0) return std::nullopt;
  return price;
}

}  // namespace

LobbyScene_MarketPanel::~LobbyScene_MarketPanel() = default;

// --- the listing ------------------------------------------------------------------------------

std::vector<SalePtr> LobbyScene_MarketPanel::ListSales(std::int64_t now) {
  const MarketManager& market = MarketManager::GetInst();
  std::vector<SalePtr> listed;
  for (const SalePtr& sale : market.m_lMarketSaleDataList) {
    if (!sale || !sale->m_isActive) continue;
    // Starts as the sale itself; a case below may swap it for another sale or set it to null,
    // which leaves it out. Types without a case, such as Renewing, stay listed, and their card
    // shows the wait.
    SalePtr shown = sale;
    switch (static_cast<ProductType>(sale->m_iProductType)) {
      case ProductType::Limited: {
        // Zero means no end time or no purchase limit. With a limit of 3, a sale bought twice is
        // listed and one bought three times is not.
        const bool isRunning = sale->m_iProductTypeValue1 == 0 || sale->m_iProductTypeValue1 >= now;
        const bool isLeft = sale->m_iProductTypeValue2 == 0 || sale->m_iNowBuyCnt < sale->m_iProductTypeValue2;
        if (!isRunning || !isLeft) shown = nullptr;
        break;
      }
      case ProductType::Replaced:
        // The follow-up is listed in its place whatever its own flag and rule say.
        if (sale->m_iNowBuyCnt >= sale->m_iProductTypeValue2) shown = market.GetMarketSaleData(sale->m_iProductTypeValue1);
        break;
      default: break;
    }
    // A follow-up can also be a row of its own in the table. Comparing pointers keeps the first
    // place it appeared in and drops the second, so it does not get two cards.
    if (shown && std::find(listed.begin(), listed.end(), shown) == listed.end()) listed.push_back(std::move(shown));
  }
  return listed;
}

// --- opening and the sections -------------------------------------------------------------------

void LobbyScene_MarketPanel::OpenPanel(const LobbyPanelArgs& args) { OpenPanel(static_cast<PanelState>(args.state)); }

void LobbyScene_MarketPanel::OpenPanel(PanelState state) {
  // The state is kept in both fields. ClosePanel reads m_ePanelState to decide which lobby panel
  // to open again.
  m_kArgs.state = static_cast<int>(state);
  m_ePanelState = state;
  GetGameObject().SetActive(true);
  MarketManager& market = MarketManager::GetInst();
  market.m_lRenewMarketSaleData.clear();
  // This list must be rebuilt before the six fills below, since FillSection takes its sales from
  // it and not from the full table.
  market.m_lRenewMarketSaleData = ListSales(SubUtill::GetServerTime());
  // The fills must come before the stacking loop, which measures each section by the number of
  // cards in its grid.
  PackageInit();
  GachaInit();
  RubyInit();
  GoldInit();
  FuelInit();
  ETCInit();
  // The sections one under another from the top of the table, each as tall as its cards.
  float y = 0.0f;
  // The order here is the order on screen, top to bottom. The flag marks the section laid out with
  // one card per row.
  const std::pair<engine::GameObject*, bool> kSections[] = {{m_pPackageBack, true}, {m_pGachaBack, false},
                                                            {m_pRubyBack, false},   {m_pGoldBack, false},
                                                            {m_pFuelBack, false},   {m_pETCBack, false}};
  for (const auto& [back, isPackage] : kSections) {
    if (back == nullptr) continue;
    back->GetTransform().SetLocalPosition({0.0f, y, 0.0f});
    const engine::GameObject* grid = back->FindChild("Grid");
    const int count = grid != nullptr ? static_cast<int>(grid->GetChildCount()) : 0;
    // Rounds up to whole rows: 5 normal cards give (5 + 3) / 4 = 2 rows, and 4 give 1. An empty
    // section has no rows but still takes up its header height.
    const int rows = isPackage ? count : (count + kNormalPerRow - 1) / kNormalPerRow;
    // Down is negative. Two packages take 70 + 2 * 270 = 610, so the next section sits at -610; if
    // that one holds 5 cards it takes 70 + 2 * 250 = 570, and the one after it sits at -1180.
    y -= kSectionHeader + static_cast<float>(rows) * (isPackage ? kPackageRow : kNormalRow);
  }
  if (m_pMarketTable != nullptr) {
    // Done after the sections have moved, so the view goes back to its start with the new layout
    // in place.
    if (auto* view = m_pMarketTable->GetComponent<engine::ui::ScrollView>()) view->ResetPosition();
  }
}

void LobbyScene_MarketPanel::FillSection(engine::GameObject* back, engine::GameObject* grid, int rewardType, bool isPackage) {
  if (back == nullptr || grid == nullptr) return;
  // The old cards go even when no prefab is set or no sale matches, so a reopened market does not
  // keep cards of sales that are gone.
  panelui::ClearChildren(*grid);
  const std::shared_ptr<const engine::Prefab>& card = isPackage ? m_pPackageContent : m_pNormalContent;
  int count = 0;
  if (card) {
    for (const SalePtr& sale : MarketManager::GetInst().m_lRenewMarketSaleData) {
      // One shared list serves all sections, and each picks out its own reward type. List order,
      // and so table order, is kept within a section.
      if (sale->m_iRewardType != rewardType) continue;
      engine::GameObject& copy = card->Instantiate(grid);
      copy.SetName("Sale" + std::to_string(sale->m_iId));
      ++count;
      if (isPackage) {
        if (auto* content = copy.GetComponent<LobbyScene_MarketPackageContent>()) content->Init(sale, *this);
      } else if (auto* content = copy.GetComponent<LobbyScene_MarketNormalContent>()) {
        content->Init(sale, *this);
      }
    }
  }
  // The grid places its children once all cards are in.
  if (auto* layout = grid->GetComponent<engine::ui::Grid>()) layout->Reposition();
}

// The numbers in these six calls are sale reward types. A listed sale with another reward type
// gets no card. Types 4 and 5 are also tested by the confirmation and ProductsInfoBtn, so a change
// here has to be made there too.
void LobbyScene_MarketPanel::PackageInit() { FillSection(m_pPackageBack, m_pPackageGrid, 4, true); }
void LobbyScene_MarketPanel::GachaInit() { FillSection(m_pGachaBack, m_pGachaGrid, 5, false); }
void LobbyScene_MarketPanel::RubyInit() { FillSection(m_pRubyBack, m_pRubyGrid, 13, false); }
void LobbyScene_MarketPanel::GoldInit() { FillSection(m_pGoldBack, m_pGoldGrid, 1, false); }
void LobbyScene_MarketPanel::FuelInit() { FillSection(m_pFuelBack, m_pFuelGrid, 12, false); }
void LobbyScene_MarketPanel::ETCInit() { FillSection(m_pETCBack, m_pETCGrid, 11, false); }

// --- the confirmation ----------------------------------------------------------------------------

void LobbyScene_MarketPanel::OpenBuyFeedBackPanel(const SalePtr& sale) {
  if (!sale || m_pBuyFeedBackPanel == nullptr) return;
  m_pBuyFeedBackPanel->SetActive(true);
  // Remembered for the popup's buttons: BuyFeedBackOkBtn buys this sale and ProductsInfoBtn picks
  // its notice by it.
  m_pSelectMarketSaleData = sale;
  const LanguageManager& lang = LanguageManager::GetInst();
  const std::string name = Text("MARKET_PRODUCT_" + std::to_string(sale->m_iId));
  std::string text;
  std::string info;
  if (sale->m_iRewardType == 4) {
    // The package question is given the contents text and the name but no price, whereas the two
    // item questions below take the price first and then the name.
    text = lang.GetText("MARKET_PRODUCT_PACKAGE_BUY", Text("PACKAGE_EXPLAIN_" + std::to_string(sale->m_iRewardRefId)), name);
    info = Text("MARKET_PRODUCT_LIST");
  } else {
    // Ruby and gold need different wording. For another buy type the text stays empty, which also
    // wipes the question of the sale shown before.
    if (sale->m_iBuyType == static_cast<int>(BuyType::Ruby)) {
      text = lang.GetText("MARKET_PRODUCT_ITEM_BUY", sale->m_strPrice, name);
    } else if (sale->m_iBuyType == static_cast<int>(BuyType::Gold)) {
      text = lang.GetText("MARKET_PRODUCT_ITEM_BUY_GOLD", sale->m_strPrice, name);
    }
    info = Text("MARKET_PRODUCT_RATE");
  }
  panelui::SetText(*m_pBuyFeedBackPanel, "OkCancelBack/Label", text);
  panelui::SetText(*m_pBuyFeedBackPanel, "OkCancelBack/ProductsInfoBtn/Label", info);
}

void LobbyScene_MarketPanel::BuyFeedBackOkBtn() {
  // The popup closes before the purchase starts, so it is out of the way of a lack-of-money
  // message or the store. BuyProduct checks the sale again and ignores a null one.
  if (m_pBuyFeedBackPanel != nullptr) m_pBuyFeedBackPanel->SetActive(false);
  BuyProduct(m_pSelectMarketSaleData);
}

void LobbyScene_MarketPanel::BuyFeedBackCancelBtn() {
  // The remembered sale is left as it is; the next confirmation overwrites it.
  if (m_pBuyFeedBackPanel != nullptr) m_pBuyFeedBackPanel->SetActive(false);
}

void LobbyScene_MarketPanel::ProductsInfoBtn() {
  if (!m_pSelectMarketSaleData) return;
  if (m_pSelectMarketSaleData->m_iRewardType == 4) {
    AdbrixManager::Instance().ShowNotice("Market_Product_Info");
  } else if (m_pSelectMarketSaleData->m_iRewardType == 5) {
    AdbrixManager::Instance().ShowNotice("Market_Product_Rate");
  }
}

void LobbyScene_MarketPanel::LinkBtn() { AdbrixManager::Instance().ShowNotice("Special_Product"); }

// --- buying ---------------------------------------------------------------------------------------------

void LobbyScene_MarketPanel::BuyProduct(const SalePtr& productData) {
  // Only a row of the table, of a buy type that is sold, is bought; the price leaves the
  // purses only with the server's reply ("global").
  if (!productData || MarketManager::GetInst().GetMarketSaleData(productData->m_iId) != productData) return;
  const auto buyType = static_cast<BuyType>(productData->m_iBuyType);
  // Must come before the price is parsed: for in-app sales the price field is a text key for
  // display, not a number. The store is asked by product name instead.
  if (buyType == BuyType::InApp) {
    InAppManager::Instance().BuyProductID(productData->m_strInAppName);
    return;
  }
  if (buyType != BuyType::Gold && buyType != BuyType::Ruby) return;
  const std::optional<long long> price = PriceOf(*productData);
  // A price that cannot be read stops the purchase without a message.
  if (!price) return;
  const PlayerManager& player = PlayerManager::GetInst();
  // A purse holding exactly the price is enough. This check saves a request that cannot be paid
  // and tells the player why.
  if (buyType == BuyType::Gold && player.GetGold() < *price) {
    SceneControllers::OpenOkPanel(Text("LACK_GOLD"), UI_Ok::State::Normal);
    return;
  }
  // Free and paid rubies count together: 30 free and 20 paid cover a price of 50. The cast makes
  // the sum 64 bits wide.
  if (buyType == BuyType::Ruby && static_cast<long long>(player.GetFreeRuby()) + player.GetPayRuby() < *price) {
    SceneControllers::OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  }
  // The request goes through the controller of the scene the market was opened in, the lobby being
  // tried first. It carries the sale id alone, without the price.
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) {
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->MarketBuy(productData->m_iId);
  } else if (PlayScene_Controller* play = PlayController()) {
    if (play->m_pPlayWebRequest != nullptr) play->m_pPlayWebRequest->MarketBuy(productData->m_iId);
  }
}

// --- closing ---------------------------------------------------------------------------------------------

void LobbyScene_MarketPanel::CloseBtn() {
  SoundManager::Instance().PlayShot("dh_button");
  ClosePanel();
}

// Clears the market's traces from the controller of the current scene and destroys the panel. In
// the lobby it also returns to the citizen panel the market was opened from; other states, and the
// play scene, reopen nothing.
void LobbyScene_MarketPanel::ClosePanel() {
  if (LobbyScene_Controller* lobby = LobbyScene_Controller::Find()) {
    if (lobby->m_pMarketBackPanel != nullptr) panelui::SetShown(*lobby->m_pMarketBackPanel, "BlackBack", false);
    // The controller's reference is dropped before another panel opens, so the controller no
    // longer points at the panel about to be destroyed.
    lobby->m_pMarketPanel = engine::Ref<engine::GameObject>();
    if (m_ePanelState == PanelState::CitizenInfo) {
      // Reopens the citizen panel in the state it already has, or in state 0 when it does not
      // exist.
      const LobbyPanel* info = LobbyScene_Controller::PanelOf(lobby->m_pCitizenInfoPanel);
      lobby->OpenCitizenInfoPanel(info != nullptr ? info->GetPanelState() : 0);
    } else if (m_ePanelState == PanelState::CitizenList) {
      const LobbyPanel* list = LobbyScene_Controller::PanelOf(lobby->m_pCitizenListPanel);
      lobby->OpenCitizenListPanel(list != nullptr ? list->GetPanelState() : 0, false);
    }
  } else if (PlayScene_Controller* play = PlayController()) {
    if (engine::GameObject* back = play->m_pMarketBackPanel.Get()) panelui::SetShown(*back, "BlackBack", false);
    play->m_pMarketPanel = {};
  }
  // Comes last, as the code above still reads this panel's state.
  engine::Destroy(GetGameObject());
}
