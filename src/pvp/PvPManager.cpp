/*
 * Turns the replies of a raid and of the weekly ranking into the state held by one lazily built
 * singleton, and owns the seeded generator the battle draws from. The parsers share one pattern:
 * read the members into locals first, so that a reply that throws while being read leaves the
 * previous state whole, and assign the fields only afterwards. In a live raid the match reply
 * comes first, then the battle start reply with the opponent's shelter, then the outcome, which
 * the battle end parser takes from m_isWin instead of the reply. A stored report goes through the
 * same battle start and battle end parsers with a flag that keeps the player's own citizens
 * untouched.
 */
#include "pvp/PvPManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "data/RewardManager.h"
#include "json/JsonRead.h"
#include "json/JsonText.h"
#include "net/PlayerManager.h"

using TolvyJson::ReadInt;

std::unique_ptr<PvPManager> PvPManager::s_pInstance;

PvPManager& PvPManager::GetInst() {
  if (!s_pInstance) s_pInstance = std::make_unique<PvPManager>();
  return *s_pInstance;
}

void PvPManager::Destroy() { s_pInstance.reset(); }

// --- generator --------------------------------------------------------------------------------

void PvPManager::SetSeed(std::int32_t iSeed) {
  m_iSeed = iSeed;
  m_pRandom = std::make_unique<PvPRandom>(iSeed);
}

std::int32_t PvPManager::RandomRange(std::int32_t iMin, std::int32_t iMax) {
  // A draw without a seed could not be replayed, so it fails loudly instead of falling back to a
  // default generator.
  if (!m_pRandom) throw std::logic_error("PvPManager: a draw before SetSeed");
  // [iMin, iMax] is the generator's [iMin, iMax + 1); the sum is taken in 64 bits.
  const std::int64_t end = static_cast<std::int64_t>(iMax) + 1;
  if (end > INT32_MAX) return m_pRandom->Next(iMin, iMax);
  // RandomRange(1, 100) becomes Next(1, 101), which can return 100.
  return m_pRandom->Next(iMin, static_cast<std::int32_t>(end));
}

float PvPManager::RandomRange(float fMin, float fMax) {
  if (!m_pRandom) throw std::logic_error("PvPManager: a draw before SetSeed");
  return m_pRandom->NextFloat(fMin, fMax);
}

// --- parsers ------------------------------------------------------------------------------------

void PvPManager::ParsePvPMatchingData(const TolvyJson::JsonObjectCollectionPtr& pData) {
  if (!pData) throw TolvyJson::JsonError("pvp/match: no ret");
  const TolvyJson::JsonObjectPtr matched = pData->Item("matched");
  if (!matched) throw TolvyJson::JsonError("pvp/match: missing member \"matched\"");
  // A null "matched" is a normal answer, no opponent found, and clears the last one; an absent
  // member was already rejected above as a malformed reply.
  if (matched->GetValue().IsNull()) {
    m_pMachedData = nullptr;
    return;
  }
  const TolvyJson::JsonObjectCollectionPtr m = TolvyJson::ReadObject(*pData, "matched");
  const TolvyJson::JsonObjectCollectionPtr u = TolvyJson::ReadObject(*m, "user");
  auto data = std::make_shared<PvPUserData>();
  data->m_iUserSrl = ReadInt(*u, "srl");
  data->m_strName = TolvyJson::ReadString(*u, "name");
  data->m_iGold = ReadInt(*u, "gold");
  data->m_iBP = ReadInt(*u, "bp");
  data->m_iCitizenCount = ReadInt(*u, "insideCharacterCnt");
  data->m_iGateLevel = ReadInt(*m, "shelterRoomGateLevel");
  data->m_iGateCitizenCount = ReadInt(*m, "shelterRoomGateEntryCharacterCnt");
  data->m_iRoomCount = ReadInt(*m, "roomCnt");
  // The new opponent is swapped in only here, so a member missing from "user" or "matched" leaves
  // the previous opponent in place.
  m_pMachedData = std::move(data);
}

namespace {

/// Drops the work-slot entries whose slot number the room's slot rows do not have.
void DropUnknownSlots(RoomFloorDataList& floors) {
  const RoomManager& rooms = RoomManager::GetInst();
  for (const RoomFloorDataPtr& floor : floors) {
    if (!floor) continue;
    const RoomManager::RoomSlotDataList* rows = rooms.GetRoomSlotData(floor->m_iShelterRoomId);
    for (auto it = floor->m_dWorkSlotList.begin(); it != floor->m_dWorkSlotList.end();) {
      const int slot = it->first;
      // With no slot rows for the room, no slot counts as known and the floor loses its whole
      // work-slot list.
      const bool isKnown = rows != nullptr && std::any_of(rows->begin(), rows->end(), [slot](const auto& row) {
                             return row && row->m_iSlot == slot;
                           });
      // The loop header has no increment because this line moves the iterator: erase returns the
      // entry after the removed one, and stepping an erased iterator would be undefined.
      it = isKnown ? std::next(it) : floor->m_dWorkSlotList.erase(it);
    }
  }
}

}  // namespace

// Works in three stages: collect HP updates for the player's citizens, build the opponent's floors
// and citizens from the reply, then commit both. The order within the middle stage matters, since
// the gate HP and the citizens are both worked out against floors that ParseRoomsData has already
// filled.
void PvPManager::ParsePvPAttackData(const TolvyJson::JsonObjectCollectionPtr& pData, bool isApplyOwnHp) {
  if (!pData) throw TolvyJson::JsonError("pvp/battleStart: no ret");
  // Everything is read and built aside first; the manager changes only when all is read.
  std::vector<std::pair<CharacterOwnPtr, std::int32_t>> hpUpdates;
  if (isApplyOwnHp) {
    if (const auto updates = TolvyJson::ReadOptArray(*pData, "updateCharacters")) {
      const CharacterOwnListPtr& own = PlayerManager::GetInst().m_lCharacterList;
      for (int i = 0; i < updates->Count(); ++i) {
        const auto element = TolvyJson::ReadObject(*updates, i);
        const std::int32_t srl = ReadInt(*element, "srl");
        const std::optional<std::int32_t> hp = TolvyJson::ReadOptInt(*element, "hp");
        const auto found = std::find_if(own->begin(), own->end(), [srl](const CharacterOwnPtr& c) {
          return c && c->m_iId == srl;
        });
        // The citizen is only remembered here, because the enemy part of the reply can still
        // throw. An id the player does not own, or an entry without "hp", is passed over without
        // an error.
        if (found != own->end() && hp) hpUpdates.emplace_back(*found, *hp);
      }
    }
  }
  const auto enemy = TolvyJson::ReadObject(*pData, "enemy");
  const auto shelterFloors = TolvyJson::ReadArray(*enemy, "shelterFloors");
  const auto characters = TolvyJson::ReadArray(*enemy, "characters");

  RoomManager& rooms = RoomManager::GetInst();
  auto floors = std::make_shared<RoomFloorDataList>();
  // The opponent's shelter starts from fresh copies of the floor table, each locked and at level
  // 1, so parsing the reply never writes into the shared table. A floor the reply does not mention
  // stays locked.
  for (const RoomFloorDataPtr& original : *rooms.m_lOriginalRoomFloorData) {
    if (!original) continue;
    auto copy = std::make_shared<RoomFloorData>();
    copy->m_iId = original->m_iId;
    copy->m_iNowFloor = original->m_iNowFloor;
    copy->m_iShelterRoomId = original->m_iShelterRoomId;
    copy->m_iUnlockGold = original->m_iUnlockGold;
    copy->m_aUnlockConditionId = original->m_aUnlockConditionId;
    copy->m_iLevel = 1;
    copy->m_isLock = true;
    floors->push_back(std::move(copy));
  }
  rooms.ParseRoomsData(*shelterFloors, *floors);
  const int gateHp = rooms.CalcGateHp(*floors);

  TolvyJson::PlainList kept;
  for (int i = 0; i < characters->Count(); ++i) {
    const auto element = TolvyJson::ReadObject(*characters, i);
    // Only citizens inside the shelter enter the record, so the report and the battle leave out
    // those who are away.
    if (TolvyJson::ReadBool(*element, "isInside")) kept.Add(TolvyJson::PlainValue(element->Map()));
  }
  TolvyJson::PlainMap enemyRecord;
  enemyRecord.Add("characters", kept);
  enemyRecord.Add("shelterFloors", TolvyJson::PlainValue(shelterFloors->List()));
  enemyRecord.Add("gateHp", gateHp);
  // Written out and read back, so the report carries plain data of its own.
  std::optional<TolvyJson::PlainValue> copied = TolvyJson::ReadPlainJson(TolvyJson::WritePlainJson(enemyRecord));
  if (!copied || copied->Kind() != TolvyJson::PlainKind::Map) throw TolvyJson::JsonError("pvp: enemy record");
  const TolvyJson::PlainMapPtr enemyMap = copied->GetMap();
  // The citizens are parsed from the copied record, not from the reply, so the battle is built
  // from the same data the report will carry.
  const TolvyJson::JsonArrayCollection keptArray("characters", enemyMap->Find("characters")->GetList());

  auto inside = std::make_shared<CharacterOwnList>();
  auto explore = std::make_shared<CharacterOwnList>();
  auto waiting = std::make_shared<CharacterOwnList>();
  CharacterManager::GetInst().ParseCharacterData(keptArray, *inside, *explore, *waiting, *floors);
  // Runs after the citizens are parsed, since that call also receives the floors and can still
  // change their work slots.
  DropUnknownSlots(*floors);

  // From here on the manager and the player's citizens change; the reads that can reject the reply
  // are behind.
  for (const auto& [citizen, hp] : hpUpdates) citizen->m_iHp = hp;
  m_lCharacterList = std::move(inside);
  m_lExploreList = std::move(explore);
  // The parsed waiting list is dropped on purpose of the assignment: the opponent's waiting list
  // is always an empty one.
  m_lWaitCharList = std::make_shared<CharacterOwnList>();
  m_lRoomFloorData = std::move(floors);
  m_iGateHp = gateHp;
  m_pEnemyData = std::move(*enemyMap);
}

void PvPManager::SaveStrikers() {
  // Cleared first, so saving again replaces the earlier squad instead of appending to it.
  m_pMyStrikers.Clear();
  for (const CharacterOwnPtr& unit : *m_lBattleUnitList) {
    if (unit) m_pMyStrikers.Add(TolvyJson::PlainValue(unit->ExportDictionary()));
  }
}

void PvPManager::ParsePvPBattleEnd(const TolvyJson::JsonObjectCollectionPtr& pData, bool isLive) {
  if (!pData) throw TolvyJson::JsonError("pvp/battleEnd: no ret");
  // Read first, then change.
  const bool isWin = isLive ? m_isWin : TolvyJson::ReadBool(*pData, "isWin");
  const std::optional<std::int32_t> deltaBP = TolvyJson::ReadOptInt(*pData, "deltaBP");
  // A stored report keeps "isWin" from the defender's side, as BuildBattleEndBody writes it
  // inverted. When the gate broke, a live battle has isWin true, while its report has false, and
  // both give isAttackerWin true here.
  const bool isAttackerWin = isLive ? isWin : !isWin;
  std::int32_t gold = 0;
  struct Taken {
    std::int32_t itemId, cnt, characterSrl;
  };
  std::vector<Taken> taken;
  if (isAttackerWin) {
    gold = TolvyJson::ReadOptInt(*pData, "rewardGold").value_or(0);
    if (const auto items = TolvyJson::ReadOptArray(*pData, "takeItems")) {
      for (int i = 0; i < items->Count(); ++i) {
        const auto element = TolvyJson::ReadObject(*items, i);
        taken.push_back({ReadInt(*element, "itemId"), ReadInt(*element, "cnt"), ReadInt(*element, "characterSrl")});
      }
    }
  }
  // Loot of the previous battle is wiped even when the attacker lost, so a defeat shows no gold or
  // items.
  m_isRewardGold = 0;
  m_dStolenItemDic.clear();
  m_isWin = isWin;
  m_isResultDeltaBP = deltaBP.has_value();
  // Without "deltaBP" the old number stays, so m_isResultDeltaBP has to be checked before
  // m_iResultDeltaBP is used.
  if (deltaBP) m_iResultDeltaBP = *deltaBP;
  if (!isAttackerWin) return;
  m_isRewardGold = gold;
  for (const Taken& item : taken) {
    // The same item can come in several rows, one per carrier: rows of 2 and 3 add up to 5. A
    // replay stops after this tally and hands nothing out.
    m_dStolenItemDic[item.itemId] += item.cnt;
    if (!isLive) continue;
    const auto carrier = std::find_if(m_lBattleUnitList->begin(), m_lBattleUnitList->end(),
                                      [&item](const CharacterOwnPtr& c) { return c && c->m_iId == item.characterSrl; });
    // When no raider in the squad has the row's id, the item still counts in the tally but nobody
    // receives it.
    if (carrier != m_lBattleUnitList->end()) (*carrier)->AddHaveItem(item.itemId, item.cnt);
  }
}

void PvPManager::ParsePvPRankData(const TolvyJson::JsonObjectCollectionPtr& data) {
  if (!data) throw TolvyJson::JsonError("pvp/getWeeklyRank: no ret");
  const std::int32_t endTs = ReadInt(*data, "endTs");
  std::vector<RankData> top;
  const auto rows = TolvyJson::ReadArray(*data, "top5Ranks");
  for (int i = 0; i < rows->Count(); ++i) {
    const auto row = TolvyJson::ReadObject(*rows, i);
    RankData rank;
    rank.m_iSrl = ReadInt(*row, "userSrl");
    rank.m_iRank = ReadInt(*row, "rank");
    rank.m_iBp = ReadInt(*row, "bp");
    rank.m_strName = TolvyJson::ReadString(*row, "name");
    top.push_back(std::move(rank));
  }
  // The rows are put in ascending rank, so rank 1 comes first whatever order the reply used; rows
  // of equal rank have no fixed order between them.
  std::sort(top.begin(), top.end(), [](const RankData& a, const RankData& b) { return a.m_iRank < b.m_iRank; });
  std::shared_ptr<RankData> mine;
  std::optional<std::int32_t> bestBp;
  if (const auto my = TolvyJson::ReadOptObject(*data, "myRanks")) {
    mine = std::make_shared<RankData>();
    mine->m_iSrl = ReadInt(*my, "userSrl");
    mine->m_iRank = ReadInt(*my, "rank");
    mine->m_iBp = ReadInt(*my, "bp");
    mine->m_strName = TolvyJson::ReadString(*my, "name");
    bestBp = ReadInt(*my, "bestBp");
  }
  std::shared_ptr<PrevSeasonRankData> prev;
  TolvyJson::JsonArrayCollectionPtr prevRewards;
  if (const auto p = TolvyJson::ReadOptObject(*data, "prevSeasonRewards")) {
    prev = std::make_shared<PrevSeasonRankData>();
    prev->m_iRank = ReadInt(*p, "rank");
    prev->m_iBp = ReadInt(*p, "bp");
    prevRewards = TolvyJson::ReadOptArray(*p, "rewards");
  }
  m_iNowSeasonEndTs = endTs;
  m_lNowSeasonTop5RankList = std::move(top);
  // Null when the reply has no "myRanks", which drops an own row from an earlier reply; the best
  // score below is kept in that case.
  m_pNowSeasonMyRank = std::move(mine);
  if (bestBp) m_iMyBestBp = *bestBp;
  m_pPrevSeasonRankData = std::move(prev);
  // Handed over last, once the ranking fields are complete, because this call changes another
  // manager.
  if (prevRewards) RewardManager::GetInst().ParseRewardData(prevRewards);
}
