#pragma once
// What item rows show of an item, shared by the lobby's item rows, the reward cards and the
// stage's result rows: the ability lines (a bot's damage, delay, range and missile features;
// a suit's or mask's stat bonuses), their two-column layout, and the row icon.

#include <string>
#include <utility>
#include <vector>

#include "model/ItemManager.h"

namespace itemtexts {

/// (name, value) pairs in display order: a bot's damage, delay and detection range when not
/// zero, then its missile's features joined by "/"; a suit's or mask's non-zero Rp, Con,
/// Dex, Str, Luck and Speed; nothing for other types.
std::vector<std::pair<std::string, std::string>> AbilityLines(const ItemManager::ItemData& item);

/// The lines laid out in two columns: pairs 1 to 3 in the first, the rest in the second;
/// values written ": value"; lines joined by line breaks, none after a column's last line.
struct AbilityColumns {
  std::string names[2];
  std::string values[2];
};
AbilityColumns Columns(const std::vector<std::pair<std::string, std::string>>& lines);

/// Decimal text of a float with up to seven significant digits ("0.5", "12").
std::string FloatText(float value);

/// The icon of an item row: (sprite, atlas) with the atlas "item" for types 1 and 5, "lobby"
/// for type 6 (the random box) and "inven" for the equipment; empty for other types (the
/// row keeps its sprite).
std::pair<std::string, std::string> RowIcon(const ItemManager::ItemData& item);

}  // namespace itemtexts
