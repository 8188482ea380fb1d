#pragma once
// The bundle rule that the inventory and the explore return panel share: which item rows
// take part in a sale or fuel bundle, what the picked counts are worth, the bars and
// counters of a bundle mode, the rare-item question and the bundle that is sent. An item
// that cannot be sold offers no counter, so it has no part in the total and no place in the
// request.

#include <utility>
#include <vector>

namespace engine {
class GameObject;
}
class LobbyScene_ItemListContent;

namespace itembundle {

/// The bundle modes of the two panels (their `Type`).
enum class Mode : int { Sell = 0, Fuel = 1, Normal = 2 };

/// The item rows under `table`, in row order (null: none).
std::vector<LobbyScene_ItemListContent*> Rows(engine::GameObject* table);
/// The row's item may be sold or turned into fuel (its catalogue row says so).
bool IsBundleItem(const LobbyScene_ItemListContent& row);
/// Sum of count x price over the bundle rows with a count above 0: the gold of their grade
/// rows, or the fuel; `isEventFuel` raises the fuel per unit by the running fuel event of the
/// item's grade. Held to the 32-bit range.
int Total(const std::vector<LobbyScene_ItemListContent*>& rows, bool isFuel, bool isEventFuel);
/// Every bundle row gets its whole held count, its label and colour refreshed.
void SelectAll(const std::vector<LobbyScene_ItemListContent*>& rows);
/// {item id, count} of the bundle rows with a count above 0, in row order.
std::vector<std::pair<int, int>> Picks(const std::vector<LobbyScene_ItemListContent*>& rows);
/// A picked item is rare or unique (grade above 1).
bool HasRare(const std::vector<std::pair<int, int>>& picks);

/// Fuel can be made once the map "INVASION_UNLOCK_MAP_ID" is open; otherwise the OK popup
/// "FUEL_UNLOCK_WARNING" names that map and the answer is false.
bool IsFuelOpen();
/// The bars of `mode`: "BundleBtns" outside a bundle; "BundlesBack" in one, its OK caption
/// and picture those of gold or fuel. Each row's count selector opens for the mode, or closes.
void ShowMode(engine::GameObject* bundleBtns, engine::GameObject* bundleBack,
              const std::vector<LobbyScene_ItemListContent*>& rows, Mode mode);
/// Writes `total` on the bundle bar's "Label".
void ShowTotal(engine::GameObject* bundleBack, int total);
/// In a sell or fuel bundle holding a rare or unique item: opens the rare-item question
/// (state RareSell or RareFuel, whose OK sends the kept bundle) and answers true.
bool AskRare(const std::vector<std::pair<int, int>>& picks, Mode mode);
/// Sends `picks` as a sale or as fuel for citizen `srl` (0: from the inventory); nothing
/// outside a bundle or without picks.
void Send(const std::vector<std::pair<int, int>>& picks, Mode mode, int srl);

}  // namespace itembundle
