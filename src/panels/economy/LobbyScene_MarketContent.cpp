// The market's cards: the normal card of a gacha, ruby, gold, fuel or other sale, and the
// package card with its contents, count, time and once-a-second refresh.

#include <string>

#include "data/RewardManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Label.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SceneControllers.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "model/ItemManager.h"
#include "panels/economy/LobbyScene_MarketPanel.h"

namespace {

using Sale = MarketManager::MarketSaleData;
using SalePtr = std::shared_ptr<Sale>;
using ProductType = MarketManager::ProductType;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
// Names are not stored in the sale row: the text key is built from the sale id, so sale 12 is
// named by MARKET_PRODUCT_12. The panel's confirmation builds the same key.
std::string SaleName(const Sale& sale) { return Text("MARKET_PRODUCT_" + std::to_string(sale.m_iId)); }

/// The price label of a buy type under `parent`: "InAppPrice", "RubyPrice" or "GoldPrice".
const char* PriceChild(int buyType) {
  // A buy type outside 1 to 3 gives null. Both callers test for it, and such a card then shows no
  // price label.
  switch (buyType) {
    case 1: return "InAppPrice";
    case 2: return "RubyPrice";
    case 3: return "GoldPrice";
    default: return nullptr;
  }
}

/// The price text of a sale: the store's shown price (a text key) or the amount.
std::string PriceText(const Sale& sale) { return sale.m_iBuyType == 1 ? Text(sale.m_strPrice) : sale.m_strPrice; }

/// The ref of a package line as an integer (0 when it is not one).
long long RefNumber(const std::string& ref) {
  try {
    // stoll throws both for text with no leading number and for a value too large for long long.
    // Both exceptions derive from std::exception, so either one ends as 0 instead of breaking the
    // drawing of the card.
    return std::stoll(ref);
  } catch (const std::exception&) {
    return 0;
  }
}

/// One line of a package's contents.
std::string PackageLine(const RewardManager::RewardData& reward) {
  using Type = RewardManager::Type;
  const std::string amount = std::to_string(RefNumber(reward.m_strRef));
  switch (reward.m_eType) {
    case Type::Gold: return Text("NORMAL_GOODS") + " x " + amount;
    case Type::Ruby:
    case Type::PayRuby: return Text("SPECIAL_GOODS") + " x " + amount;
    case Type::Gacha: return Text("REWARD_GACHA_NAME_" + std::to_string(reward.m_iRefId)) + " x " + amount;
    case Type::Item: {
      std::string line = Text("ITEM_" + std::to_string(reward.m_iRefId));
      // The lookup can come back null, so an item that is not found keeps its plain name. Items of
      // type 4 get the extra word between name and amount.
      const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(reward.m_iRefId);
      if (item && item->m_iType == 4) line += " " + Text("BOT");
      return line + " x " + amount;
    }
    case Type::Fuel: return Text("FUEL") + " x " + amount;
    case Type::Entity:
      // For this entity the ref is a duration in seconds, so it is turned into a time text and not
      // printed as an amount.
      if (reward.m_iRefId == 3) {
        return Text("PVP_SHIELD") + " x " + SubUtill::GetStringDayBySecond(static_cast<float>(RefNumber(reward.m_strRef)));
      }
      return "default";
    default: return "default";
  }
}

}  // namespace

// --- the normal card --------------------------------------------------------------------------

void LobbyScene_MarketNormalContent::Init(const SalePtr& sale, LobbyScene_MarketPanel& panel) {
  // The panel is kept as a raw pointer and SelectProduct calls through it, so the panel must
  // outlive its cards. The sale is dereferenced below without a test; ListSales lets no null entry
  // through.
  m_pMarketPanel = &panel;
  m_pMarketSaleData = sale;
  engine::GameObject& card = GetGameObject();
  panelui::SetSprite(card, "", sale->m_iGrade == 3   ? "shop_contents_bg_uniq"
                               : sale->m_iGrade == 2 ? "shop_contents_bg_rare"
                                                     : "shop_contents_bg_nomal");
  panelui::SetText(card, "Name", SaleName(*sale));
  // Everything optional is hidden first, whatever the prefab shows, and the lines below turn on
  // just what this sale has.
  for (const char* child : {"InAppPrice", "RubyPrice", "GoldPrice", "Hot", "Bonus"}) panelui::SetShown(card, child, false);
  m_isBuy = true;
  if (const char* price = PriceChild(sale->m_iBuyType)) {
    panelui::SetShown(card, price, true);
    panelui::SetText(card, std::string(price) + "/Label", PriceText(*sale));
  }
  panelui::SetSprite(card, "Img", sale->m_strImgName);
  panelui::SetShown(card, "Hot", sale->m_isHot);
  // A bonus of 0 means none; 10 is shown as "+10".
  if (sale->m_iBouns != 0) {
    panelui::SetShown(card, "Bonus", true);
    panelui::SetText(card, "Bonus/Bonus", "+" + std::to_string(sale->m_iBouns));
  }
}

// Three routes, tested in this order. Buy type 1 goes straight to the panel's BuyProduct, even for
// a gacha sale. Reward type 5 opens the market's own confirmation. What remains gets the general
// OK/Cancel popup.
void LobbyScene_MarketNormalContent::SelectProduct() {
  if (!m_isBuy || !m_pMarketSaleData || m_pMarketPanel == nullptr) return;
  if (m_pMarketSaleData->m_iBuyType == 1) {
    m_pMarketPanel->BuyProduct(m_pMarketSaleData);
  } else if (m_pMarketSaleData->m_iRewardType == 5) {
    m_pMarketPanel->OpenBuyFeedBackPanel(m_pMarketSaleData);
  } else {
    // The popup gets no reference to this card or its sale, so the sale id travels with it as "id"
    // in this JSON object.
    auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
    side->Add(std::make_shared<TolvyJson::JsonNumericValue>("id", m_pMarketSaleData->m_iId));
    // A gold sale asks in gold, as the market's own confirmation does: the ruby question
    // would name a price the purchase does not take.
    const char* key = m_pMarketSaleData->m_iBuyType == 3 ? "MARKET_PRODUCT_ITEM_BUY_GOLD" : "MARKET_PRODUCT_ITEM_BUY";
    SceneControllers::OpenOkCancelPanel(
        LanguageManager::GetInst().GetText(key, m_pMarketSaleData->m_strPrice, SaleName(*m_pMarketSaleData)),
        UI_OkCancel::State::MarketProductConfirm, true, side);
  }
}

// --- the package card -------------------------------------------------------------------------

void LobbyScene_MarketPackageContent::Init(const SalePtr& sale, LobbyScene_MarketPanel& panel) {
  m_pMarketPanel = &panel;
  m_pMarketSaleData = sale;
  engine::GameObject& card = GetGameObject();
  panelui::SetSprite(card, "GradeBack/Img", sale->m_strImgName);
  panelui::SetText(card, "GradeBack/Name", SaleName(*sale));
  // Old lines are cleared before new ones are added, so a second Init does not double the list.
  // With no reward list or no line prefab the grid stays empty.
  if (m_pPackageInfoGrid != nullptr) {
    panelui::ClearChildren(*m_pPackageInfoGrid);
    const RewardManager::RewardList* rewards = RewardManager::GetInst().GetRewardPackgeComponent(sale->m_iRewardRefId);
    if (rewards != nullptr && m_pPackageInfoContent) {
      int n = 0;
      for (const auto& reward : *rewards) {
        if (!reward) continue;
        engine::GameObject& line = m_pPackageInfoContent->Instantiate(m_pPackageInfoGrid);
        // The counter moves on only for lines really created, so skipped null rewards leave no
        // gap: Line0, Line1 and so on.
        line.SetName("Line" + std::to_string(n++));
        if (auto* label = line.GetComponent<engine::ui::Label>()) label->SetText(PackageLine(*reward));
      }
    }
    if (auto* layout = m_pPackageInfoGrid->GetComponent<engine::ui::Grid>()) layout->Reposition();
  }
  // The state is worked out at once, so count, time and price are right from the first frame; the
  // timer then starts a full second.
  m_fTimer = 0.0f;
  StateUpdate();
}

// Works out the whole state afresh on each call: the card starts as buyable with both extra labels
// hidden, and the sale's product type then shows labels or takes the buyable flag away. The price
// labels come last because they depend on that flag.
void LobbyScene_MarketPackageContent::StateUpdate() {
  if (!m_pMarketSaleData) return;
  const Sale& sale = *m_pMarketSaleData;
  engine::GameObject& card = GetGameObject();
  m_isBuy = true;
  panelui::SetShown(card, "RemainCnt", false);
  panelui::SetShown(card, "RemainTime", false);
  const std::int64_t now = SubUtill::GetServerTime();
  const std::string count = Text("MARKET_REMAIN_COUNT") + " " + std::to_string(sale.m_iNowBuyCnt) + " / " +
                            std::to_string(sale.m_iProductTypeValue2);
  auto showTime = [&](std::string_view key, std::int64_t seconds) {
    panelui::SetShown(card, "RemainTime", true);
    panelui::SetText(card, "RemainTime/Label", Text(key));
    panelui::SetText(card, "RemainTime/Time", SubUtill::GetTimeBySecond(static_cast<float>(seconds)));
  };
  switch (static_cast<ProductType>(sale.m_iProductType)) {
    // Here value 2 is the purchase limit and value 1 the end time on the server clock. Zero in
    // either means there is no such limit, and its label stays hidden.
    case ProductType::Limited:
      if (sale.m_iProductTypeValue2 != 0) {
        panelui::SetShown(card, "RemainCnt", true);
        panelui::SetText(card, "RemainCnt", count);
      }
      if (sale.m_iProductTypeValue1 != 0) {
        // The end second itself still counts. With an end of 1000, a time of 940 shows 60 seconds
        // left, 1000 shows 0 and can still be bought, and 1001 shows the end text. ListSales uses
        // the same comparison.
        if (sale.m_iProductTypeValue1 >= now) {
          showTime("MARKET_REMAIN_TIME", sale.m_iProductTypeValue1 - now);
        } else {
          panelui::SetShown(card, "RemainTime", true);
          panelui::SetText(card, "RemainTime/Label", Text("BUY_TIME_END"));
          panelui::SetText(card, "RemainTime/Time", "");
          m_isBuy = false;
        }
      }
      break;
    case ProductType::Replaced:
      panelui::SetShown(card, "RemainCnt", true);
      panelui::SetText(card, "RemainCnt", count);
      break;
    case ProductType::Renewing: {
      panelui::SetShown(card, "RemainCnt", true);
      panelui::SetText(card, "RemainCnt", count);
      // Value 1 is a waiting time in seconds added to the refresh time, summed in 64 bits. A
      // refresh at 1000 with a wait of 600 gives 1600: at 1540 the card shows 60 seconds and
      // cannot be bought, and from 1600 on it can.
      const std::int64_t renew = std::int64_t{sale.m_iRefreshTs} + sale.m_iProductTypeValue1;
      if (now < renew) {
        showTime("MARKET_RENEW_TIME", renew - now);
        m_isBuy = false;
      }
      break;
    }
    default: break;
  }
  // A card can change between its price and the sold-out text while it is open, so the previous
  // label has to go first.
  for (const char* child : {"GradeBack/InAppPrice", "GradeBack/RubyPrice", "GradeBack/GoldPrice"}) {
    panelui::SetShown(card, child, false);
  }
  if (m_isBuy) {
    if (const char* price = PriceChild(sale.m_iBuyType)) {
      const std::string path = std::string("GradeBack/") + price;
      panelui::SetShown(card, path, true);
      panelui::SetText(card, path + "/Label", PriceText(sale));
    }
  } else {
    // The in-app label doubles as the place for this text, whatever the sale's buy type.
    panelui::SetShown(card, "GradeBack/InAppPrice", true);
    panelui::SetText(card, "GradeBack/InAppPrice/Label", "Sold Out");
  }
}

void LobbyScene_MarketPackageContent::Update() {
  // Unscaled time keeps the countdown running when the game's time scale is changed or set to
  // zero.
  m_fTimer += engine::Time::UnscaledDeltaTime();
  if (m_fTimer < 1.0f) return;
  // The timer restarts from zero and drops the remainder, so refreshes are at least one second
  // apart and can drift slightly. The times shown do not drift, as StateUpdate reads the server
  // clock.
  m_fTimer = 0.0f;
  SecondUpdate();
}

void LobbyScene_MarketPackageContent::SelectPackage() {
  // Relies on the flag last set by StateUpdate. Unlike a normal card, a package goes through the
  // confirmation even when its buy type is in-app.
  if (m_isBuy && m_pMarketPanel != nullptr) m_pMarketPanel->OpenBuyFeedBackPanel(m_pMarketSaleData);
}
