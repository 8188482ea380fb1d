// The server actions of the tutorial's script, answered on the device: each builds the
// request map and the reply the server would send, writes the reply to JSON text and reads
// it back, and hands both to the api's own parser and complete handler in the route table,
// so the lobby sees what a real reply would bring. Nothing is sent.
//
// Sections: feeding a reply, the lobby's six actions, the cured mutant's citizen record.

#include <memory>
#include <string>
#include <utility>

#include "data/GlobalManager.h"
#include "engine/core/Random.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "json/JsonText.h"
#include "json/PlainValue.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "net/WebServer.h"

namespace {

using TolvyJson::PlainMap;

// --- feeding a reply -------------------------------------------------------------------------------------

/// Runs the route table's parser and complete handler of `api` on `request` with `reply` as
/// its "ret" (written to JSON text and read back first). Without a route table nothing runs.
void Feed(const std::string& api, PlainMap request, const PlainMap& reply) {
  if (!WebServer::HasInstance()) return;
  const std::shared_ptr<IApiRoutes>& routes = WebServer::Instance().GetApiRoutes();
  if (!routes) return;
  WebServer::RequestData data(api, std::move(request), false, WebServer::RequestData::Type::Play);
  data.m_pRecvData = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(TolvyJson::WritePlainJson(PlainMap(reply))));
  routes->Parse(data, data.m_pRecvData);
  routes->Complete(data);
}

LobbyScene_Controller* Lobby() { return LobbyScene_Controller::Find(); }

/// The serial of the lobby's selected citizen; 0 without one.
int SelectedSrl() {
  const LobbyScene_Controller* lobby = Lobby();
  return lobby != nullptr && lobby->m_pSelectCharacter ? lobby->m_pSelectCharacter->m_iId : 0;
}

/// An element of `values` at a uniform index from 0 up to but not including size - 1 (index
/// 0 for a single element); 0 for an empty array.
int DrawBelowLast(const std::vector<std::int32_t>& values) {
  if (values.empty()) return 0;
  const int last = static_cast<int>(values.size()) - 1;
  return values[static_cast<std::size_t>(last <= 0 ? 0 : engine::Random::Range(0, last))];
}

/// A uniform whole number from the range's first element up to but not including its last
/// (the first itself when they are equal or the range is short).
int DrawPotential(const std::vector<std::int32_t>& range) {
  if (range.empty()) return 0;
  const int low = range.front();
  const int high = range.back();
  return high > low ? engine::Random::Range(low, high) : low;
}

/// The id of the item row of an element drawn from `ids`, or 0.
int DrawItem(const std::vector<std::int32_t>& ids) {
  if (ids.empty()) return 0;
  const auto item = ItemManager::GetInst().GetItemData(DrawBelowLast(ids));
  return item ? item->m_iId : 0;
}

}  // namespace

// --- the lobby's six actions ------------------------------------------------------------------------------

void TutorialManager::FakeExploreStart() {
  const LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || !lobby->m_pSelectCharacter) return;
  const CharacterManager::CharacterOwn& citizen = *lobby->m_pSelectCharacter;
  PlainMap request;
  request.Add("characterSrl", citizen.m_iId);
  request.Add("playType", 1);
  PlainMap character;
  character.Add("hp", CharacterManager::GetInst().GetNowHp(citizen));
  character.Add("isExplore", true);
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  character.Add("lastExploreMapId", map ? map->m_iId : 0);
  PlainMap reply;
  reply.Add("character", std::move(character));
  Feed("explore/start", std::move(request), reply);
}

void TutorialManager::FakeReportExplore() {
  PlainMap request;
  request.Add("srl", SelectedSrl());
  Feed("character/reportExplore", std::move(request), PlainMap{});
}

void TutorialManager::FakeFloorEntry() {
  const LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || lobby->m_pSelectRoom == nullptr || !lobby->m_pSelectRoom->m_pFloorData ||
      !lobby->m_pSelectSlot) {
    return;
  }
  PlainMap request;
  request.Add("isSelectSlot", false);
  PlainMap data;
  data.Add("shelterFloorId", lobby->m_pSelectRoom->m_pFloorData->m_iId);
  data.Add("shelterRoomSlot", lobby->m_pSelectSlot->m_iSlot);
  data.Add("shelterRoomTaskStartTs", SubUtill::GetServerTime());
  PlainMap entry;
  entry.Add("srl", SelectedSrl());
  entry.Add("data", std::move(data));
  PlainMap reply;
  reply.Add("onEntryCharacter", std::move(entry));
  Feed("shelterFloor/entry", std::move(request), reply);
}

void TutorialManager::FakeProcCure() {
  const LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || !lobby->m_pSelectCharacter) return;
  PlainMap request;
  request.Add("characterSrl", lobby->m_pSelectCharacter->m_iId);
  request.Add("isDirect", false);
  PlainMap character;
  character.Add("cureCnt", lobby->m_pSelectCharacter->m_iCureCount + 1);
  character.Add("shelterRoomTaskStartTs", SubUtill::GetServerTime());
  PlainMap reply;
  reply.Add("character", std::move(character));
  Feed("shelterFloor/procCure", std::move(request), reply);
}

// --- the cured mutant's citizen record -------------------------------------------------------------------

void TutorialManager::FakeCureOkAndExit() {
  const LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || !lobby->m_pSelectCharacter) return;
  const CharacterManager::CharacterOwn& mutant = *lobby->m_pSelectCharacter;
  CharacterManager& characters = CharacterManager::GetInst();
  const ItemManager& items = ItemManager::GetInst();
  const GlobalManager& constants = GlobalManager::GetInst();
  const auto pollution = characters.GetPollutionLevelData(mutant.m_pData->m_iStartPollutionLevel);
  const auto gen = pollution ? characters.GetCitizenGenData(DrawBelowLast(pollution->m_aCitizenGenIds)) : nullptr;
  PlainMap character;
  character.Add("grade", 2);
  int hp = constants.GetConstValue_Int("DEFAULT_MAX_HP");
  int rp = constants.GetConstValue_Int("DEFAULT_MAX_RP");
  if (gen) {
    character.Add("rareType", gen->m_iRareType);
    const int con = DrawPotential(gen->m_aConPotentialRange);
    character.Add("con", con);
    character.Add("dex", DrawPotential(gen->m_aDexPotentialRange));
    character.Add("str", DrawPotential(gen->m_aStrPotentialRange));
    character.Add("luck", DrawPotential(gen->m_aLuckPotentialRange));
    const int maskId = DrawItem(gen->m_aMaskId);
    const int suitId = DrawItem(gen->m_aSuitId);
    character.Add("itemMaskId", maskId);
    character.Add("itemSuitId", suitId);
    character.Add("itemBotId", DrawItem(gen->m_aBotId));
    const auto level = characters.GetCitizenLevelData(1);
    const auto conRow = characters.GetConData(con);
    const auto mask = maskId != 0 ? items.GetMaskItemDataByItemId(maskId) : nullptr;
    const auto suit = suitId != 0 ? items.GetSuitItemDataByItemId(suitId) : nullptr;
    hp += (level ? level->m_iPlusHp : 0) + (conRow ? conRow->m_iPlusHp : 0) + (mask ? mask->m_iCon : 0) +
          (suit ? suit->m_iCon : 0);
    rp += (mask ? mask->m_iPlusRp : 0) + (suit ? suit->m_iPlusRp : 0) + (level ? level->m_iPlusRp : 0);
  }
  character.Add("hp", hp);
  character.Add("rp", rp);
  PlainMap request;
  request.Add("characterSrl", mutant.m_iId);
  request.Add("isDirect", false);
  PlainMap reply;
  reply.Add("character", std::move(character));
  Feed("shelterFloor/procCureOkAndExit", std::move(request), reply);
}

void TutorialManager::FakeConvertInside() {
  PlainMap request;
  request.Add("srl", SelectedSrl());
  Feed("character/convertInside", std::move(request), PlainMap{});
}
