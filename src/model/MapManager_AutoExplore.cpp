// MapManager's readers of the automatic-expedition replies. The server runs the
// expeditions; these copy its state into the themas and apply what it says about the
// citizen out there (HP, RP, experience, carried items, leaving its room). They change
// citizens and rooms, so they live beside those models rather than with the catalogue.
//
// Every reader takes in the whole reply (or request) before it changes anything, so a bad
// member leaves the themas and citizens as they were.
//
// Sections:
//   reading    - the "autoExplore" block, the "character" part, request members
//   applying   - a block onto its thema, a citizen update, the end of an expedition
//   replies    - start/resurrection, check, return/reExplore, end/fastReturn, giveup

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/MapManager.h"
#include "json/JsonObject.h"
#include "json/JsonRead.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

/// Back from an expedition and waiting to report.
constexpr std::int32_t kExploreWaitJustEntered = 2;
/// The HP a citizen comes back with after giving up.
constexpr std::int32_t kGiveupHp = 1;

/// One "autoExplore" block, read: its thema (null when the catalogue lacks it) and the six
/// state members in field order.
struct AutoExploreBlock {
  MapManager::ThemaDataPtr thema;
  std::int32_t characterSrl = 0;
  std::int32_t characterState = 0;
  std::int32_t startTs = 0;
  std::int32_t refreshTs = 0;
  std::int32_t returnCompleteTs = 0;
  std::int32_t totalTs = 0;
};

/// What a reply's "character" part says about the citizen; each member only when present.
struct CitizenUpdate {
  std::optional<std::int32_t> hp;
  std::optional<std::int32_t> rp;
  std::optional<std::int32_t> exp;
  /// {"id", "cnt"} pairs to add to the carried items.
  std::vector<std::pair<std::int32_t, std::int32_t>> items;
};

// ---- reading -------------------------------------------------------------------------------

/// Reads a block. "themaId" is read from the member's JSON text, so only a JSON number
/// passes; the six state members are read as integers.
AutoExploreBlock ReadBlock(const MapManager& maps, const TolvyJson::JsonObjectCollection& block) {
  const TolvyJson::JsonObjectPtr themaItem = block.Item("themaId");
  if (!themaItem) {
    throw TolvyJson::JsonError("member \"themaId\" is missing");
  }
  AutoExploreBlock read;
  read.thema = maps.GetMapThemaData(TolvyJson::ParseIntText(themaItem->ToString(), "themaId"));
  read.characterSrl = TolvyJson::ReadInt(block, "characterSrl");
  read.characterState = TolvyJson::ReadInt(block, "characterState");
  read.startTs = TolvyJson::ReadInt(block, "autoExploreStartTs");
  read.refreshTs = TolvyJson::ReadInt(block, "autoExploreRefreshTs");
  read.returnCompleteTs = TolvyJson::ReadInt(block, "autoExploreReturnCompleteTs");
  read.totalTs = TolvyJson::ReadInt(block, "autoExploreTotalTs");
  return read;
}

/// Reads the required "autoExplore" member of `data`.
AutoExploreBlock ReadBlockMember(const MapManager& maps, const TolvyJson::JsonObjectCollection& data) {
  return ReadBlock(maps, *TolvyJson::ReadObject(data, "autoExplore"));
}

/// Reads a "character" part: "hp", "rp", "exp", each when present, and, when
/// `itemsHolder` is given, its optional "items" list.
CitizenUpdate ReadCitizenUpdate(const TolvyJson::JsonObjectCollection& character,
                                const TolvyJson::JsonObjectCollection* itemsHolder) {
  CitizenUpdate update;
  update.hp = TolvyJson::ReadOptInt(character, "hp");
  update.rp = TolvyJson::ReadOptInt(character, "rp");
  update.exp = TolvyJson::ReadOptInt(character, "exp");
  if (itemsHolder != nullptr) {
    if (const TolvyJson::JsonArrayCollectionPtr items = TolvyJson::ReadOptArray(*itemsHolder, "items")) {
      for (int i = 0; i < items->Count(); ++i) {
        const TolvyJson::JsonObjectCollectionPtr item = TolvyJson::ReadObject(*items, i);
        update.items.emplace_back(TolvyJson::ReadInt(*item, "id"), TolvyJson::ReadInt(*item, "cnt"));
      }
    }
  }
  return update;
}

/// An integer member of a request map, read through its text; missing is a JsonError.
std::int32_t RequestInt(const TolvyJson::PlainMap& request, std::string_view key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) {
    throw TolvyJson::JsonError("member \"" + std::string(key) + "\" is missing");
  }
  return TolvyJson::ToInt(*value, key);
}

// ---- applying ------------------------------------------------------------------------------

/// The first citizen of the player's citizen list with that serial, or null.
CharacterManager::CharacterOwnPtr FindCitizen(std::int32_t srl) {
  const CharacterManager::CharacterOwnListPtr& list = PlayerManager::GetInst().m_lCharacterList;
  if (!list) return nullptr;
  for (const CharacterManager::CharacterOwnPtr& citizen : *list) {
    if (citizen && citizen->m_iId == srl) return citizen;
  }
  return nullptr;
}

/// Copies a block into its thema; a block whose thema has no row changes nothing.
void ApplyBlock(const AutoExploreBlock& block) {
  if (!block.thema) return;
  MapManager::ThemaData& thema = *block.thema;
  thema.m_iAECharacterSrl = block.characterSrl;
  thema.m_iAECharacterState = block.characterState;
  thema.m_iAEStartTs = block.startTs;
  thema.m_iAERefreshTs = block.refreshTs;
  thema.m_iAERetrunCompleteTs = block.returnCompleteTs;
  thema.m_iAETotalExploreTs = block.totalTs;
}

/// The server's HP, RP and experience replace the citizen's, and what had accrued on top
/// of them is dropped; the items are added to what it carries.
void ApplyCitizenUpdate(CharacterManager::CharacterOwn& citizen, const CitizenUpdate& update) {
  if (update.hp) {
    citizen.m_iHp = *update.hp;
    citizen.m_iPlusHp = 0;
  }
  if (update.rp) {
    citizen.m_iRp = *update.rp;
  }
  if (update.exp) {
    citizen.SetExp(*update.exp);
    citizen.m_iPlusExp = 0;
  }
  for (const auto& [id, count] : update.items) {
    citizen.AddHaveItem(id, count);
  }
}

/// The thema whose auto-explorer is `srl` goes back to no auto-explorer.
void ClearThemaOf(const MapManager& maps, std::int32_t srl) {
  if (!maps.m_lThemaDataList) return;
  for (const MapManager::ThemaDataPtr& thema : *maps.m_lThemaDataList) {
    if (!thema || thema->m_iAECharacterSrl != srl) continue;
    thema->m_iAECharacterSrl = 0;
    thema->m_iAECharacterState = 0;
    thema->m_iAEStartTs = 0;
    thema->m_iAERefreshTs = 0;
    thema->m_iAERetrunCompleteTs = 0;
    thema->m_iAETotalExploreTs = 0;
    return;
  }
}

}  // namespace

// ---- replies -------------------------------------------------------------------------------

void MapManager::ParseAutoExploreStartData(const TolvyJson::JsonObjectCollection& data,
                                           const TolvyJson::PlainMap& request) {
  std::optional<CitizenUpdate> update;
  std::int32_t srl = 0;
  if (const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadOptObject(data, "character")) {
    srl = RequestInt(request, "characterSrl");
    update = ReadCitizenUpdate(*character, nullptr);
  }
  const AutoExploreBlock block = ReadBlockMember(*this, data);

  if (update) {
    if (const CharacterManager::CharacterOwnPtr citizen = FindCitizen(srl)) {
      ApplyCitizenUpdate(*citizen, *update);
      RoomManager::GetInst().RemoveCitizenFromRoom(*citizen);
      citizen->m_iSlotStartTime = 0;
    }
  }
  ApplyBlock(block);
}

void MapManager::ParseAutoExploresUpdateData(const TolvyJson::JsonObjectCollection& data) {
  struct Element {
    AutoExploreBlock block;
    std::optional<CitizenUpdate> update;
  };
  const TolvyJson::JsonArrayCollectionPtr list = TolvyJson::ReadArray(data, "autoExplores");
  std::vector<Element> elements;
  for (int i = 0; i < list->Count(); ++i) {
    const TolvyJson::JsonObjectCollectionPtr element = TolvyJson::ReadObject(*list, i);
    Element read;
    read.block = ReadBlockMember(*this, *element);
    if (const TolvyJson::JsonObjectCollectionPtr character = TolvyJson::ReadOptObject(*element, "character")) {
      read.update = ReadCitizenUpdate(*character, element.get());
    }
    elements.push_back(std::move(read));
  }
  for (const Element& element : elements) {
    ApplyBlock(element.block);
    // The citizen part applies even when the block's thema has no row.
    if (element.update) {
      if (const CharacterManager::CharacterOwnPtr citizen = FindCitizen(element.block.characterSrl)) {
        ApplyCitizenUpdate(*citizen, *element.update);
      }
    }
  }
}

void MapManager::ParseAutoExploreUpdateData(const TolvyJson::JsonObjectCollection& data) {
  ApplyBlock(ReadBlockMember(*this, data));
}

void MapManager::ParseAutoExploreEndData(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  if (const CharacterManager::CharacterOwnPtr citizen = FindCitizen(srl)) {
    citizen->m_iExploreWaitType = kExploreWaitJustEntered;
  }
  ClearThemaOf(*this, srl);
}

void MapManager::ParseAutoExploreGiveupData(const TolvyJson::PlainMap& request) {
  const std::int32_t srl = RequestInt(request, "characterSrl");
  if (const CharacterManager::CharacterOwnPtr citizen = FindCitizen(srl)) {
    citizen->m_iExploreWaitType = kExploreWaitJustEntered;
    citizen->m_iHp = kGiveupHp;
    citizen->m_lHaveItem.clear();
  }
  ClearThemaOf(*this, srl);
}
