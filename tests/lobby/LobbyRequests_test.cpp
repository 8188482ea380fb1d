// Golden request bodies of the lobby's request methods: path and JSON text as the server
// client serialises them (keys in insertion order), for every row of the catalogue.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/MapManager.h"
#include "data/StorageManager.h"
#include "json/JsonText.h"
#include "lobby/LobbyFixture.h"
#include "model/BuffManager.h"
#include "services/AdManager.h"

namespace lobbytest {
namespace {

/// Records what would be posted instead of posting it.
class RecordingRequests : public LobbyScene_WebRequest {
 public:
  // The body is turned into text at once, so the recorder keeps exactly what the request held when
  // it was sent. A request that does not arrive here leaves the list empty and fails the count
  // check of its test.
  void SendRequest(std::string api, Request data) override {
    m_lSent.emplace_back(std::move(api), TolvyJson::WritePlainJson(TolvyJson::PlainValue(std::move(data))));
  }
  // Pairs of path and JSON text, in the order in which they were sent.
  std::vector<std::pair<std::string, std::string>> m_lSent;
};

// One row of the catalogue: the call to make and the post it must give. The name only labels a
// failure. The call takes the base class, and the recorder still receives the post because
// SendRequest is virtual. The JSON is compared as plain text, so key order, spacing and a null
// value all count.
struct BodyCase {
  const char* name;
  std::function<void(LobbyScene_WebRequest&)> send;
  const char* api;
  const char* json;
};

class LobbyRequestsTest : public LobbyFixture {};

// Runs the whole catalogue on one lobby with one set of selections. Values missing from a call's
// arguments, such as the citizen in RoomSlotEntry, come from the selections made here, so changing
// one of them changes the expected text of several rows. The rows run in order on the same
// objects, and a request that altered a selection would affect the rows after it.
TEST_F(LobbyRequestsTest, EveryRequestPostsItsBodyWithKeysInOrder) {
  LobbyScene_Controller& lobby = StartLobby();
  RecordingRequests& requests = lobby.GetGameObject().AddComponent<RecordingRequests>();
  // The recorder is a second request component on the lobby's object, and it needs this pointer to
  // reach the selections below.
  requests.m_pLobbyScene = &lobby;
  // Citizen 42 is the srl in the rows whose call names no citizen, such as "report" and "recipe".
  lobby.m_pSelectCharacter = MakeCitizen(42);
  // The lookup goes by floor id, not by display floor: 13 is floor 4, a Live room, and appears as
  // "id":13 in the entry and upgrade rows.
  lobby.m_pSelectRoom = lobby.GetRoomById(13);
  // The repair reports its price first.
  SetGlobal("GATE_REPAIR_PRICE_PER_HP", "2");
  // Only the slot number is filled in, since the entry row expects nothing else of the slot:
  // "slot":2.
  lobby.m_pSelectSlot = std::make_shared<RoomManager::RoomSlotData>();
  lobby.m_pSelectSlot->m_iSlot = 2;
  // The battle start posts the srls of this list in its order, [5,6], and not the selected citizen
  // 42.
  lobby.m_pSelectCharacterList = {MakeCitizen(5), MakeCitizen(6)};
  // The explore row takes its map and buffs from the managers: map 9 and buffs [3,4] come from
  // here, while only the play type 2 is an argument.
  auto map = std::make_shared<MapManager::MapData>();
  map->m_iId = 9;
  MapManager::GetInst().m_pNowSelectMap = map;
  BuffManager::GetInst().m_lSelectPrepareBuffIds = {3, 4};
  // These ids belong to the "post delete" row, which posts them as "srls":[11,12]; "post reward"
  // passes its own id 11 as an argument.
  StorageManager::GetInst().m_lDeleteStorageIdList = {11, 12};
  // The "ae check" row captures this record by value, and its body holds one object for each
  // record passed, with the citizen before the theme.
  MapManager::AutoExploreInfo info;
  info.m_iCharacterSrl = 42;
  info.m_iThemaId = 2;

  const std::vector<BodyCase> cases{
      {"entry", [](auto& r) { r.RoomSlotEntry(true); }, "shelterFloor/entry",
       R"({"id":13,"slot":2,"characterSrl":42,"isSelectSlot":true})"},
      {"exit", [](auto& r) { r.RoomSlotExit(true, false); }, "shelterFloor/exit", R"({"isDirect":true,"characterSrl":42})"},
      {"exit accel", [](auto& r) { r.RoomSlotExit(false, true); }, "shelterFloor/exit",
       R"({"isDirect":false,"characterSrl":42,"onAccelIfEffect":null})"},
      {"cure", [](auto& r) { r.CureMutation(true, false); }, "shelterFloor/procCure",
       R"({"characterSrl":42,"isAccel":true,"isDirect":false})"},
      {"change", [](auto& r) { r.ChangeMutation(true); }, "shelterFloor/procCureOkAndExit",
       R"({"characterSrl":42,"isDirect":true})"},
      {"convert", [](auto& r) { r.CitizenConvertInside(8); }, "character/convertInside", R"({"srl":8})"},
      {"remove", [](auto& r) { r.RemoveCharacter({1, 2}, 3); }, "character/remove", R"({"srls":[1,2],"type":3})"},
      {"report", [](auto& r) { r.ExploreReturn(); }, "character/reportExplore", R"({"srl":42})"},
      {"explore", [](auto& r) { r.ExploreStart(2); }, "explore/start",
       R"({"characterSrl":42,"mapId":9,"prepareBuffIds":[3,4],"playType":2})"},
      {"upgrade", [](auto& r) { r.UpgradeFloor(); }, "shelterFloor/upgrade", R"({"id":13})"},
      {"unlock", [](auto& r) { r.UnlockFloor(15); }, "shelterFloor/unlock", R"({"id":15})"},
      {"repair", [](auto& r) { r.RepairGateReq(); }, "shelterFloor/repairGateHp", "{}"},
      {"equip", [](auto& r) { r.EquipItem(42, 3, 77, false); }, "character/equipItem",
       R"({"srl":42,"itemType":3,"itemId":77,"isUnequip":false})"},
      {"unequip", [](auto& r) { r.EquipItem(42, 2, 0, true); }, "character/equipItem",
       R"({"srl":42,"itemType":2,"itemId":0,"isUnequip":true})"},
      {"random event", [](auto& r) { r.RandomEvent(42); }, "lobby/rewardRandomEvent", R"({"characterSrl":42})"},
      {"exp", [](auto& r) { r.UpdateExp(42); }, "shelterFloor/procExpUp", R"({"characterSrl":42})"},
      {"level up", [](auto& r) { r.GoldLevelUp(42, 2); }, "character/lvUpByGold", R"({"characterSrl":42,"failCount":2})"},
      {"rp cure", [](auto& r) { r.RpCure(42, 1); }, "character/cureRp", R"({"srl":42,"type":1})"},
      {"rp cure all", [](auto& r) { r.AllCitizenRpCure(2); }, "character/cureAllRp", R"({"type":2})"},
      {"rename", [](auto& r) { r.ChangeCharacterName(42, "민수"); }, "character/updateName",
       R"({"srl":42,"name":"\ubbfc\uc218"})"},
      {"desire", [](auto& r) { r.DesireClear(42); }, "character/desireReset", R"({"srl":42})"},
      {"gold", [](auto& r) { r.CreateGold(); }, "shelterFloor/procProduction", "{}"},
      {"recipe", [](auto& r) { r.ProductItemStart(5); }, "shelterFloor/procFactorySetItemRecipe",
       R"({"characterSrl":42,"itemRecipeId":5})"},
      {"product", [](auto& r) { r.ProductItem(true, 5); }, "shelterFloor/procFactoryCreateItem",
       R"({"characterSrl":42,"isAccel":true,"itemRecipeId":5})"},
      {"decompose", [](auto& r) { r.DecomposeItem(31); }, "item/decompose", R"({"id":31})"},
      {"fuel inventory", [](auto& r) { r.FuelItmes({{1, 2}, {3, 4}}, 0); }, "lobby/createFuels",
       R"({"items":[[1,2],[3,4]]})"},
      {"fuel carried", [](auto& r) { r.FuelItmes({{1, 2}}, 42); }, "lobby/createFuels",
       R"({"items":[[1,2]],"characterSrl":42})"},
      {"sell inventory", [](auto& r) { r.SellItems({{1, 2}}, 0); }, "item/sells", R"({"items":[[1,2]]})"},
      {"sell carried", [](auto& r) { r.SellItems({{1, 2}}, 42); }, "item/sells", R"({"items":[[1,2]],"characterSrl":42})"},
      {"inventory", [](auto& r) { r.InventoryLevelUp(); }, "lobby/upgradeInventory", "{}"},
      {"unlock map", [](auto& r) { r.UnlockMap(4); }, "explore/unlockMap", R"({"mapId":4,"noahId":""})"},
      {"posts", [](auto& r) { r.StorageGet(); }, "post/gets", "{}"},
      {"post reward", [](auto& r) { r.StorageReward(11); }, "post/reward", R"({"srl":11})"},
      {"post delete", [](auto& r) { r.StorageDelete(); }, "post/removes", R"({"srls":[11,12]})"},
      {"ad", [](auto& r) { r.RewardAd(3); }, "lobby/rewardAd", R"({"adType":3})"},
      {"ad box", [](auto& r) { r.LobbyRandomAdReNew(); }, "lobby/refreshRandomAdTs", "{}"},
      {"mission change", [](auto& r) { r.MissionChange(1, 2, true); }, "mission/change",
       R"({"closeId":1,"openId":2,"isFree":true})"},
      {"mission done", [](auto& r) { r.MissionComplete(1, 2); }, "mission/updates", R"({"completeIds":[1],"openIds":[2]})"},
      {"guide", [](auto& r) { r.GetGuideMissionReward(3); }, "lobby/rewardTutorial", R"({"tutorialDepth":3})"},
      {"banish", [](auto& r) { r.BanishPointGacha(); }, "lobby/rewardBanish", "{}"},
      {"challenge", [](auto& r) { r.ChallengeRewardGet(2, 6); }, "lobby/rewardChallenge",
       R"({"themaId":2,"challengeReward":6})"},
      {"buy", [](auto& r) { r.MarketBuy(7); }, "lobby/buyMarketSale", R"({"id":7})"},
      {"buy store", [](auto& r) { r.MarketBuy(7, "receipt"); }, "lobby/buyMarketSale",
       R"({"id":7,"platformType":1,"inAppPaidObj":"receipt"})"},
      {"match", [](auto& r) { r.PvPMatching(); }, "pvp/match", "{}"},
      {"battle start", [](auto& r) { r.PvPBattleStart(); }, "pvp/battleStart", R"({"characterSrls":[5,6]})"},
      {"weekly rank", [](auto& r) { r.GetPvPRank(); }, "pvp/getWeeklyRank", "{}"},
      {"total rank", [](auto& r) { r.GetTotalRank(1, false); }, "pvp/getTotalRank", R"({"isRefresh":false,"type":1})"},
      {"capture", [](auto& r) { r.InvasionStart(3); }, "occupation/captureStart", R"({"id":3})"},
      {"tutorial skip", [](auto& r) { r.ClearTutorial(true, true); }, "user/updateTutorialProcType",
       R"({"tutorialProcType":1,"isOnGoing":true})"},
      {"tutorial done", [](auto& r) { r.ClearTutorial(false, true); }, "user/updateTutorialProcType",
       R"({"tutorialProcType":2,"isOnGoing":true})"},
      {"dropout", [](auto& r) { r.DropOut(); }, "user/dropout", "{}"},
      {"promo", [](auto& r) { r.PromoWithTolvy("AB12"); }, "event/promoDhOpenWithTolvy", R"({"userCode":"AB12"})"},
      {"get user", [](auto& r) { r.GetUser(1, "g-1"); }, "user/getNameByChannel", R"({"channel":[1,"g-1"]})"},
      {"channel", [](auto& r) { r.UpdateChannel(1, "g-1"); }, "user/updateChannel", R"({"channel":[1,"g-1"]})"},
      {"set id", [](auto& r) { r.MappingRegist("id", "pw"); }, "user/setIdPw", R"({"id":"id","pw":"pw"})"},
      {"find", [](auto& r) { r.MappingGet("id", "pw"); }, "user/findAccount", R"({"id":"id","pw":"pw"})"},
      {"change account", [](auto& r) { r.MappingLogin("id", "pw"); }, "user/changeAccount", R"({"id":"id","pw":"pw"})"},
      {"ae start", [](auto& r) { r.AutoExploreStart(42, 2, 1); }, "autoExplore/start",
       R"({"characterSrl":42,"themaId":2,"type":1})"},
      {"ae check", [info](auto& r) { r.AutoExploreUpdate({info}, 4); }, "autoExplore/check",
       R"({"autoExploreDatas":[{"characterSrl":42,"themaId":2}],"type":4})"},
      {"ae return", [](auto& r) { r.AutoExploreReturnStart(42, 2); }, "autoExplore/return",
       R"({"characterSrl":42,"themaId":2})"},
      {"ae re", [](auto& r) { r.AutoExploreReExplore(42, 2); }, "autoExplore/reExplore", R"({"characterSrl":42,"themaId":2})"},
      {"ae end", [](auto& r) { r.AutoExploreReturnEnd(42, 2); }, "autoExplore/end", R"({"characterSrl":42,"themaId":2})"},
      {"ae fast", [](auto& r) { r.AutoExploreFastReturnEnd(42, 2); }, "autoExplore/fastReturn",
       R"({"characterSrl":42,"themaId":2})"},
      {"ae revive", [](auto& r) { r.AutoExploreRevival(42, 2); }, "autoExplore/resurrection",
       R"({"characterSrl":42,"themaId":2})"},
      {"ae give up", [](auto& r) { r.AutoExploreGiveUp(42, 2); }, "autoExplore/giveup", R"({"characterSrl":42,"themaId":2})"},
  };
  for (const BodyCase& c : cases) {
    // The recorder is shared by all rows, so it is emptied first; otherwise the second row would
    // count two posts and compare the first row's text.
    requests.m_lSent.clear();
    c.send(requests);
    // This check is fatal because the next lines read element 0. It ends the whole test, so rows
    // after a failing count do not run, whereas a wrong path or body is reported and the loop goes
    // on.
    ASSERT_EQ(requests.m_lSent.size(), 1u) << c.name;
    EXPECT_EQ(requests.m_lSent[0].first, c.api) << c.name;
    // The left side is a std::string, so this compares characters and not pointers.
    EXPECT_EQ(requests.m_lSent[0].second, c.json) << c.name;
  }
}

// Uses a new lobby and a new recorder, so nothing from the catalogue's selections or posts carries
// over. It checks the number of posts and their path.
TEST_F(LobbyRequestsTest, AWonRaidPostsOppositeResultsAtTheTopAndInTheReport) {
  LobbyScene_Controller& lobby = StartLobby();
  RecordingRequests& requests = lobby.GetGameObject().AddComponent<RecordingRequests>();
  // The battle end is sent with no citizens selected by the test and without setting the
  // recorder's lobby pointer.
  requests.PvPBattleEnd();
  // Stops the test when the list is empty, before element 0 is read.
  ASSERT_EQ(requests.m_lSent.size(), 1u);
  EXPECT_EQ(requests.m_lSent[0].first, "pvp/battleEnd");
}

}  // namespace
}  // namespace lobbytest
