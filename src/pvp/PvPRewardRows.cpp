/*
 * Turns reward numbers into drawn rows. AddTierRows creates the children of a row first and then
 * has Init fill them by name, so the names in both must stay the same. Init hides both pictures,
 * shows the one that fits the reward type and writes name and amount into the label. The ranking
 * helpers keep no state of their own: the caller passes the tier list or the flag that alternates
 * the backs.
 */
#include "pvp/PvPRewardRows.h"

#include <string>

#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "explore/PlayScene_ResultRows.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "model/ItemManager.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// The gacha box icon of box `id`, and whether the box has a name of its own.
const char* BoxIcon(int id, bool& hasOwnName) {
  // Set before the switch so that each early return reports a name; only the fallback at the end
  // clears it.
  hasOwnName = true;
  switch (id) {
    case 1: return "lobby_1_icon_adbox";
    case 5: return "lobby_1_icon_citizenbox";
    case 7: return "lobby_1_icon_namedcitizenbox";
    case 11: return "lobby_1_icon_randombox";
    case 25: return "lobby_1_icon_equipmentbox";
    case 26: return "lobby_1_icon_mubox";
    default: break;
  }
  // These four boxes share one icon but still have a name text each.
  if (id >= 27 && id <= 30) return "lobby_1_icon_materialbox";
  hasOwnName = false;
  // The same picture as box 11, but without a name: box 11 is labelled by its own text, box 12 by
  // the general RANDOM_BOX.
  return "lobby_1_icon_randombox";
}

}  // namespace

// Both pictures start hidden, so a row that is filled again does not keep the picture of its
// former type. An unknown type leaves them hidden and the label unchanged.
void LobbyScene_PvPRewardContent::Init(int iType, int iRefId, int iRef) {
  engine::GameObject& row = GetGameObject();
  SetShown(row, "Sprite", false);
  SetShown(row, "ItemImg", false);
  // The row is captured by reference, which holds because both helpers are used only inside this
  // call.
  const auto label = [&row, iRef](const std::string& name) { SetText(row, "Label", name + " x " + std::to_string(iRef)); };
  const auto icon = [&row](const char* sprite, float scale) {
    SetShown(row, "Sprite", true);
    SetSprite(row, "Sprite", sprite);
    panelui::Child(row, "Sprite").GetTransform().SetLocalScale({scale, scale, 1.0f});
  };
  switch (iType) {
    case 1:
      icon("lobby_icon_gold", 1.0f);
      label(Text("NORMAL_GOODS"));
      break;
    case 2:
      icon("lobby_icon_ruby", 1.0f);
      label(Text("SPECIAL_GOODS"));
      break;
    case 5: {
      bool hasOwnName = false;
      // Has to run before the label, because BoxIcon sets hasOwnName on the way.
      icon(BoxIcon(iRefId, hasOwnName), 0.5f);
      label(hasOwnName ? Text("REWARD_GACHA_NAME_" + std::to_string(iRefId)) : Text("RANDOM_BOX"));
      break;
    }
    case 7: {
      SetShown(row, "ItemImg", true);
      const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(iRefId);
      // Without item data the frame stays shown with no new sprite, and the label below is still
      // written, since it needs only the id.
      if (item) {
        if (item->m_iGrade == 3) SetSprite(row, "ItemImg", "lobby_content_profilebox_uniq");
        if (item->m_iGrade == 2) SetSprite(row, "ItemImg", "lobby_content_profilebox_rare");
        if (item->m_iGrade == 1) SetSprite(row, "ItemImg", "lobby_content_profilebox");
        const bool isItemAtlas = item->m_iType == 1 || item->m_iType == 5;
        // Type 3 with the resource name fox gives inven_mask_fox from the inven atlas; types 1 and
        // 5 take the item_ prefix and the item atlas.
        const char* prefix = item->m_iType == 2   ? "inven_"
                             : item->m_iType == 3 ? "inven_mask_"
                             : item->m_iType == 4 ? "inven_pet_"
                                                  : "item_";
        // The last prefix also catches unknown types, so they are kept out here.
        if (item->m_iType >= 1 && item->m_iType <= 5) {
          SetSprite(row, "ItemImg/Img", prefix + item->m_strResName, isItemAtlas ? "item" : "inven");
        }
      }
      label(Text("ITEM_" + std::to_string(iRefId)));
      break;
    }
    default:
      break;
  }
}

namespace pvprewards {

std::string TierRangeText(const std::vector<std::shared_ptr<RewardManager::PvPRankRewardData>>& tiers,
                          std::size_t index) {
  // Tiers with upper ranks 1, 3 and 10 give 1, 2 ~ 3 and 4 ~ 10. A null previous tier makes the
  // range start at 1, and a null tier shows its start alone. The index must lie inside the list.
  const int start = index == 0 || !tiers[index - 1] ? 1 : tiers[index - 1]->m_iRank + 1;
  const int end = tiers[index] ? tiers[index]->m_iRank : start;
  const std::string range = start == end ? std::to_string(end) : std::to_string(start) + " ~ " + std::to_string(end);
  return Text("RANK") + " : " + range;
}

// Only adds rows; a caller that redraws has to clear the grid first.
void AddTierRows(engine::GameObject& grid, const RewardManager::PvPRankRewardData& tier, float scale) {
  for (int r = 0; r < tier.m_aRewards.Rows(); ++r) {
    engine::GameObject& row = engine::GameObject::Create("RewardContent", &grid);
    row.GetTransform().SetLocalScale({scale, scale, 1.0f});
    panelui::Picture(row, "Sprite", "lobby", "", -60.0f, 0.0f, 80.0f, 80.0f, 130);
    engine::GameObject& itemImg = panelui::Picture(row, "ItemImg", "lobby", "", -60.0f, 0.0f, 80.0f, 80.0f, 130).GetGameObject();
    panelui::Picture(itemImg, "Img", "item", "", 0.0f, 0.0f, 70.0f, 70.0f, 131);
    panelui::Text(row, "Label", 40.0f, 0.0f, 131);
    // The columns of a reward are its type, its reference id and its amount.
    row.AddComponent<LobbyScene_PvPRewardContent>().Init(tier.m_aRewards.At(r, 0), tier.m_aRewards.At(r, 1),
                                                          tier.m_aRewards.At(r, 2));
  }
  if (auto* layout = grid.GetComponent<engine::ui::Grid>()) layout->Reposition();
}

// A medal row returns before the flag is switched, so the plain backs alternate without a gap
// after it.
const char* RankBack(int rank, bool& isSecondBack) {
  if (rank == 1) return "lobby_2_rankinfo_bg_gold";
  if (rank == 2) return "lobby_2_rankinfo_bg_silver";
  if (rank == 3) return "lobby_2_rankinfo_bg_bronze";
  const char* back = isSecondBack ? "lobby_2_rankinfo_bg_2" : "lobby_2_rankinfo_bg_1";
  isSecondBack = !isSecondBack;
  return back;
}

// Does not lay out the table; that is left to the caller once its rows are in.
void AddItemRow(engine::GameObject& table, int itemId, int count) {
  engine::GameObject& row = engine::GameObject::Create("ItemContent", &table);
  row.GetTransform().SetLocalScale({0.95f, 1.0f, 1.0f});
  BuildResultItemRow(row, 130).InitContent(itemId, count);
}

}  // namespace pvprewards
