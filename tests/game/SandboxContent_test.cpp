// Every id in the stand-in sandbox's login reply names a row of the sample tables that the
// table archive is packed from, so the client's readers find what the reply refers to; the
// sandbox's prices of items are those of the sample tables, so a sale agrees on both sides.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxMarket.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

/// The cells of one column of a sample table (semicolon-separated, first line the header).
std::vector<std::string> Column(const std::string& table, const std::string& column) {
  // Binary mode leaves line ends as they are in the file on every platform, which is why a
  // carriage return is stripped by hand below.
  std::ifstream file(std::filesystem::path(SHELTER_CONTENT_DIR) / "tables" / (table + ".txt"), std::ios::binary);
  std::string line;
  std::vector<std::string> cells;
  int index = -1;
  while (std::getline(file, line)) {
    // Without this the last cell of each row would end in '\r', and a last column would not be
    // found by its header name.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> row;
    std::stringstream split(line);
    // Cells split at semicolons only, so a list such as [1,2] stays in one cell. An empty cell
    // after a final semicolon is not produced: "a;b;" gives two cells.
    for (std::string cell; std::getline(split, cell, ';');) row.push_back(cell);
    // A negative index means the header has not been read yet, so the first line is searched for
    // the name and adds no cell.
    if (index < 0) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        if (row[i] == column) index = static_cast<int>(i);
      }
      if (index < 0) {
        // Reports the failure without stopping the calling test, which goes on with an empty
        // column.
        ADD_FAILURE() << table << " has no column " << column;
        return cells;
      }
    } else if (static_cast<std::size_t>(index) < row.size()) {
      // Rows too short to reach the column, blank lines included, are skipped rather than padded.
      // Callers pair columns by position, so the columns line up only when each row holds all the
      // cells they read.
      cells.push_back(row[static_cast<std::size_t>(index)]);
    }
  }
  return cells;
}

// Cells must be numeric, as std::stoll throws on other text. Repeated ids collapse, which is fine
// for the membership tests made here.
std::set<std::int64_t> Ids(const std::string& table, const std::string& column) {
  std::set<std::int64_t> ids;
  for (const std::string& cell : Column(table, column)) ids.insert(std::stoll(cell));
  return ids;
}

// The key must be present with an integer value, because both results are dereferenced unchecked;
// callers look up optional keys with Find first.
std::int64_t Int(const PlainMap& map, const char* key) { return *map.Find(key)->GetInteger(); }

TEST(SandboxContentTest, LoginReplyIdsNameRowsOfTheSampleTables) {
  standin::SandboxPlayer player = standin::Sandbox::NewPlayer(1001, 0, "guest", "Rin", 1, 0);
  const std::optional<PlainValue> value = TolvyJson::ReadPlainJson(standin::Sandbox::LoginReplyJson(player, 0));
  // Fatal, because the next line dereferences the value. The map reference taken there points into
  // it, so the value has to outlive all the checks below.
  ASSERT_TRUE(value && value->IsMap());
  const PlainMap& ret = *value->GetMap();

  // Floors, and the room of each floor at the sent level.
  const std::vector<std::string> floorIds = Column("shelter_floors", "id");
  // Read as a parallel column: entry i belongs to the floor id at entry i.
  const std::vector<std::string> floorRooms = Column("shelter_floors", "shelterRoomId");
  std::map<std::int64_t, std::int64_t> roomOfFloor;
  for (std::size_t i = 0; i < floorIds.size(); ++i) roomOfFloor[std::stoll(floorIds[i])] = std::stoll(floorRooms[i]);
  std::map<std::int64_t, std::int64_t> levelOfFloor;
  for (const PlainValue& f : *ret.Find("shelterFloors")->GetList()) {
    const PlainMap& floor = *f.GetMap();
    // Stops at an unknown floor, since operator[] on the map further down would quietly insert
    // room 0 for it.
    ASSERT_TRUE(roomOfFloor.count(Int(floor, "shelterFloorId"))) << Int(floor, "shelterFloorId");
    // The level comes from the reply, not from a table, because the slots a citizen may use depend
    // on the level the player is told.
    levelOfFloor[Int(floor, "shelterFloorId")] = Int(floor, "level");
  }

  // Work slots of rooms by level: "shelterRoomId", "level", "slots" ([1,2,...]).
  const std::vector<std::string> levelRooms = Column("shelter_room_levels", "shelterRoomId");
  const std::vector<std::string> levels = Column("shelter_room_levels", "level");
  const std::vector<std::string> slots = Column("shelter_room_levels", "slots");
  // Scans for the row matching both room and level, then parses its slots cell as JSON. With a
  // cell of [1,2], slot 2 is found and slot 3 is not; a room and level without a row also give
  // false.
  const auto hasSlot = [&](std::int64_t room, std::int64_t level, std::int64_t slot) {
    for (std::size_t i = 0; i < levelRooms.size(); ++i) {
      if (std::stoll(levelRooms[i]) == room && std::stoll(levels[i]) == level) {
        const std::optional<PlainValue> list = TolvyJson::ReadPlainJson(slots[i]);
        for (const PlainValue& s : *list->GetList()) {
          if (*s.GetInteger() == slot) return true;
        }
      }
    }
    return false;
  };

  const std::set<std::int64_t> hairs = Ids("character_hairs", "id");
  const std::set<std::int64_t> faces = Ids("character_faces", "id");
  const std::set<std::int64_t> suits = Ids("item_suits", "suitItemId");
  for (const PlainValue& c : *ret.Find("characters")->GetList()) {
    const PlainMap& character = *c.GetMap();
    EXPECT_TRUE(hairs.count(Int(character, "hairId")));
    EXPECT_TRUE(faces.count(Int(character, "faceId")));
    // Suit and bot are optional in a citizen's entry, so the key is tested before Int reads it.
    if (character.Find("itemSuitId")) {
      EXPECT_TRUE(suits.count(Int(character, "itemSuitId")));
    }
    if (character.Find("itemBotId")) {
      EXPECT_TRUE(Ids("item_bots", "botItemId").count(Int(character, "itemBotId")));
    }
    const std::int64_t floor = Int(character, "shelterFloorId");
    const std::int64_t slot = Int(character, "shelterRoomSlot");
    // A zero in either field skips the check, as there is then no floor and slot pair to look up.
    if (floor != 0 && slot != 0) {
      ASSERT_TRUE(levelOfFloor.count(floor)) << "citizen in a floor the reply does not open: " << floor;
      // Follows floor to room to level to slot: for floor 3 whose table row names room 7, sent at
      // level 2, slot 1 passes only if the row for room 7, level 2 lists 1.
      EXPECT_TRUE(hasSlot(roomOfFloor[floor], levelOfFloor[floor], slot)) << floor << "/" << slot;
    }
  }

  const std::set<std::int64_t> missions = Ids("missions", "id");
  for (const PlainValue& m : *ret.Find("missions")->GetList()) EXPECT_TRUE(missions.count(Int(*m.GetMap(), "missionId")));
  const std::set<std::int64_t> maps = Ids("maps", "id");
  for (const PlainValue& m : *ret.Find("maps")->GetList()) EXPECT_TRUE(maps.count(Int(*m.GetMap(), "mapId")));
  const std::set<std::int64_t> items = Ids("items", "id");
  for (const PlainValue& i : *ret.Find("items")->GetList()) EXPECT_TRUE(items.count(Int(*i.GetMap(), "itemId")));
  const std::set<std::int64_t> recipes = Ids("item_recipes", "id");
  // This list holds bare integers, unlike the lists of maps above, so each entry is read directly.
  for (const PlainValue& r : *ret.Find("itemRecipeIds")->GetList()) EXPECT_TRUE(recipes.count(*r.GetInteger()));
}

TEST(SandboxContentTest, TheSandboxSellsItemsAtTheSampleTablesPrices) {
  // Sell gold and fuel by item type, grade and grade level.
  std::map<std::string, std::pair<int, int>> byGrade;
  const std::vector<std::string> type = Column("item_grades", "type");
  const std::vector<std::string> grade = Column("item_grades", "grade");
  const std::vector<std::string> level = Column("item_grades", "gradeLevel");
  const std::vector<std::string> gold = Column("item_grades", "sellGold");
  const std::vector<std::string> fuel = Column("item_grades", "fuel");
  for (std::size_t i = 0; i < type.size(); ++i) {
    // The slashes keep joined keys distinct: type 1 with grade 12 and type 11 with grade 2 would
    // otherwise both begin with "112".
    byGrade[type[i] + "/" + grade[i] + "/" + level[i]] = {std::stoi(gold[i]), std::stoi(fuel[i])};
  }
  const std::vector<std::string> ids = Column("items", "id");
  const std::vector<std::string> itemType = Column("items", "type");
  const std::vector<std::string> itemGrade = Column("items", "grade");
  const std::vector<std::string> itemLevel = Column("items", "gradeLevel");
  // With no items the loop below would pass without comparing anything.
  ASSERT_FALSE(ids.empty());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto price = byGrade.find(itemType[i] + "/" + itemGrade[i] + "/" + itemLevel[i]);
    // Fatal, because the iterator is dereferenced next; an item whose type, grade and level have
    // no price row ends the test with its id shown.
    ASSERT_NE(price, byGrade.end()) << ids[i];
    EXPECT_EQ(standin::SandboxExplore::SellGoldOf(std::stoi(ids[i])), price->second.first) << ids[i];
    EXPECT_EQ(standin::SandboxExplore::FuelOf(std::stoi(ids[i])), price->second.second) << ids[i];
  }
}

}  // namespace

namespace {

TEST(SandboxContentTest, TheSandboxMarketSellsTheSampleTablesSales) {
  const std::vector<std::string> ids = Column("market_sales", "id");
  const std::vector<std::string> buyTypes = Column("market_sales", "buyType");
  const std::vector<std::string> names = Column("market_sales", "inAppName");
  const std::vector<std::string> prices = Column("market_sales", "price");
  const std::vector<std::string> types = Column("market_sales", "rewardType");
  const std::vector<std::string> refIds = Column("market_sales", "rewardRefId");
  const std::vector<std::string> refs = Column("market_sales", "rewardRef");
  const std::vector<std::string> bonuses = Column("market_sales", "bonus");
  // Equal sizes are needed before indexing both sides with one counter, and they reveal a sale
  // that exists on one side only.
  ASSERT_EQ(ids.size(), standin::kMarketSales.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // Sales are matched by position, so the table rows and the sandbox's array must keep the same
    // order.
    const standin::SandboxSale& sale = standin::kMarketSales[i];
    // Adds the sale's id to each failure in this pass, as the comparisons below do not print it
    // themselves.
    SCOPED_TRACE(sale.id);
    EXPECT_EQ(sale.id, std::stoi(ids[i]));
    EXPECT_EQ(sale.buyType, std::stoi(buyTypes[i]));
    EXPECT_EQ(sale.inAppName, names[i]);
    // Store sales are priced by a text key; the others in whole rubies or gold.
    EXPECT_EQ(sale.price, sale.buyType == 1 ? 0 : std::stoi(prices[i]));
    EXPECT_EQ(sale.rewardType, std::stoi(types[i]));
    EXPECT_EQ(sale.rewardRefId, std::stoi(refIds[i]));
    // The sandbox stores the amount with the bonus already added: a table row of 100 with a bonus
    // of 20 must appear as 120.
    EXPECT_EQ(sale.rewardRef, std::stoi(refs[i]) + std::stoi(bonuses[i]));
  }
}

}  // namespace
