// The login reply across the managers.
//
// Sections:
//   item and collection entries - "items", "collections", "occupations", "onceMarketSales"
//   collections                 - ApplyLoginCollections
//   whole reply                 - ApplyLoginReply

#include "game/LoginReply.h"

#include <cstdint>
#include <string>
#include <vector>

#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/MonsterManager.h"
#include "data/StorageManager.h"
#include "json/JsonRead.h"
#include "model/BonusEventManager.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "pvp/PvPState.h"
#include "services/NoahManager.h"
#include "services/AnalyticsManager.h"

namespace {

using TolvyJson::JsonArrayCollection;
using TolvyJson::JsonArrayCollectionPtr;
using TolvyJson::JsonObjectCollection;
using TolvyJson::JsonObjectCollectionPtr;

/// Collection entry kinds of "collections".
constexpr std::int32_t kCollectItem = 1;
// Selects the monster table in ApplyCollections, where the refId is then a monster id and the flag
// set is m_isKill.
constexpr std::int32_t kCollectMonster = 2;
// Selects the named citizens, looked up through CharacterManager and not through the player's own
// citizen list.
constexpr std::int32_t kCollectCitizenNamed = 3;

// ---- item and collection entries ---------------------------------------------------------

/// "items": serial 0 goes to the inventory, another serial to that citizen's carried loot
/// (dropped when the citizen is not in the shelter list).
void ApplyItems(const JsonArrayCollection& items) {
  struct Entry {
    std::int32_t srl;
    std::int32_t id;
    std::int32_t cnt;
  };
  // Works in two passes: all entries are read before the first one is applied. An unreadable entry
  // therefore throws while the inventory and the carried loot are still untouched by this reply.
  std::vector<Entry> entries;
  for (int i = 0; i < items.Count(); ++i) {
    const JsonObjectCollectionPtr e = TolvyJson::ReadObject(items, i);
    entries.push_back({TolvyJson::ReadInt(*e, "characterSrl"), TolvyJson::ReadInt(*e, "itemId"),
                       TolvyJson::ReadInt(*e, "cnt")});
  }
  // This is the list that ParseCharacterData fills earlier in the same reply. Run before that
  // step, the search below would find none of the reply's citizens and their loot would be lost.
  const CharacterManager::CharacterOwnList& citizens = *PlayerManager::GetInst().m_lCharacterList;
  for (const Entry& e : entries) {
    // For example, srl 0, id 5, cnt 3 calls AddItems(5, 3) on the inventory, while srl 12 with the
    // same values looks for the citizen whose m_iId is 12 and calls AddHaveItem(5, 3) on it.
    if (e.srl == 0) {
      InventoryManager::GetInst().AddItems(e.id, e.cnt);
      continue;
    }
    for (const CharacterManager::CharacterOwnPtr& citizen : citizens) {
      if (citizen && citizen->m_iId == e.srl) {
        citizen->AddHaveItem(e.id, e.cnt);
        // Stops at the first citizen with the serial, so one entry is added once.
        break;
      }
    }
  }
}

// Each entry chooses a table by type and a row by refId, then raises a flag on that row. Flags are
// only set here, never cleared, so repeated entries do no harm, but a row flagged by an earlier
// login would stay flagged unless the managers are fresh.
void ApplyCollections(const JsonArrayCollection& collections) {
  for (int i = 0; i < collections.Count(); ++i) {
    const JsonObjectCollectionPtr e = TolvyJson::ReadObject(collections, i);
    const std::int32_t type = TolvyJson::ReadInt(*e, "type");
    const std::int32_t refId = TolvyJson::ReadInt(*e, "refId");
    switch (type) {
      case kCollectItem:
        if (const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(refId)) {
          item->m_isCollect = true;
        }
        break;
      case kCollectMonster:
        if (const MonsterManager::MonsterDataPtr monster = MonsterManager::GetInst().GetMonsterData(refId)) {
          monster->m_isKill = true;
        }
        break;
      case kCollectCitizenNamed:
        if (const auto named = CharacterManager::GetInst().GetCitizenNamedData(refId)) {
          named->m_isCollect = true;
        }
        break;
      // A type without a case is passed over, so one such entry does not stop the entries after
      // it.
      default:
        break;
    }
  }
}

// Raises m_isClear on the listed areas only. An area that the reply leaves out keeps the state it
// had.
void ApplyOccupations(const JsonArrayCollection& occupations) {
  for (int i = 0; i < occupations.Count(); ++i) {
    const JsonObjectCollectionPtr e = TolvyJson::ReadObject(occupations, i);
    if (const auto area = InvasionManager::GetInst().GetOccupationData(TolvyJson::ReadInt(*e, "areaId"))) {
      area->m_isClear = true;
    }
  }
}

void ApplyOnceMarketSales(const JsonArrayCollection& sales) {
  for (int i = 0; i < sales.Count(); ++i) {
    const JsonObjectCollectionPtr e = TolvyJson::ReadObject(sales, i);
    const std::int32_t id = TolvyJson::ReadInt(*e, "marketSaleId");
    const std::int32_t cnt = TolvyJson::ReadInt(*e, "cnt");
    const std::int32_t regTs = TolvyJson::ReadInt(*e, "regTs");
    // The three values are read before this lookup, so a malformed entry throws even when its sale
    // id has no row.
    if (const auto sale = MarketManager::GetInst().GetMarketSaleData(id)) {
      // The count is assigned, not added: if an id appears twice with counts 1 and 3, the row ends
      // with 3.
      sale->m_iNowBuyCnt = cnt;
      sale->m_iRefreshTs = regTs;
    }
  }
}

}  // namespace

// ---- collections ----------------------------------------------------------------------------

void LoginReply::ApplyLoginCollections(const JsonObjectCollection& ret) {
  PlayerManager& player = PlayerManager::GetInst();
  RoomManager& rooms = RoomManager::GetInst();

  MapManager::GetInst().ParseChallengeReward(*TolvyJson::ReadArray(ret, "challenge"));

  rooms.ParseRoomsData(*TolvyJson::ReadArray(ret, "shelterFloors"), *rooms.m_lRoomFloorData);
  // The gate HP is calculated from the floors and not read from the reply, so this must follow the
  // floor parsing. The lobby hand-over later passes on this value.
  player.m_iGateHP = rooms.CalcGateHp(*rooms.m_lRoomFloorData);

  // ReadArray throws on a missing member, so the optional one is tested for first.
  if (ret.Item("autoExplores")) {
    MapManager::GetInst().ParseAutoExploresData(*TolvyJson::ReadArray(ret, "autoExplores"));
  }

  // Fills the player's three citizen lists in one call and also takes the floor list, which has to
  // be complete by now.
  CharacterManager::GetInst().ParseCharacterData(*TolvyJson::ReadArray(ret, "characters"),
                                                 *player.m_lCharacterList, *player.m_lExploreWaitList,
                                                 *player.m_lWaitCharacterList, *rooms.m_lRoomFloorData);
  MissionManager::GetInst().ParseMissionData(*TolvyJson::ReadArray(ret, "missions"));
  MapManager::GetInst().ParseMapData(*TolvyJson::ReadArray(ret, "maps"));
  ApplyItems(*TolvyJson::ReadArray(ret, "items"));
  ItemManager::GetInst().ParseRecipeData(*TolvyJson::ReadArray(ret, "itemRecipeIds"));
  ApplyCollections(*TolvyJson::ReadArray(ret, "collections"));
  ApplyOccupations(*TolvyJson::ReadArray(ret, "occupations"));
  ApplyOnceMarketSales(*TolvyJson::ReadArray(ret, "onceMarketSales"));
}

// ---- whole reply ----------------------------------------------------------------------------

void LoginReply::ApplyLoginReply(const JsonObjectCollection& ret, bool isRegist, const TolvyJson::PlainMap* request) {
  PlayerManager& player = PlayerManager::GetInst();
  player.ParseLoginData(ret, isRegist, request);
  // An absent serial is passed on as an empty string. ParseLoginData has to run first, as the
  // serial is read from the player it fills.
  NoahManager::Instance().SetUserId(player.m_strSrl.value_or(std::string()));
  // The members of "user" that other managers keep; ParseLoginData has checked them.
  const JsonObjectCollectionPtr user = TolvyJson::ReadObject(ret, "user");
  MissionManager::GetInst().m_iLastFreeMissionChangeTs = TolvyJson::ReadInt64(*user, "lastRefreshMissionTs");
  InventoryManager::GetInst().m_iNowInventoryLevel = TolvyJson::ReadInt(*user, "inventoryLevel");
  // The local post list starts empty, so the mailbox asks the server on first open.
  StorageManager::GetInst().m_iOldStorageCount = 0;
  // Without this member the pointer is null and the prepared buffs are left as they are.
  if (const JsonObjectCollectionPtr buffs = TolvyJson::ReadOptObject(*user, "prepareBuffCntPerId")) {
    BuffManager::GetInst().ParsePrepareBuff(*buffs);
  }
  ApplyLoginCollections(ret);
  BonusEventManager::Instance().ParseEvent(*TolvyJson::ReadArray(ret, "event"));
  // Comes last so that a throw in any step above skips it: the event is sent only for a reply that
  // was applied to the end.
  AnalyticsManager::GetInst().FirstLoginSuccess();
}
