// The lobby's request methods: each builds a fresh request map with its keys in the order
// the game server reads them and posts it as a Play request with the loading panel.
//
// Sections: helpers, shelter floors, citizens, items, expeditions and mailbox, rewards and
// market, raids, account and tutorial, automatic expeditions.

#include <string>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "data/StorageManager.h"
#include "frame/SceneTransManager.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/BuffManager.h"
#include "net/WebServer.h"
#include "services/NoahManager.h"
#include "services/AnalyticsManager.h"

using TolvyJson::PlainList;
using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

namespace {

// Copies the values in their given order, duplicates included. An empty vector gives an empty
// list, so a caller's key still goes out with [] as its value and is not dropped.
PlainList IntList(const std::vector<int>& values) {
  PlainList list;
  list.Reserve(values.size());
  for (int value : values) list.Add(value);
  return list;
}

// The body shared by the automatic expedition calls: characterSrl first, then themaId. It is
// returned by value so that AutoExploreStart can append a further key and AutoExploreUpdate can
// nest one map per expedition in a list.
PlainMap SrlAndThema(int characterSrl, int themaId) {
  PlainMap map;
  map.Add("characterSrl", characterSrl);
  map.Add("themaId", themaId);
  return map;
}

// Turns id and count pairs into nested two-element lists, with the id first. For example, {101, 3}
// and {205, 1} become [[101, 3], [205, 1]]. The position inside the pair carries the meaning, as
// there are no keys, so swapping the two would send counts as ids.
PlainList Bundle(const std::vector<std::pair<int, int>>& items) {
  PlainList list;
  for (const auto& [id, count] : items) list.Add(PlainList{id, count});
  return list;
}

// A mixed list with the number first and the string second. GetUser and UpdateChannel both send it
// under "channel", so a change of shape here reaches both requests.
PlainList Channel(int channelType, const std::string& channelId) { return PlainList{channelType, channelId}; }

// Body shared by MappingRegist, MappingGet and MappingLogin. Those three differ in their path
// alone, so a key added here goes to each of them.
PlainMap IdPw(const std::string& id, const std::string& pw) {
  PlainMap map;
  map.Add("id", id);
  map.Add("pw", pw);
  return map;
}

}  // namespace

// --- helpers ------------------------------------------------------------------------------------

void LobbyScene_WebRequest::SendRequest(std::string api, Request data) {
  // The true asks for the loading panel, and this is the one argument in which SendQuietRequest
  // differs. Both strings and maps are taken by value and moved on, so a caller that moved its map
  // in must not read it afterwards.
  WebServer::Instance().StartWebRequest(std::move(api), std::move(data), true, WebServer::RequestData::Type::Play);
}

// Same Play request as SendRequest, but without the loading panel, for calls that should not cover
// the screen while they wait.
void LobbyScene_WebRequest::SendQuietRequest(std::string api, Request data) {
  WebServer::Instance().StartWebRequest(std::move(api), std::move(data), false, WebServer::RequestData::Type::Play);
}

namespace {

// Falls back to 0 when there is no lobby or no selected citizen. The methods that use it do not
// stop on 0: the request is still sent, with 0 in the body.
int SelectedSrl(const LobbyScene_Controller* lobby) {
  return lobby != nullptr && lobby->m_pSelectCharacter ? lobby->m_pSelectCharacter->m_iId : 0;
}

// Each pointer is tested before the next one is followed: lobby, then selected room, then that
// room's floor data. If one of them is missing the id is 0, and the caller still sends its
// request.
int SelectedFloorId(const LobbyScene_Controller* lobby) {
  return lobby != nullptr && lobby->m_pSelectRoom != nullptr && lobby->m_pSelectRoom->m_pFloorData
             ? lobby->m_pSelectRoom->m_pFloorData->m_iId
             : 0;
}

}  // namespace

// --- shelter floors -------------------------------------------------------------------------------

void LobbyScene_WebRequest::RoomSlotEntry(bool isSelectSlot) {
  // The analytics call comes before the request, so the event is recorded without waiting for the
  // server's answer. The other methods that log an event keep this order too.
  AnalyticsManager::GetInst().FirstCitizenEntry();
  PlainMap map;
  map.Add("id", SelectedFloorId(m_pLobbyScene));
  // With no lobby or no selected slot this sends slot 0, the same fallback as for the floor id
  // above and the citizen below.
  map.Add("slot", m_pLobbyScene != nullptr && m_pLobbyScene->m_pSelectSlot ? m_pLobbyScene->m_pSelectSlot->m_iSlot : 0);
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  map.Add("isSelectSlot", isSelectSlot);
  SendRequest("shelterFloor/entry", std::move(map));
}

// Both parameters are bools, and CureMutation takes the same two in the opposite order. Swapped
// arguments would compile without complaint, so check the order at each call.
void LobbyScene_WebRequest::RoomSlotExit(bool isDirect, bool isAccel) {
  PlainMap map;
  map.Add("isDirect", isDirect);
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  // The key's presence is the signal here: with isAccel it is sent with a null value, otherwise it
  // is left out altogether. Sending it as false would not be the same body.
  if (isAccel) map.Add("onAccelIfEffect", nullptr);
  SendRequest("shelterFloor/exit", std::move(map));
}

// Unlike RoomSlotExit, this sends isAccel as a plain bool on each call and places it before
// isDirect, matching its own parameter order.
void LobbyScene_WebRequest::CureMutation(bool isAccel, bool isDirect) {
  PlainMap map;
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  map.Add("isAccel", isAccel);
  map.Add("isDirect", isDirect);
  SendRequest("shelterFloor/procCure", std::move(map));
}

// Acts on the selected citizen, so the selection has to be in place before the call. As the path
// says, one request both confirms the cure and takes the citizen out.
void LobbyScene_WebRequest::ChangeMutation(bool isDirect) {
  AnalyticsManager::GetInst().FirstCitizenGet();
  PlainMap map;
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  map.Add("isDirect", isDirect);
  SendRequest("shelterFloor/procCureOkAndExit", std::move(map));
}

// Takes the floor from the current room selection, whereas UnlockFloor gets its id from the
// caller.
void LobbyScene_WebRequest::UpgradeFloor() {
  PlainMap map;
  map.Add("id", SelectedFloorId(m_pLobbyScene));
  SendRequest("shelterFloor/upgrade", std::move(map));
}

// Logs two events before sending: one for the first unlock, and one that carries the floor id.
void LobbyScene_WebRequest::UnlockFloor(int id) {
  AnalyticsManager::GetInst().FirstUnlockFloor();
  AnalyticsManager::GetInst().UnlockFloor(id);
  PlainMap map;
  map.Add("id", id);
  SendRequest("shelterFloor/unlock", std::move(map));
}

// Price of a full repair: the hit points missing from the gate, multiplied by the price per point
// from the constants table. If the room's current level gives 500, the gate stands at 380 and the
// constant is 2, the result is (500 - 380) * 2 = 240. A floor without a level row counts as 0 hit
// points in the subtraction.
int LobbyScene_WebRequest::GateRepairPrice(const RoomManager::RoomFloorData& floor) {
  const auto now = RoomManager::GetInst().GetRoomNowLevelData(floor);
  return ((now ? now->m_iHp : 0) - SceneTransManager::GetInst().GetGateHp()) *
         GlobalManager::GetInst().GetConstValue_Int("GATE_REPAIR_PRICE_PER_HP");
}

// The price worked out here goes to analytics alone. The request has an empty body, so the server
// receives no amount from the client. Without a selected floor the event is skipped, but the
// repair is still requested.
void LobbyScene_WebRequest::RepairGateReq() {
  const LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby != nullptr && lobby->m_pSelectRoom != nullptr && lobby->m_pSelectRoom->m_pFloorData) {
    AnalyticsManager::GetInst().GateRepair(GateRepairPrice(*lobby->m_pSelectRoom->m_pFloorData));
  }
  SendRequest("shelterFloor/repairGateHp", PlainMap{});
}

// The body is empty: neither the selected room nor the selected citizen is sent.
void LobbyScene_WebRequest::CreateGold() {
  AnalyticsManager::GetInst().FirstCreateGold();
  SendRequest("shelterFloor/procProduction", PlainMap{});
}

// Uses the citizen the caller names, not the selection, so it can be called while another citizen
// or none is selected.
void LobbyScene_WebRequest::UpdateExp(int srl) {
  PlainMap map;
  map.Add("characterSrl", srl);
  SendRequest("shelterFloor/procExpUp", std::move(map));
}

// Sets the recipe for the selected citizen. ProductItem later asks for the finished item with the
// same recipe id under the same key.
void LobbyScene_WebRequest::ProductItemStart(int recipeId) {
  PlainMap map;
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  map.Add("itemRecipeId", recipeId);
  SendRequest("shelterFloor/procFactorySetItemRecipe", std::move(map));
}

// Here isAccel stands between the citizen and the recipe. The completion event is logged before
// the request goes out, not on the reply.
void LobbyScene_WebRequest::ProductItem(bool isAccel, int recipeId) {
  AnalyticsManager::GetInst().ItemProductComplete(recipeId);
  PlainMap map;
  map.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  map.Add("isAccel", isAccel);
  map.Add("itemRecipeId", recipeId);
  SendRequest("shelterFloor/procFactoryCreateItem", std::move(map));
}

// --- citizens ---------------------------------------------------------------------------------------

void LobbyScene_WebRequest::CitizenConvertInside(int srl) {
  // The character/ requests shown here name a single citizen "srl", except lvUpByGold, while the
  // shelterFloor/ ones use "characterSrl". Keep each path's own key when copying a method.
  PlainMap map;
  map.Add("srl", srl);
  SendRequest("character/convertInside", std::move(map));
}

// Sends one request for the whole list. An empty vector is not filtered out and goes out as an
// empty "srls" list.
void LobbyScene_WebRequest::RemoveCharacter(const std::vector<int>& srls, int type) {
  PlainMap map;
  map.Add("srls", IntList(srls));
  map.Add("type", type);
  SendRequest("character/remove", std::move(map));
}

// Takes the citizen from the selection but sends it as "srl", unlike the shelterFloor/ methods,
// which send the same value as "characterSrl".
void LobbyScene_WebRequest::ExploreReturn() {
  PlainMap map;
  map.Add("srl", SelectedSrl(m_pLobbyScene));
  SendRequest("character/reportExplore", std::move(map));
}

// One method serves both directions, with the flag telling them apart. The key is spelled
// "isUnequip" while the parameter is isUnEquip, and it is the key's spelling that travels.
void LobbyScene_WebRequest::EquipItem(int characterSrl, int itemType, int itemId, bool isUnEquip) {
  PlainMap map;
  map.Add("srl", characterSrl);
  map.Add("itemType", itemType);
  map.Add("itemId", itemId);
  map.Add("isUnequip", isUnEquip);
  SendRequest("character/equipItem", std::move(map));
}

void LobbyScene_WebRequest::RandomEvent(int srl) {
  PlainMap map;
  map.Add("characterSrl", srl);
  SendRequest("lobby/rewardRandomEvent", std::move(map));
}

// Posts to a character/ path but names the citizen "characterSrl", the exception to the "srl" key
// used by its neighbours. The fail count comes from the caller and is passed on unchanged.
void LobbyScene_WebRequest::GoldLevelUp(int srl, int failCount) {
  PlainMap map;
  map.Add("characterSrl", srl);
  map.Add("failCount", failCount);
  SendRequest("character/lvUpByGold", std::move(map));
}

void LobbyScene_WebRequest::RpCure(int characterSrl, int type) {
  PlainMap map;
  map.Add("srl", characterSrl);
  map.Add("type", type);
  SendRequest("character/cureRp", std::move(map));
}

// Counterpart of RpCure without a citizen key: the type alone is sent, so the client gives no list
// of who is to be cured.
void LobbyScene_WebRequest::AllCitizenRpCure(int type) {
  PlainMap map;
  map.Add("type", type);
  SendRequest("character/cureAllRp", std::move(map));
}

// The name is sent exactly as passed in; this method does no trimming or length check, so any such
// rule has to be applied before the call.
void LobbyScene_WebRequest::ChangeCharacterName(int srl, const std::string& name) {
  PlainMap map;
  map.Add("srl", srl);
  map.Add("name", name);
  SendRequest("character/updateName", std::move(map));
}

void LobbyScene_WebRequest::DesireClear(int characterSrl) {
  PlainMap map;
  map.Add("srl", characterSrl);
  SendRequest("character/desireReset", std::move(map));
}

// --- items -----------------------------------------------------------------------------------------------

void LobbyScene_WebRequest::DecomposeItem(int itemId) {
  PlainMap map;
  map.Add("id", itemId);
  SendRequest("item/decompose", std::move(map));
}

// Items always come first in the body. A characterSrl of 0 means that no citizen is involved, and
// the key is then left out instead of being sent as 0. SellItems follows the same convention.
void LobbyScene_WebRequest::FuelItmes(const std::vector<std::pair<int, int>>& dItems, int characterSrl) {
  PlainMap map;
  map.Add("items", Bundle(dItems));
  if (characterSrl != 0) map.Add("characterSrl", characterSrl);
  SendRequest("lobby/createFuels", std::move(map));
}

void LobbyScene_WebRequest::SellItems(const std::vector<std::pair<int, int>>& dItems, int characterSrl) {
  PlainMap map;
  map.Add("items", Bundle(dItems));
  if (characterSrl != 0) map.Add("characterSrl", characterSrl);
  SendRequest("item/sells", std::move(map));
}

void LobbyScene_WebRequest::InventoryLevelUp() { SendRequest("lobby/upgradeInventory", PlainMap{}); }

// --- expeditions and mailbox ---------------------------------------------------------------------------------

void LobbyScene_WebRequest::ExploreStart(int playType) {
  // Here "map" is the selected expedition map, which is why the request map is called body. With
  // no map selected the id is 0, used for both the analytics event and the request.
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  const int mapId = map ? map->m_iId : 0;
  AnalyticsManager::GetInst().FirstExploreStart();
  AnalyticsManager::GetInst().ExploreStart(mapId);
  PlainMap body;
  body.Add("characterSrl", SelectedSrl(m_pLobbyScene));
  body.Add("mapId", mapId);
  // The buffs come from BuffManager's current selection, so that list must be final before this
  // call. An empty selection is sent as an empty list.
  body.Add("prepareBuffIds", IntList(BuffManager::GetInst().m_lSelectPrepareBuffIds));
  body.Add("playType", playType);
  SendRequest("explore/start", std::move(body));
}

// UnlockMapComplete reads "mapId" back from this request to learn which map was opened. Renaming
// the key here makes that handler throw.
void LobbyScene_WebRequest::UnlockMap(int id) {
  AnalyticsManager::GetInst().ExploreMapUnlock(id);
  PlainMap map;
  map.Add("mapId", id);
  map.Add("noahId", NoahManager::Instance().GetUserId());
  SendRequest("explore/unlockMap", std::move(map));
}

void LobbyScene_WebRequest::StorageGet() { SendRequest("post/gets", PlainMap{}); }

void LobbyScene_WebRequest::StorageReward(int srl) {
  PlainMap map;
  map.Add("srl", srl);
  SendRequest("post/reward", std::move(map));
}

// Deletes the entries marked in StorageManager. They are copied into a vector because that is what
// IntList takes; the marked list itself is not cleared here.
void LobbyScene_WebRequest::StorageDelete() {
  std::vector<int> srls(StorageManager::GetInst().m_lDeleteStorageIdList.begin(),
                        StorageManager::GetInst().m_lDeleteStorageIdList.end());
  PlainMap map;
  map.Add("srls", IntList(srls));
  SendRequest("post/removes", std::move(map));
}

// --- rewards and market --------------------------------------------------------------------------------------

void LobbyScene_WebRequest::RewardAd(int type) {
  PlainMap map;
  map.Add("adType", type);
  SendRequest("lobby/rewardAd", std::move(map));
}

void LobbyScene_WebRequest::LobbyRandomAdReNew() { SendRequest("lobby/refreshRandomAdTs", PlainMap{}); }

// closeId is the mission given up and openId the one to take its place, following the key names.
// Both are ints, so a swapped call would compile.
void LobbyScene_WebRequest::MissionChange(int closeId, int openId, bool isFree) {
  PlainMap map;
  map.Add("closeId", closeId);
  map.Add("openId", openId);
  map.Add("isFree", isFree);
  SendRequest("mission/change", std::move(map));
}

// The server takes lists, so each single id is wrapped: completeId 12 and openId 13 become
// "completeIds": [12] and "openIds": [13]. MissionCompleteComplete reads the first entry of
// "completeIds" back from this request to place its effect.
void LobbyScene_WebRequest::MissionComplete(int completeId, int openId) {
  PlainMap map;
  map.Add("completeIds", PlainList{completeId});
  map.Add("openIds", PlainList{openId});
  AnalyticsManager::GetInst().MissionComplete(completeId);
  SendRequest("mission/updates", std::move(map));
}

// The id travels as "tutorialDepth", and GetGuideMissionRewardComplete uses that same key to look
// up the guide step whose reward to show.
void LobbyScene_WebRequest::GetGuideMissionReward(int id) {
  PlainMap map;
  map.Add("tutorialDepth", id);
  SendRequest("lobby/rewardTutorial", std::move(map));
}

void LobbyScene_WebRequest::BanishPointGacha() { SendRequest("lobby/rewardBanish", PlainMap{}); }

void LobbyScene_WebRequest::ChallengeRewardGet(int themaId, int rewardId) {
  PlainMap map;
  map.Add("themaId", themaId);
  map.Add("challengeReward", rewardId);
  SendRequest("lobby/rewardChallenge", std::move(map));
}

// Purchase without a payment proof: the body holds the sale id alone. This overload logs the
// purchase event, while the one below does not.
void LobbyScene_WebRequest::MarketBuy(int marketId) {
  AnalyticsManager::GetInst().MarketBuy(marketId);
  PlainMap map;
  map.Add("id", marketId);
  SendRequest("lobby/buyMarketSale", std::move(map));
}

// In-app variant on the same path. The two extra keys are what set its body apart from the plain
// purchase, and the verify string is passed on as received.
void LobbyScene_WebRequest::MarketBuy(int marketId, const std::string& verify) {
  PlainMap map;
  map.Add("id", marketId);
  map.Add("platformType", 1);
  map.Add("inAppPaidObj", verify);
  SendRequest("lobby/buyMarketSale", std::move(map));
}

// --- raids ------------------------------------------------------------------------------------------------------

void LobbyScene_WebRequest::PvPMatching() { SendRequest("pvp/match", PlainMap{}); }

// Collects the ids of the chosen citizens in list order and skips empty places, so slots holding
// 7, empty and 9 give [7, 9]. The gaps are not kept, so the server cannot tell which place was
// empty. Without a lobby the list is empty and the request is still sent.
void LobbyScene_WebRequest::PvPBattleStart() {
  std::vector<int> srls;
  if (m_pLobbyScene != nullptr) {
    for (const auto& own : m_pLobbyScene->m_pSelectCharacterList) {
      if (own) srls.push_back(own->m_iId);
    }
  }
  PlainMap map;
  map.Add("characterSrls", IntList(srls));
  SendRequest("pvp/battleStart", std::move(map));
}

// The result of the battle is supplied by a hook, which builds the whole body. While no hook is
// installed, an empty map is sent instead.
void LobbyScene_WebRequest::PvPBattleEnd() {
  const LobbyHooks& hooks = LobbyHooks::Get();
  SendRequest("pvp/battleEnd", hooks.pvpBattleEndBody ? hooks.pvpBattleEndBody() : PlainMap{});
}

void LobbyScene_WebRequest::GetPvPRank() { SendRequest("pvp/getWeeklyRank", PlainMap{}); }

// The body lists isRefresh before type, the reverse of the parameters. GetTotalRankComplete reads
// both keys back to choose between opening the panel and updating the open one.
void LobbyScene_WebRequest::GetTotalRank(int type, bool isRefresh) {
  PlainMap map;
  map.Add("isRefresh", isRefresh);
  map.Add("type", type);
  SendRequest(kTotalRankApi, std::move(map));
}

void LobbyScene_WebRequest::InvasionStart(int id) {
  PlainMap map;
  map.Add("id", id);
  SendRequest("occupation/captureStart", std::move(map));
}

// --- account and tutorial ---------------------------------------------------------------------------------------

void LobbyScene_WebRequest::ClearTutorial(bool isSkip, bool isOnGoing) {
  // Two different encodings in one body: isSkip becomes the number 1 when true and 2 when false,
  // while isOnGoing stays a bool.
  PlainMap map;
  map.Add("tutorialProcType", isSkip ? 1 : 2);
  map.Add("isOnGoing", isOnGoing);
  // The first-completion event is logged for a skipped tutorial as well; the second event carries
  // isSkip so that the two cases can be told apart.
  AnalyticsManager::GetInst().FirstTutorialComplete();
  AnalyticsManager::GetInst().TutorialComplete(isSkip);
  SendRequest("user/updateTutorialProcType", std::move(map));
}

void LobbyScene_WebRequest::DropOut() { SendRequest("user/dropout", PlainMap{}); }

void LobbyScene_WebRequest::PromoWithTolvy(const std::string& code) {
  PlainMap map;
  map.Add("userCode", code);
  SendRequest("event/promoDhOpenWithTolvy", std::move(map));
}

// Sends the same channel pair as UpdateChannel. The path decides whether it is a lookup or a
// change, so take care when copying one from the other.
void LobbyScene_WebRequest::GetUser(int channelType, const std::string& channelId) {
  PlainMap map;
  map.Add("channel", Channel(channelType, channelId));
  SendRequest("user/getNameByChannel", std::move(map));
}

void LobbyScene_WebRequest::UpdateChannel(int channelType, const std::string& channelId) {
  PlainMap map;
  map.Add("channel", Channel(channelType, channelId));
  SendRequest("user/updateChannel", std::move(map));
}

// MappingRegist, MappingGet and MappingLogin send the same two keys to setIdPw, findAccount and
// changeAccount in turn.
void LobbyScene_WebRequest::MappingRegist(const std::string& id, const std::string& pw) {
  SendRequest("user/setIdPw", IdPw(id, pw));
}

void LobbyScene_WebRequest::MappingGet(const std::string& id, const std::string& pw) {
  SendRequest("user/findAccount", IdPw(id, pw));
}

void LobbyScene_WebRequest::MappingLogin(const std::string& id, const std::string& pw) {
  SendRequest("user/changeAccount", IdPw(id, pw));
}

// --- automatic expeditions ----------------------------------------------------------------------------------------

void LobbyScene_WebRequest::AutoExploreStart(int characterSrl, int themaId, int type) {
  // The shared body comes first and type is appended, giving the order characterSrl, themaId,
  // type.
  PlainMap map = SrlAndThema(characterSrl, themaId);
  map.Add("type", type);
  SendRequest("autoExplore/start", std::move(map));
}

// Checks many expeditions in one request. Citizens 7 and 9 in themas 2 and 3 give [{characterSrl:
// 7, themaId: 2}, {characterSrl: 9, themaId: 3}], with type once beside the list and not in each
// entry. No expeditions gives an empty list, still sent.
void LobbyScene_WebRequest::AutoExploreUpdate(const std::vector<MapManager::AutoExploreInfo>& autoExplores, int type) {
  PlainList list;
  for (const MapManager::AutoExploreInfo& info : autoExplores) {
    list.Add(SrlAndThema(info.m_iCharacterSrl, info.m_iThemaId));
  }
  PlainMap map;
  map.Add("autoExploreDatas", std::move(list));
  map.Add("type", type);
  SendRequest("autoExplore/check", std::move(map));
}

// Starts the return; AutoExploreReturnEnd closes it with a second request. From here to the end of
// the file the methods share one body and differ in their path.
void LobbyScene_WebRequest::AutoExploreReturnStart(int characterSrl, int themaId) {
  SendRequest("autoExplore/return", SrlAndThema(characterSrl, themaId));
}

void LobbyScene_WebRequest::AutoExploreReExplore(int characterSrl, int themaId) {
  SendRequest("autoExplore/reExplore", SrlAndThema(characterSrl, themaId));
}

void LobbyScene_WebRequest::AutoExploreReturnEnd(int characterSrl, int themaId) {
  SendRequest("autoExplore/end", SrlAndThema(characterSrl, themaId));
}

// Has its own path, so the server can tell a fast return from the ordinary end although the body
// is the same.
void LobbyScene_WebRequest::AutoExploreFastReturnEnd(int characterSrl, int themaId) {
  SendRequest("autoExplore/fastReturn", SrlAndThema(characterSrl, themaId));
}

void LobbyScene_WebRequest::AutoExploreRevival(int characterSrl, int themaId) {
  SendRequest("autoExplore/resurrection", SrlAndThema(characterSrl, themaId));
}

void LobbyScene_WebRequest::AutoExploreGiveUp(int characterSrl, int themaId) {
  SendRequest("autoExplore/giveup", SrlAndThema(characterSrl, themaId));
}
