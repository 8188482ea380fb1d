// The rows of the route table, grouped as the game server groups its paths:
//   login and account start, shelter floors, citizens and items, expeditions and the
//   mailbox, raids and occupation battles, lobby rewards and the market and missions,
//   account/tutorial/promotion, automatic expeditions.
//
// Every path is a play request with the loading panel unless its row says otherwise.

#include <string>
#include <utility>

#include "data/MapManager.h"
#include "data/MarketManager.h"
#include "data/RewardManager.h"
#include "data/StorageManager.h"
#include "explore/PlayScene_WebRequest.h"
#include "game/ApiRoutes.h"
#include "game/ApiRoutesSupport.h"
#include "game/ExploreExitResume.h"
#include "game/PanelRoutes.h"
#include "game/LoginReply.h"
#include "json/JsonRead.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "model/InventoryManager.h"
#include "model/MissionManager.h"
#include "net/LoginScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "services/InAppManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/PvPState.h"

namespace {

using routes::CompleteWithBool;
using routes::CompleteWithInt;
using routes::CompleteWithRequest;
using routes::On;
using routes::SceneComponent;
using Login = LoginScene_WebRequest;
using Lobby = LobbyScene_WebRequest;
using Play = PlayScene_WebRequest;
using Request = WebServer::RequestData;
using Ret = ApiRoutes::Ret;

/// The reply's "ret" as an object; missing is a JsonError (its parser reads it).
const TolvyJson::JsonObjectCollection& RequireRet(const Ret& ret) {
  // The reference points into the object that ret holds, so it is good only while the caller keeps
  // ret; the entries here use it within one call.
  return *TolvyJson::RequireObject(ret, "ret");
}

/// "characterSrl" present in the request map (its value does not matter).
bool HasCharacterSrl(const Request& request) { return request.m_dData.Contains("characterSrl"); }

/// The reply's "ret" for readers that take it but read nothing of it: an empty object
/// when the reply has none.
const TolvyJson::JsonObjectCollection& RetOrEmpty(const Ret& ret) {
  // Static, so that the returned reference outlives the call. Readers that use it accept a reply
  // without "ret", where RequireRet would throw.
  static const TolvyJson::JsonObjectCollection kEmpty;
  return ret ? *ret : kEmpty;
}

CharacterManager& Characters() { return CharacterManager::GetInst(); }

/// A parse entry calling a citizen reply handler with the reply's "ret" (required) and the
/// request map.
std::function<void(Request&, const Ret&)> CitizenReply(
    void (CharacterManager::*handler)(const TolvyJson::JsonObjectCollection&, const TolvyJson::PlainMap&)) {
  // Only the member pointer is captured; the manager is fetched when a reply comes in. RequireRet
  // is evaluated before the handler is entered, so a reply without "ret" throws and the handler
  // does not run.
  return [handler](Request& request, const Ret& ret) { (Characters().*handler)(RequireRet(ret), request.m_dData); };
}
/// A parse entry calling a citizen reply handler with the request map only.
std::function<void(Request&, const Ret&)> CitizenRequest(void (CharacterManager::*handler)(const TolvyJson::PlainMap&)) {
  // The reply is ignored here, so a success without "ret" is accepted and the manager works from
  // the values that were sent.
  return [handler](Request& request, const Ret&) { (Characters().*handler)(request.m_dData); };
}

/// The reader of "autoExplore/start" and "autoExplore/resurrection".
std::function<void(Request&, const Ret&)> AutoExploreStart() {
  return [](Request& request, const Ret& ret) {
    MapManager::GetInst().ParseAutoExploreStartData(RequireRet(ret), request.m_dData);
  };
}

/// RewardManager::ParseRewardData of the reply's array `key` ("rewards", or "reward" for
/// the guide reward).
void ParseRewards(const Ret& ret, const char* key) {
  RewardManager::GetInst().ParseRewardData(TolvyJson::ReadArray(RequireRet(ret), key));
}

}  // namespace

// Add returns a reference into the row vector, and the next Add may move the rows. So r is pointed
// at the new row each time, and a row's entries must be filled in before another is added. The
// same holds for the other methods that add rows.
void ApiRoutes::AddLoginRoutes() {
  Route* r = &Add("getClientSync", Type::Open);
  r->parse = [](Request&, const Ret& ret) { PlayerManager::GetInst().ParseAssetBundleVer(RequireRet(ret)); };
  r->complete = routes::Complete(&Login::GetAssetBundleVerComplete);
  r->fail = routes::Fail(&Login::GetAssetBundleVerFail);

  r = &Add("login", Type::Auth);
  // The second argument is false for a login and true for a registration below. A login hands over
  // no request map, so null is passed.
  r->parse = [](Request&, const Ret& ret) { LoginReply::ApplyLoginReply(RequireRet(ret), false, nullptr); };
  // A run the last start left unanswered goes out before the touch to start.
  r->complete = &exploreexit::LoginComplete;
  r->fail = routes::Fail(&Login::LoginFail);

  r = &Add("regist", Type::Auth);
  // A registration also gives the reply reader the request map. It is passed as a pointer into
  // request, so it must not be used beyond the request's own life.
  r->parse = [](Request& request, const Ret& ret) {
    LoginReply::ApplyLoginReply(RequireRet(ret), true, &request.m_dData);
  };
  r->complete = &exploreexit::RegistComplete;
  r->fail = routes::Fail(&Login::RegistFail);

  // The geolocation service's whole plain reply; its complete handler runs also when the
  // reply did not parse, and it has no fail handler.
  r = &Add("getCountryCode", Type::Auth);
  // Without a reply object the parser is not called and nothing is thrown, unlike the rows that go
  // through RequireRet.
  r->parse = [](Request&, const Ret& ret) {
    if (ret) PlayerManager::GetInst().ParseNationData(*ret);
  };
  r->complete = routes::Complete(&Login::GetNationCodeComplete);

  r = &Add("user/updateCountryCode");
  r->complete = routes::Complete(&Login::SetNationCodeComplete);
  r->fail = routes::Fail(&Login::SetNationCodeFail);

  // The table archive is not routed: the server client loads it, then this runs.
  Add("downAssetBundle", Type::Auth).complete = routes::Complete(&Login::DownAssetBundleComplete);
}

namespace {
/// A placement handler that acts on the citizen, room and slot the request names (not on
/// what is selected when the reply arrives), with a request member read as a boolean.
routes::CompleteEntry CompleteForRequestIds(void (Lobby::*handler)(bool), std::string key) {
  // handler and key are captured by value because the entry stays in the table after this function
  // has returned. With no lobby present the body is skipped, so neither the selection nor the
  // request member is touched.
  return On<Lobby>([handler, key](Lobby& lobby, Request& request) {
    // The selection has to be set first: the handler receives only the boolean, so it takes the
    // citizen, room and slot from the lobby. Without this line, a player who picked another slot
    // while the reply was on its way would have the wrong one handled.
    lobby.SelectFromRequest(request.m_dData);
    (lobby.*handler)(routes::ReqBool(request.m_dData, key));
  });
}
}  // namespace

void ApiRoutes::AddShelterRoutes() {
  Route* r = &Add("shelterFloor/unlock");
  r->parse = [](Request& request, const Ret& ret) {
    // The reply opens the floor that was asked for; one naming another floor is malformed
    // and opens nothing.
    const TolvyJson::JsonObjectCollection& data = RequireRet(ret);
    // For example, a request with "id" 5 answered by "unlockId" 6 throws, while 5 and 5 goes on to
    // open the floor. The comparison stands before the parser so that a mismatch does not reach
    // RoomManager.
    if (TolvyJson::ReadInt(data, "unlockId") != routes::ReqInt(request.m_dData, "id")) {
      throw TolvyJson::JsonError("member \"unlockId\" is not the floor asked for");
    }
    RoomManager::GetInst().ParseUnlockFloorData(data);
  };
  r->complete = routes::Complete(&Lobby::UnlockFloorComplete);
  r->fail = routes::Fail(&Lobby::UnlockFloorFail);

  r = &Add("shelterFloor/upgrade");
  r->parse = [](Request& request, const Ret& ret) {
    RoomManager::GetInst().ParseUpgradeFloorData(RequireRet(ret), request.m_dData);
  };
  r->complete = routes::Complete(&Lobby::UpgradeFloorComplete);
  r->fail = routes::Fail(&Lobby::UpgradeFloorFail);

  r = &Add("shelterFloor/entry");
  r->parse = [](Request&, const Ret& ret) { RoomManager::GetInst().ParseFloorSlotEntry(RequireRet(ret)); };
  // The boolean member differs by row: "isSelectSlot" here, "isDirect" for the exit and the two
  // cure rows. A wrong key would still compile and then throw a JsonError when the lobby handles
  // the reply.
  r->complete = CompleteForRequestIds(&Lobby::RoomSlotEntryComplete, "isSelectSlot");
  r->fail = routes::Fail(&Lobby::RoomSlotEntryFail);

  r = &Add("shelterFloor/exit");
  r->parse = [](Request& request, const Ret& ret) {
    RoomManager::GetInst().ParseFloorSlotExit(RequireRet(ret), request.m_dData);
  };
  r->complete = CompleteForRequestIds(&Lobby::RoomSlotExitComplete, "isDirect");
  r->fail = routes::Fail(&Lobby::RoomSlotExitFail);

  r = &Add("shelterFloor/procCure");
  r->parse = CitizenReply(&CharacterManager::ParseCureData);
  r->complete = CompleteForRequestIds(&Lobby::CureMutationComplete, "isDirect");
  r->fail = routes::Fail(&Lobby::CureMutationFail);

  r = &Add("shelterFloor/procCureOkAndExit");
  r->parse = CitizenReply(&CharacterManager::ParseCitizenChanageData);
  r->complete = CompleteForRequestIds(&Lobby::ChangeMutationComplete, "isDirect");
  r->fail = routes::Fail(&Lobby::ChangeMutationFail);

  r = &Add("shelterFloor/procFactorySetItemRecipe");
  r->parse = CitizenReply(&CharacterManager::ParseProductItemStart);
  r->complete = routes::Complete(&Lobby::ProductItemStartComplete);
  r->fail = routes::Fail(&Lobby::ProductItemStartFail);

  r = &Add("shelterFloor/procFactoryCreateItem");
  r->parse = [](Request& request, const Ret& ret) {
    InventoryManager::GetInst().ParseProductItem(RequireRet(ret), request.m_dData);
  };
  r->complete = CompleteWithInt(&Lobby::ProductItemComplete, "itemRecipeId");
  r->fail = routes::Fail(&Lobby::ProductItemFail);

  // The collected gold arrives through the "global" block only; the parser reads nothing.
  r = &Add("shelterFloor/procProduction");
  // The row needs this entry although the call takes no argument: the path is listed in
  // PathsWithParser, and the constructor throws for a listed path with an empty parser.
  r->parse = [](Request&, const Ret&) { RoomManager::GetInst().ParseProcProduction(); };
  r->complete = routes::Complete(&Lobby::CreateGoldComplete);
  r->fail = routes::Fail(&Lobby::CreateGoldFail);

  r = &Add("shelterFloor/procExpUp");
  r->parse = CitizenReply(&CharacterManager::ParseUpdateExp);
  r->complete = CompleteWithRequest(&Lobby::UpdateExpComplete);
  r->fail = routes::Fail(&Lobby::UpdateExpFail);

  // No parser is set, and the path is absent from PathsWithParser, so the start-up check accepts
  // the row. It only tells the lobby of success or failure.
  r = &Add("shelterFloor/repairGateHp");
  r->complete = routes::Complete(&Lobby::RepairGateHpComplete);
  r->fail = routes::Fail(&Lobby::RepairGateHpFail);
}

// The parsers here differ in what they ask of the reply: CitizenReply needs "ret", CitizenRequest
// looks only at the request, and RetOrEmpty tolerates a missing "ret". Picking the wrong one makes
// a valid reply throw or drops its data.
void ApiRoutes::AddCitizenAndItemRoutes() {
  Route* r = &Add("character/reportExplore");
  r->parse = CitizenReply(&CharacterManager::ParseReportExploreData);
  r->complete = CompleteWithRequest(&Lobby::ExploreReturnComplete);
  r->fail = routes::Fail(&Lobby::ExploreReturnFail);

  r = &Add("character/remove");
  r->parse = [](Request& request, const Ret& ret) {
    Characters().ParseRemoveCharacterData(RetOrEmpty(ret), request.m_dData);
  };
  // The handler follows the removal kind of the request; any other kind has none.
  r->complete = On<Lobby>([](Lobby& lobby, Request& request) {
    const TolvyJson::PlainMap& req = request.m_dData;
    // "type" must be present, or ReqInt throws once a lobby is there. Type 2, for example, calls
    // RemoveWaitCitizenListComplete with the request map, types 4 and 6 need no map, and 7 falls
    // to default, so the lobby gets no call.
    switch (routes::ReqInt(req, "type")) {
      case 1: lobby.RemoveInsideCitizenListComplete(req); break;
      case 2: lobby.RemoveWaitCitizenListComplete(req); break;
      case 3: lobby.RemoveWaitMutationListComplete(req); break;
      case 4: lobby.RemoveRescueMutationComplete(); break;
      case 5: lobby.RemoveInsideCitizenInfoComplete(req); break;
      case 6: lobby.RemoveWaitCitizenInfoComplete(); break;
      default: break;
    }
  });
  r->fail = routes::Fail(&Lobby::RemoveCharacterFail);

  r = &Add("character/convertInside");
  r->parse = CitizenRequest(&CharacterManager::ParseConvertInside);
  r->complete = CompleteWithRequest(&Lobby::CitizenConvertInsideComplete);
  r->fail = routes::Fail(&Lobby::CitizenConvertInsideFail);

  r = &Add("character/equipItem");
  r->parse = CitizenReply(&CharacterManager::ParseEquipItem);
  r->complete = routes::Complete(&Lobby::EquipItemComplete);
  r->fail = routes::Fail(&Lobby::EquipItemFail);

  r = &Add("character/cureRp");
  r->parse = CitizenRequest(&CharacterManager::ParseCureRpData);
  r->complete = CompleteWithRequest(&Lobby::RpCureComplete);
  r->fail = routes::Fail(&Lobby::RpCureFail);

  r = &Add("character/cureAllRp");
  r->parse = [](Request&, const Ret&) { Characters().ParseAllCureRpData(); };
  r->complete = CompleteWithRequest(&Lobby::AllCitizenRpCureComplete);
  r->fail = routes::Fail(&Lobby::AllCitizenRpCureFail);

  r = &Add("character/updateName");
  r->parse = CitizenRequest(&CharacterManager::ParseChangeName);
  r->complete = routes::Complete(&Lobby::ChangeCharacterNameComplete);
  r->fail = routes::Fail(&Lobby::ChangeCharacterNameFail);

  r = &Add("character/desireReset");
  r->parse = CitizenRequest(&CharacterManager::ParseDesireReset);
  r->complete = routes::Complete(&Lobby::DesireClearComplete);
  r->fail = routes::Fail(&Lobby::DesireClearFail);

  r = &Add("character/lvUpByGold");
  r->parse = CitizenReply(&CharacterManager::ParseGoldLevelUpData);
  r->complete = CompleteWithRequest(&Lobby::GoldLevelUpComplete);
  r->fail = routes::Fail(&Lobby::GoldLevelUpFail);

  // Sent by the lobby controller and by the citizen record, without the loading panel.
  r = &Add("character/desireSets", Type::Play, false);
  // No complete entry is set, so Complete does nothing for this path and only a refusal gets a
  // reaction. A reply without "ret" is read as an empty object.
  r->parse = [](Request&, const Ret& ret) { Characters().ParseCharacterDesire(RetOrEmpty(ret)); };
  // A refusal takes back the desires the request named, so none shows that the server lacks.
  r->fail = [](Request& request, int) { LobbyScene_Controller::RollbackDesires(request.m_dData); };
  // A row with no entries: it only carries the type and the switched-off loading panel. The
  // returned reference is dropped, and r may now point at the earlier row's old place, so it must
  // be set again before use, as the next Add does.
  Add("character/desireIncrs", Type::Play, false);

  // Items carried by a citizen or items of the inventory, told apart by the presence of
  // "characterSrl" in the request, whatever its value.
  r = &Add("item/sells");
  r->parse = [](Request& request, const Ret&) {
    // With "characterSrl" present, even as 0, the citizens' manager takes the sale; otherwise the
    // inventory does. The complete entry repeats this test, and the two must stay alike or the
    // lobby handler would not match the manager that changed.
    if (HasCharacterSrl(request)) {
      Characters().ParseSellsHaveItem(request.m_dData);
    } else {
      InventoryManager::GetInst().ParseSellsItem(request.m_dData);
    }
  };
  r->complete = On<Lobby>([](Lobby& lobby, Request& request) {
    // Read before the branch because both handlers take the list. "items" missing or not a list
    // throws a JsonError, but only with a lobby present, as On skips the body otherwise.
    const TolvyJson::PlainList& items = routes::ReqList(request.m_dData, "items");
    if (HasCharacterSrl(request)) {
      lobby.CharacterSellsItemComplete(items);
    } else {
      lobby.InventorySellsItemComplete(items);
    }
  });
  r->fail = routes::Fail(&Lobby::SellItemsFail);

  r = &Add("lobby/createFuels");
  r->parse = [](Request& request, const Ret&) {
    // Same test as for item/sells, but the complete entry needs no branch, since one lobby handler
    // without arguments serves both cases.
    if (HasCharacterSrl(request)) {
      Characters().ParseFuelsHaveItem(request.m_dData);
    } else {
      InventoryManager::GetInst().ParseFuelItems(request.m_dData);
    }
  };
  r->complete = routes::Complete(&Lobby::FuelItemsComplete);
  r->fail = routes::Fail(&Lobby::FuelItemsFail);

  r = &Add("item/decompose");
  // Unlike selling and fuel making, this needs the reply's "ret" and does not look at
  // "characterSrl": the call goes to the inventory in either case.
  r->parse = [](Request& request, const Ret& ret) {
    InventoryManager::GetInst().ParseDecomposeItem(RequireRet(ret), request.m_dData);
  };
  r->complete = routes::Complete(&Lobby::DecomposeItemComplete);
  r->fail = routes::Fail(&Lobby::DecomposeItemFail);
}

void ApiRoutes::AddExpeditionAndMailboxRoutes() {
  Route* r = &Add("explore/unlockMap");
  r->parse = [](Request& request, const Ret&) { MapManager::GetInst().ParseUnlockMapData(request.m_dData); };
  r->complete = CompleteWithRequest(&Lobby::UnlockMapComplete);
  r->fail = routes::Fail(&Lobby::UnlockMapFail);

  r = &Add("explore/start");
  r->parse = CitizenReply(&CharacterManager::ParseExploreStart);
  // A free function is stored directly, not made by the routes helpers, so their test for a live
  // scene component is not applied here; any such test is up to the function itself.
  r->complete = &panelroutes::ExploreStartComplete;
  r->fail = &panelroutes::ExploreStartFail;

  r = &Add("explore/resurrection");
  r->complete = routes::Complete(&Play::ExploreResurrectionComplete);
  r->fail = routes::Fail(&Play::ExploreResurrectionFail);

  // A dropped expedition ("isDropout" in "ret", any value) skips the reader.
  r = &Add("explore/exit");
  r->parse = [](Request& request, const Ret& ret) {
    // ret is tested first because Item cannot be called through a null pointer. A null ret
    // therefore does not count as dropped: it goes on to RequireRet, which throws.
    if (ret && ret->Item("isDropout")) return;
    Characters().ParseExploreExit(RequireRet(ret), request.m_dData);
  };
  // Sent by the stage, or by the login scene for a run kept from the last start.
  r->complete = &exploreexit::ExitComplete;
  r->fail = &exploreexit::ExitFail;

  r = &Add("post/gets");
  r->parse = [](Request&, const Ret& ret) { StorageManager::GetInst().ParseGetStorageData(RequireRet(ret)); };
  r->complete = routes::Complete(&Lobby::StorageGetComplete);
  r->fail = routes::Fail(&Lobby::StorageGetFail);

  r = &Add("post/reward");
  r->parse = [](Request& request, const Ret& ret) {
    // ret is handed over as the pointer itself, without RequireRet, so a reply without "ret"
    // reaches StorageManager as null and does not throw here.
    StorageManager::GetInst().ParseRewardStorageData(ret, request.m_dData);
  };
  r->complete = routes::Complete(&Lobby::StorageRewardComplete);
  r->fail = routes::Fail(&Lobby::StorageRewardFail);

  r = &Add("post/removes");
  r->parse = [](Request&, const Ret&) { StorageManager::GetInst().ParseDeleteStorageData(); };
  r->complete = routes::Complete(&Lobby::StorageDeleteComplete);
  r->fail = routes::Fail(&Lobby::StorageDeleteFail);
}

void ApiRoutes::AddRaidRoutes() {
  // Makes a complete entry for the raid control, which is looked for on "PvPController", where
  // routes::Complete does not search. The control is found anew for each reply; when it or the
  // lobby component is absent, the call is skipped.
  const auto onPvP = [](auto call) {
    return [call](Request&) {
      if (LobbyScene_PvPControl* control = routes::PvPControl()) call(*control);
    };
  };

  Route* r = &Add("pvp/match");
  // The raid parsers of PvPManager receive ret unchecked, so it may be null, unlike in the rows
  // that use RequireRet.
  r->parse = [](Request&, const Ret& ret) { PvPManager::GetInst().ParsePvPMatchingData(ret); };
  r->complete = onPvP([](LobbyScene_PvPControl& control) { control.PvPMatchingComplete(); });
  // Written out because onPvP passes on only the control, while this handler also needs the
  // failure type.
  r->fail = [](Request&, int failType) {
    if (LobbyScene_PvPControl* control = routes::PvPControl()) control->PvPMatchingFail(failType);
  };

  r = &Add("pvp/battleStart");
  r->parse = [](Request&, const Ret& ret) { PvPManager::GetInst().ParsePvPAttackData(ret); };
  r->complete = onPvP([](LobbyScene_PvPControl& control) { control.PvPAttackComplete(); });
  // Success goes to the raid control but failure to the lobby's own component, so a failure is
  // still delivered when the raid control is absent. The battleEnd row splits the same way.
  r->fail = routes::Fail(&Lobby::PvPBattleStartFail);

  r = &Add("pvp/battleEnd");
  r->parse = [](Request&, const Ret& ret) { PvPManager::GetInst().ParsePvPBattleEnd(ret, true); };
  r->complete = onPvP([](LobbyScene_PvPControl& control) {
    // m_isWin is read when the entry runs, so it gives the result held at that moment; reading it
    // while the table is built would freeze one value for each later battle.
    control.PvPBattleEndComplete(PvPManager::GetInst().m_isWin);
  });
  r->fail = routes::Fail(&Lobby::PvPBattleEndFail);

  r = &Add("pvp/getWeeklyRank");
  r->parse = [](Request&, const Ret& ret) { PvPManager::GetInst().ParsePvPRankData(ret); };
  r->complete = routes::Complete(&Lobby::GetPvPRankComplete);
  r->fail = routes::Fail(&Lobby::GetPvPRankFail);

  // The path comes from the constant LobbyScene_WebRequest declares, so a change there also moves
  // this row, which matters because Find compares exact text. The data goes to PlayerManager and
  // needs "ret", while the weekly rank goes to PvPManager.
  r = &Add(LobbyScene_WebRequest::kTotalRankApi);
  r->parse = [](Request&, const Ret& ret) { PlayerManager::GetInst().ParseTotalRankData(RequireRet(ret)); };
  r->complete = routes::CompleteWithRequest(&Lobby::GetTotalRankComplete);
  r->fail = routes::Fail(&Lobby::GetTotalRankFail);

  // The start and the end of an occupation battle report to different scene components: this row
  // to the lobby's, the end row to InvasionScene_WebRequest. The parsers do not depend on either
  // being present.
  r = &Add("occupation/captureStart");
  r->parse = [](Request&, const Ret&) { InvasionManager::GetInst().ParseOccupationStartData(); };
  r->complete = routes::Complete(&Lobby::InvasionStartComplete);
  r->fail = routes::Fail(&Lobby::InvasionStartFail);

  r = &Add("occupation/captureEnd");
  r->parse = [](Request& request, const Ret& ret) {
    InvasionManager::GetInst().ParseOccupationEndData(ret, request.m_dData);
  };
  r->complete = routes::Complete(&InvasionScene_WebRequest::InvasionEndComplete);
  r->fail = routes::Fail(&InvasionScene_WebRequest::InvasionEndFail);
}

void ApiRoutes::AddRewardAndMissionRoutes() {
  Route* r = &Add("lobby/rewardAd");
  r->parse = [](Request&, const Ret& ret) { ParseRewards(ret, "rewards"); };
  r->complete = CompleteWithInt(&Lobby::RewardAdExploreEndComplete, "adType");
  r->fail = routes::Fail(&Lobby::RewardAdFail);

  r = &Add("lobby/rewardRandomEvent");
  r->parse = CitizenReply(&CharacterManager::ParseRandomEvent);
  r->complete = routes::Complete(&Lobby::RandomEventComplete);
  r->fail = routes::Fail(&Lobby::RandomEventFail);

  // The guide reward comes under the singular key.
  r = &Add("lobby/rewardTutorial");
  r->parse = [](Request&, const Ret& ret) { ParseRewards(ret, "reward"); };
  r->complete = CompleteWithRequest(&Lobby::GetGuideMissionRewardComplete);
  r->fail = routes::Fail(&Lobby::GetGuideMissionRewardFail);

  r = &Add("lobby/rewardBanish");
  r->parse = [](Request&, const Ret& ret) { ParseRewards(ret, "rewards"); };
  r->complete = routes::Complete(&Lobby::BanishPointGachaComplete);
  r->fail = routes::Fail(&Lobby::BanishPointGachaFail);

  r = &Add("lobby/rewardChallenge");
  r->parse = [](Request& request, const Ret& ret) {
    // The order matters: a reply without "ret" throws in ParseRewards, so MapManager does not
    // process a challenge whose reply brought nothing.
    ParseRewards(ret, "rewards");
    MapManager::GetInst().ParseChallengeReward(request.m_dData);
  };
  r->complete = routes::Complete(&Lobby::ChallengeRewardGetComplete);
  r->fail = routes::Fail(&Lobby::ChallengeRewardGetFail);

  // Bought in the lobby or in the stage's market: the lobby's handlers when its component
  // is present, else the stage's.
  r = &Add("lobby/buyMarketSale");
  r->parse = [](Request& request, const Ret& ret) {
    ParseRewards(ret, "rewards");
    MarketManager::GetInst().ParseMarketBuy(RequireRet(ret), routes::ReqInt(request.m_dData, "id"));
  };
  r->complete = [](Request& request) {
    // Both values are read before a scene is looked for, so a request without "id" throws even
    // when no scene remains to be told.
    const int id = routes::ReqInt(request.m_dData, "id");
    const bool isInApp = request.m_dData.Contains("inAppPaidObj");
    // At most one handler runs. With both components present the lobby's is called, and with
    // neither the entry does nothing more; the parser above does not depend on a scene.
    if (Lobby* lobby = SceneComponent<Lobby>()) {
      lobby->MarketBuyComplete(id, isInApp);
    } else if (Play* play = SceneComponent<Play>()) {
      play->MarketBuyComplete(id, isInApp);
    }
  };
  r->fail = [](Request& request, int failType) {
    // A receipt the server refused: the store decides whether its transaction stays pending.
    if (request.m_dData.Contains("inAppPaidObj")) {
      // The store is told the sale's m_strInAppName, not its id, hence the lookup. An id without
      // sale data skips this step, and the scene below still gets the failure. No scene component
      // is needed here, so a refusal that arrives during a scene change also reaches the store.
      if (const auto sale = MarketManager::GetInst().GetMarketSaleData(routes::ReqInt(request.m_dData, "id"))) {
        InAppManager::Instance().OnServerRefused(sale->m_strInAppName, failType);
      }
    }
    if (Lobby* lobby = SceneComponent<Lobby>()) {
      lobby->MarketBuyFail(failType);
    } else if (Play* play = SceneComponent<Play>()) {
      play->MarketBuyFail(failType);
    }
  };

  // This row and the next have no parser and ignore the request; each just calls one lobby handler
  // for success and one for failure.
  r = &Add("lobby/upgradeInventory");
  r->complete = routes::Complete(&Lobby::InventoryLevelUpComlete);
  r->fail = routes::Fail(&Lobby::InventoryLevelUpFail);

  r = &Add("lobby/refreshRandomAdTs");
  r->complete = routes::Complete(&Lobby::LobbyRandomAdReNewComplete);
  r->fail = routes::Fail(&Lobby::LobbyRandomAdReNewFail);

  r = &Add("mission/change");
  // MissionManager works from what the request asked for; the reply is unused here and in the next
  // row.
  r->parse = [](Request& request, const Ret&) { MissionManager::GetInst().ParseMissionChangeData(request.m_dData); };
  r->complete = routes::Complete(&Lobby::MissionChangeComplete);
  r->fail = routes::Fail(&Lobby::MissionChangeFail);

  r = &Add("mission/updates");
  r->parse = [](Request& request, const Ret&) { MissionManager::GetInst().ParseMissionUpdateData(request.m_dData); };
  r->complete = CompleteWithRequest(&Lobby::MissionCompleteComplete);
  r->fail = routes::Fail(&Lobby::MissionCompleteFail);

  // Sent by the mission counter without the loading panel; only its "global" block acts.
  Add("mission/progress", Type::Play, false);
}

void ApiRoutes::AddAccountRoutes() {
  // Sent by the lobby and by the stage: the lobby's handlers when present, else the stage's.
  Route* r = &Add("user/updateTutorialProcType");
  // The two handlers differ: the lobby's takes "isOnGoing", the stage's takes nothing. The member
  // is read inside the lobby branch, so it is required only when the lobby component is present.
  r->complete = [](Request& request) {
    if (Lobby* lobby = SceneComponent<Lobby>()) {
      lobby->ClearTutorialComplete(routes::ReqBool(request.m_dData, "isOnGoing"));
    } else if (Play* play = SceneComponent<Play>()) {
      play->ClearTutorialComplete();
    }
  };
  // Same preference as for success, but the request is not read, so a missing "isOnGoing" cannot
  // get in the way of reporting a failure.
  r->fail = [](Request&, int failType) {
    if (Lobby* lobby = SceneComponent<Lobby>()) {
      lobby->ClearTutorialFail(failType);
    } else if (Play* play = SceneComponent<Play>()) {
      play->ClearTutorialFail(failType);
    }
  };

  r = &Add("user/dropout");
  r->complete = routes::Complete(&Lobby::DropOutComplete);
  r->fail = routes::Fail(&Lobby::DropOutFail);

  r = &Add("user/getNameByChannel");
  // Stored straight into a PlayerManager field, without a parser method. If "ret" is missing,
  // RequireRet throws before the assignment and the former value stays.
  r->parse = [](Request&, const Ret& ret) {
    PlayerManager::GetInst().m_strTempNickName = TolvyJson::ReadString(RequireRet(ret), "userName");
  };
  r->complete = routes::Complete(&Lobby::GetUserComplete);
  r->fail = routes::Fail(&Lobby::GetUserFail);

  r = &Add("user/updateChannel");
  r->parse = [](Request& request, const Ret&) { PlayerManager::GetInst().ParseUpdateChannel(request.m_dData); };
  r->complete = routes::Complete(&Lobby::UpdateChannelComplete);
  r->fail = routes::Fail(&Lobby::UpdateChannelFail);

  // Only the transfer id is kept; the password of the request is not.
  r = &Add("user/setIdPw");
  r->parse = [](Request& request, const Ret&) {
    // A missing "id" throws in ReqValue, which leaves the stored id as it was.
    PlayerManager::GetInst().m_strMappingId = TolvyJson::ToText(routes::ReqValue(request.m_dData, "id"), "id");
  };
  r->complete = CompleteWithRequest(&Lobby::MappingRegistComplete);
  r->fail = routes::Fail(&Lobby::MappingRegistFail);

  r = &Add("user/findAccount");
  // There is no parser, so the handler gets m_pRecvData itself beside the request map. Reading it
  // is left to the lobby, which means that without the lobby component this row does nothing with
  // a success.
  r->complete = On<Lobby>([](Lobby& lobby, Request& request) {
    lobby.MappingGetComplete(request.m_pRecvData, request.m_dData);
  });
  r->fail = routes::Fail(&Lobby::MappingGetFail);

  r = &Add("user/changeAccount");
  r->complete = routes::Complete(&Lobby::MappingLoginComplete);
  r->fail = routes::Fail(&Lobby::MappingLoginFail);

  r = &Add("event/promoDhOpenWithTolvy");
  r->complete = routes::Complete(&Lobby::PromoWithTolvyComplete);
  r->fail = routes::Fail(&Lobby::PromoWithTolvyFail);
}

// The parsers differ in what they need: start and resurrection use both reply and request, check,
// return and reExplore the reply only, and end, fastReturn and giveup the request only.
void ApiRoutes::AddAutoExploreRoutes() {
  Route* r = &Add("autoExplore/start");
  r->parse = AutoExploreStart();
  r->complete = CompleteWithRequest(&Lobby::AutoExploreStartComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreStartFail);

  r = &Add("autoExplore/check");
  // ParseAutoExploresUpdateData, with the plural, is for this row; return and reExplore call
  // ParseAutoExploreUpdateData. The names are one letter apart and take the same argument here, so
  // they are easily swapped.
  r->parse = [](Request&, const Ret& ret) { MapManager::GetInst().ParseAutoExploresUpdateData(RequireRet(ret)); };
  r->complete = On<Lobby>([](Lobby& lobby, Request& request) {
    lobby.AutoExploreUpdateComplete(request.m_pRecvData, request.m_dData);
  });
  r->fail = routes::Fail(&Lobby::AutoExploreUpdateFail);

  r = &Add("autoExplore/return");
  r->parse = [](Request&, const Ret& ret) { MapManager::GetInst().ParseAutoExploreUpdateData(RequireRet(ret)); };
  r->complete = routes::Complete(&Lobby::AutoExploreReturnStartComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreReturnStartFail);

  r = &Add("autoExplore/reExplore");
  r->parse = [](Request&, const Ret& ret) { MapManager::GetInst().ParseAutoExploreUpdateData(RequireRet(ret)); };
  r->complete = routes::Complete(&Lobby::AutoExploreReExploreComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreReExploreFail);

  r = &Add("autoExplore/end");
  r->parse = [](Request& request, const Ret&) { MapManager::GetInst().ParseAutoExploreEndData(request.m_dData); };
  r->complete = CompleteWithRequest(&Lobby::AutoExploreReturnEndComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreReturnEndFail);

  r = &Add("autoExplore/fastReturn");
  // Shares the parser of autoExplore/end, so a change to it affects both rows; only the lobby
  // handlers differ.
  r->parse = [](Request& request, const Ret&) { MapManager::GetInst().ParseAutoExploreEndData(request.m_dData); };
  r->complete = CompleteWithRequest(&Lobby::AutoExploreFastReturnEndComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreFastReturnEndFail);

  r = &Add("autoExplore/resurrection");
  // A revival is read by the same reader as a start, but its complete handler takes no request
  // map.
  r->parse = AutoExploreStart();
  r->complete = routes::Complete(&Lobby::AutoExploreRevivalComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreRevivalFail);

  r = &Add("autoExplore/giveup");
  r->parse = [](Request& request, const Ret&) { MapManager::GetInst().ParseAutoExploreGiveupData(request.m_dData); };
  r->complete = CompleteWithRequest(&Lobby::AutoExploreGiveUpComplete);
  r->fail = routes::Fail(&Lobby::AutoExploreGiveUpFail);
}
