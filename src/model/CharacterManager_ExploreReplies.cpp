// Reply handlers of an expedition's course: the start ("explore/start"), the end as the
// stage records it ("explore/exit") and the report at the shelter's door
// ("character/reportExplore").
//
// Sections:
//   helpers  - request values read back as JSON, mission events of a carried item
//   start    - ParseExploreStart
//   exit     - ParseExploreExit
//   report   - ParseReportExploreData
//
// Each handler reads every reply and request member first. Where the steps as the game
// server describes them would change state before a later read (the exit's clear flag
// before its character, the report's recipes before its serial), the reads come first and
// the changes follow in the described order.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/MapManager.h"
#include "data/MonsterManager.h"
#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/CharacterReplyHelpers.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"
#include "services/AnalyticsManager.h"

namespace {

using namespace characterreplies;
using MissionType = MissionManager::MissionType;

constexpr std::int32_t kRoomTypeProduct = 5;
constexpr std::int32_t kItemTypeSuit = 2;
constexpr std::int32_t kItemTypeMask = 3;
constexpr std::int32_t kItemTypeBot = 4;
/// Items of this type are counted but never enter the inventory.
constexpr std::int32_t kItemTypeNoInventory = 5;
constexpr std::int32_t kPlayTypeNormal = 1;
constexpr std::string_view kNewRecipeKey = "NewRecipe";

/// A request value written as JSON text and read back through the object model, as the
/// stage builds "pickupItems" and "killMonsterIds".
TolvyJson::JsonArrayCollectionPtr RequestArrayByText(const TolvyJson::PlainMap& request, std::string_view key) {
  const std::string text = TolvyJson::WritePlainJson(RequestValue(request, key));
  const TolvyJson::JsonArrayCollectionPtr array = TolvyJson::AsArray(TolvyJson::JsonTextParser::Parse(text));
  if (!array) {
    throw TolvyJson::JsonError("request member \"" + std::string(key) + "\" is not an array");
  }
  return array;
}

/// The mission events of one carried item after its own (SpecificItem): its grade, the
/// grade of its kind, its kind and the total, each by the count.
void CountCarriedItem(MissionManager& missions, const ItemManager::ItemData* row, std::int32_t count,
                      std::int32_t mapId) {
  const std::int32_t type = row ? row->m_iType : 0;
  const std::int32_t grade = row ? row->m_iGrade : 0;
  static constexpr MissionType kByGrade[] = {MissionType::NormalGetItem, MissionType::RareGetItem,
                                             MissionType::UniqueGetItem};
  static constexpr MissionType kSuitByGrade[] = {MissionType::ClothNormalGetItem, MissionType::ClothRareGetItem,
                                                 MissionType::ClothUniqueGetItem};
  static constexpr MissionType kMaskByGrade[] = {MissionType::MaskNormalGetItem, MissionType::MaskRareGetItem,
                                                 MissionType::MaskUniqueGetItem};
  static constexpr MissionType kBotByGrade[] = {MissionType::BotNormalGetItem, MissionType::BotRareGetItem,
                                                MissionType::BotUniqueGetItem};
  const bool isGraded = grade >= 1 && grade <= 3;
  if (isGraded) {
    missions.IncreaseActiveMissionData(kByGrade[grade - 1], 0, count, mapId);
    const MissionType* byKind = type == kItemTypeSuit   ? kSuitByGrade
                                : type == kItemTypeMask ? kMaskByGrade
                                : type == kItemTypeBot  ? kBotByGrade
                                                        : nullptr;
    if (byKind != nullptr) {
      missions.IncreaseActiveMissionData(byKind[grade - 1], 0, count, mapId);
    }
  }
  switch (type) {
    case kItemTypeSuit: missions.IncreaseActiveMissionData(MissionType::ClothGetItem, 0, count, mapId); break;
    case kItemTypeMask: missions.IncreaseActiveMissionData(MissionType::MaskGetItem, 0, count, mapId); break;
    case kItemTypeBot: missions.IncreaseActiveMissionData(MissionType::BotGetItem, 0, count, mapId); break;
    default: break;
  }
  missions.IncreaseActiveMissionData(MissionType::TotalItem, 0, count, mapId);
}

/// Some unlocked own floor holds a workshop (a room of type 5).
bool HasUnlockedWorkshop() {
  const RoomManager& rooms = RoomManager::GetInst();
  for (const RoomManager::RoomFloorDataPtr& floor : *rooms.m_lRoomFloorData) {
    if (!floor || floor->m_isLock) continue;
    const RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iType == kRoomTypeProduct) return true;
  }
  return false;
}

}  // namespace

// --- start ------------------------------------------------------------------------------

void CharacterManager::ParseExploreStart(const TolvyJson::JsonObjectCollection& data,
                                         const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const std::int32_t playType = RequestInt(request, "playType");
  const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadObject(data, "character");
  const std::optional<std::int32_t> hp = TolvyJson::ReadOptInt(*character, "hp");
  const std::optional<std::int32_t> exp = TolvyJson::ReadOptInt(*character, "exp");
  const std::optional<bool> isExplore = TolvyJson::ReadOptBool(*character, "isExplore");
  const std::optional<std::int32_t> lastMapId = TolvyJson::ReadOptInt(*character, "lastExploreMapId");

  PlayerManager& player = PlayerManager::GetInst();
  if (const CharacterOwnPtr citizen = FindRecord(*player.m_lCharacterList, srl)) {
    if (hp) {
      citizen->m_iHp = *hp;
      citizen->m_iPlusHp = 0;
    }
    if (exp) {
      citizen->SetExp(*exp);
      citizen->m_iPlusExp = 0;
    }
    if (isExplore) {
      citizen->m_iExploreWaitType = *isExplore ? 2 : 0;
      if (*isExplore) player.m_lExploreWaitList->push_back(citizen);
    }
    if (lastMapId) citizen->m_iLastQuestId = *lastMapId;
    RoomManager::GetInst().RemoveCitizenFromRoom(*citizen);
    player.m_pSelectCharacter = citizen;
    // No chosen map (never the case on the lobby's road) leaves no map id.
    const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
    player.m_iLastQuestId = map ? map->m_iId : 0;
  }
  player.m_isChallengeExplore = playType != kPlayTypeNormal;
}

// --- exit -------------------------------------------------------------------------------

void CharacterManager::ParseExploreExit(const TolvyJson::JsonObjectCollection& data,
                                        const TolvyJson::PlainMap& request) {
  // Reads.
  const std::int32_t srl = RequestInt(request, "characterSrl");
  const std::int32_t requestHp = RequestInt(request, "hp");
  std::optional<std::pair<std::int32_t, std::int32_t>> challenge;
  if (const TolvyJson::JsonObjectCollectionPtr record = TolvyJson::ReadOptObject(data, "challenge")) {
    challenge.emplace(TolvyJson::ReadInt(*record, "time"), TolvyJson::ReadInt(*record, "star"));
  }
  const TolvyJson::JsonArrayCollectionPtr clearRewards = TolvyJson::ReadOptArray(data, "clearRewards");
  const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadObject(data, "character");
  const std::int32_t hp = TolvyJson::ReadInt(*character, "hp");
  const std::int32_t rp = TolvyJson::ReadInt(*character, "rp");
  std::vector<ItemManager::Item> pickups;
  if (request.Contains("pickupItems")) {
    const TolvyJson::JsonArrayCollectionPtr items = RequestArrayByText(request, "pickupItems");
    for (int i = 0; i < items->Count(); ++i) {
      const TolvyJson::JsonObjectCollectionPtr item = TolvyJson::ReadObject(*items, i);
      ItemManager::Item entry;
      entry.m_iId = TolvyJson::ReadInt(*item, "itemId");
      entry.m_iCount = TolvyJson::ReadInt(*item, "cnt");
      pickups.push_back(entry);
    }
  }
  std::vector<std::int32_t> killIds;
  if (request.Contains("killMonsterIds")) {
    const TolvyJson::JsonArrayCollectionPtr ids = RequestArrayByText(request, "killMonsterIds");
    for (int i = 0; i < ids->Count(); ++i) killIds.push_back(TolvyJson::ReadInt(*ids, i));
  }
  std::vector<std::pair<std::int32_t, CharacterOwnPtr>> rescued;
  if (const TolvyJson::JsonArrayCollectionPtr pickupCharacters = TolvyJson::ReadOptArray(data, "onPickupCharacters")) {
    for (int i = 0; i < pickupCharacters->Count(); ++i) {
      const TolvyJson::JsonObjectCollectionPtr object = TolvyJson::ReadObject(*pickupCharacters, i);
      rescued.emplace_back(TolvyJson::ReadInt(*object, "ownerSrl"), ReadCharacterOwn(*object));
    }
  }

  // Changes. The rewards go first: their reader is the only one left that can still fail.
  PlayerManager& player = PlayerManager::GetInst();
  MapManager& maps = MapManager::GetInst();
  const MapManager::MapDataPtr selectedMap = maps.GetNowSelectMap();
  if (clearRewards) RewardManager::GetInst().ParseRewardData(clearRewards);
  player.m_isAllClear = false;
  if (challenge && selectedMap) {
    selectedMap->m_iNowChallengeRecord = challenge->first;
    selectedMap->m_iNowStar = challenge->second;
  }
  if (clearRewards) {
    // The lobby's post-entry chain opens the boss-clear box on these rewards.
    player.m_isClear = true;
    if (selectedMap) selectedMap->m_isClear = true;
    maps.ThemaClearCheck();
    bool isAllClear = true;
    for (const MapManager::MapDataPtr& map : *maps.m_lMapDataList) {
      if (map && map->m_iBossRate != 0 && map->m_isActive && !map->m_isClear) isAllClear = false;
    }
    player.m_isAllClear = isAllClear;
  }
  if (const CharacterOwnPtr citizen = FindRecord(*player.m_lCharacterList, srl)) {
    citizen->m_iHp = hp;
    citizen->m_iRp = rp;
    // Equal ids stay separate entries, as the stage picked them up.
    citizen->m_lHaveItem = std::move(pickups);
  }
  if (!killIds.empty()) {
    for (const MonsterManager::MonsterDataPtr& monster : MonsterManager::GetInst().m_lMonsterDataList) {
      if (monster && std::find(killIds.begin(), killIds.end(), monster->m_iId) != killIds.end()) {
        monster->m_isKill = true;
      }
    }
  }
  for (auto& [ownerSrl, record] : rescued) {
    // A survivor without its rescuer is dropped.
    if (const CharacterOwnPtr owner = FindRecord(*player.m_lCharacterList, ownerSrl)) {
      MarkNamedCollected(*record);
      owner->m_lRescueCharacter.push_back(std::move(record));
    }
  }
  MissionManager::GetInst().SaveMissionProgressAfterExplore();
  player.m_isEndExplore = true;
  if (requestHp != 0) {
    AnalyticsManager::GetInst().FirstExploreArriveEnd();
  } else {
    AnalyticsManager::GetInst().FirstExploreDeadEnd();
  }
}

// --- report -----------------------------------------------------------------------------

void CharacterManager::ParseReportExploreData(const TolvyJson::JsonObjectCollection& data,
                                              const TolvyJson::PlainMap& request) {
  // Reads.
  const TolvyJson::JsonArrayCollectionPtr recipeIds = TolvyJson::ReadOptArray(data, "onItemRecipeIds");
  std::vector<std::int32_t> newRecipeIds;
  if (recipeIds) {
    for (int i = 0; i < recipeIds->Count(); ++i) newRecipeIds.push_back(TolvyJson::ReadInt(*recipeIds, i));
  }
  const std::int32_t srl = RequestInt(request, "srl");

  // New recipes.
  ItemManager& items = ItemManager::GetInst();
  if (recipeIds) {
    items.m_lNewItemRecipeDataList.clear();
    for (const std::int32_t id : newRecipeIds) {
      const ItemManager::ItemRecipeDataPtr row = items.GetItemRecipeData(id);
      // A recipe already found is not new; an id without a row has nothing to show; an id
      // listed twice is announced once.
      const auto& queue = items.m_lNewItemRecipeDataList;
      if (row && row->m_isLock && std::find(queue.begin(), queue.end(), row) == queue.end()) {
        items.m_lNewItemRecipeDataList.push_back(row);
      }
    }
    items.ParseRecipeData(*recipeIds);
    platform::Settings& settings = platform::Settings::Get();
    if (settings.GetInt(kNewRecipeKey, 0) == 0 && !items.m_lNewItemRecipeDataList.empty()) {
      settings.SetInt(kNewRecipeKey, 1);
    }
    if (!HasUnlockedWorkshop()) items.m_lNewItemRecipeDataList.clear();
  }

  // The citizen's loot and survivors.
  PlayerManager& player = PlayerManager::GetInst();
  const CharacterOwnPtr citizen = FindRecord(*player.m_lCharacterList, srl);
  if (!citizen) return;
  LeaveDoorQueue(*player.m_lExploreWaitList, srl);

  const std::int32_t mapId = citizen->m_iLastQuestId;
  MissionManager& missions = MissionManager::GetInst();
  InventoryManager& inventory = InventoryManager::GetInst();
  for (const ItemManager::Item& carried : citizen->m_lHaveItem) {
    const ItemManager::ItemDataPtr row = items.GetItemData(carried.m_iId);
    missions.IncreaseActiveMissionData(MissionType::SpecificItem, carried.m_iId, carried.m_iCount, mapId);
    if (!row || row->m_iType != kItemTypeNoInventory) {
      if (row) row->m_isCollect = true;
      inventory.AddItems(carried.m_iId, carried.m_iCount);
    }
    CountCarriedItem(missions, row.get(), carried.m_iCount, mapId);
  }
  citizen->m_lHaveItem.clear();

  const CharacterOwnList rescued = citizen->m_lRescueCharacter;
  for (const CharacterOwnPtr& record : rescued) player.m_lWaitCharacterList->push_back(record);
  const auto n = static_cast<std::int32_t>(rescued.size());
  missions.SetActiveMissionData(MissionType::RescueMutant, n, 0, mapId, true);
  missions.IncreaseActiveMissionData(MissionType::AccRescueMutant, 0, n, mapId);
  for (std::int32_t i = 0; i < n; ++i) {
    citizen->IncreaseDesireCondition(DesireType::eRescueMutant, 0);
  }
  citizen->m_lRescueCharacter.clear();
}
