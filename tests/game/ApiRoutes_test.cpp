// The route table: every api path with its request type and loading flag, the variant
// choices made from the request and the reply, handlers skipped without their scene
// component, and, against the stand-in server, the order of a success, a failure's single
// route and the global failure popups.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/MarketManager.h"
#include "data/RewardManager.h"
#include "data/StorageManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ApiRoutes.h"
#include "game/RecordingHandlers.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "net/WebServerFixture.h"
#include "pvp/PvPState.h"

namespace gametest {
namespace {

using Type = WebServer::RequestData::Type;

// Checks the table that ties an api path to its request type, loading flag, reply parser and
// handlers. The first fixture calls the table directly: Succeed runs the parser and then the
// complete handler, Failed runs the fail handler. Recording components on the "SceneController"
// object write each handler call into a shared log, and the managers show what the parsers
// changed. Those managers are global, so they are destroyed before and after a test. The second
// fixture sends requests through the real client to a scripted server, where order, failures and
// scene changes are checked.
class ApiRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    PlayerManager::Destroy();
    PvPManager::Destroy();
    RewardManager::Destroy();
    MarketManager::Destroy();
    m_pHolder = &engine::GameObject::Create("SceneController");
    // Store sales (no local price) for the market ids the tests buy.
    for (int id : {1, 2, 4, 8, 9}) {
      auto sale = std::make_shared<MarketManager::MarketSaleData>();
      sale->m_iId = id;
      // Marking the sales as in-app purchases keeps a price out of the buying tests, which give
      // these sales none.
      sale->m_iBuyType = static_cast<int>(MarketManager::BuyType::InApp);
      MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
    }
  }
  void TearDown() override {
    engine::Engine::Reset();
    PlayerManager::Destroy();
    PvPManager::Destroy();
    RewardManager::Destroy();
    MarketManager::Destroy();
  }

  // Handlers run only when their scene component exists, so a test that needs lobby handlers must
  // call this before it sends anything.
  RecordingLobbyRequest& AddLobby() { return m_pHolder->AddComponent<RecordingLobbyRequest>(m_pLog); }
  RecordingPlayRequest& AddPlay() { return m_pHolder->AddComponent<RecordingPlayRequest>(m_pLog); }

  /// Runs the parser and the complete handler of `api` as the routing does for a success.
  void Succeed(const std::string& api, TolvyJson::PlainMap req, std::string_view retJson = "{}") {
    WebServer::RequestData request(api, std::move(req), true, Type::Play);
    request.m_pRecvData = Json(retJson);
    // The parser comes first because a complete handler may rely on managers that are already up
    // to date.
    m_kRoutes.Parse(request, request.m_pRecvData);
    m_kRoutes.Complete(request);
  }
  void Failed(const std::string& api, int type, TolvyJson::PlainMap req = {}) {
    // A failure reaches the fail handler alone; no parser is run, so the managers stay as they
    // are.
    WebServer::RequestData request(api, std::move(req), true, Type::Play);
    m_kRoutes.Fail(request, type);
  }

  std::shared_ptr<Log> m_pLog = std::make_shared<Log>();
  engine::GameObject* m_pHolder = nullptr;
  ApiRoutes m_kRoutes;
};

// One expected row of the route table. A wrong request type or loading flag is reported with the
// path it belongs to.
struct RowCase {
  const char* api;
  Type type;
  bool isShowLoading;
};

TEST_F(ApiRoutesTest, EveryApiPathHasItsRequestTypeAndLoadingFlag) {
  const Type O = Type::Open, A = Type::Auth, P = Type::Play;
  const std::vector<RowCase> rows{
      {"getClientSync", O, true}, {"login", A, true}, {"regist", A, true}, {"getCountryCode", A, true},
      {"user/updateCountryCode", P, true}, {"downAssetBundle", A, true},
      {"shelterFloor/unlock", P, true}, {"shelterFloor/upgrade", P, true}, {"shelterFloor/entry", P, true},
      {"shelterFloor/exit", P, true}, {"shelterFloor/procCure", P, true}, {"shelterFloor/procCureOkAndExit", P, true},
      {"shelterFloor/procFactorySetItemRecipe", P, true}, {"shelterFloor/procFactoryCreateItem", P, true},
      {"shelterFloor/procProduction", P, true}, {"shelterFloor/procExpUp", P, true},
      {"shelterFloor/repairGateHp", P, true},
      {"character/reportExplore", P, true}, {"character/remove", P, true}, {"character/convertInside", P, true},
      {"character/equipItem", P, true}, {"character/cureRp", P, true}, {"character/cureAllRp", P, true},
      {"character/updateName", P, true}, {"character/desireReset", P, true}, {"character/lvUpByGold", P, true},
      {"character/desireSets", P, false}, {"character/desireIncrs", P, false},
      {"item/sells", P, true}, {"lobby/createFuels", P, true}, {"item/decompose", P, true},
      {"explore/unlockMap", P, true}, {"explore/start", P, true}, {"explore/resurrection", P, true},
      {"explore/exit", P, true},
      {"post/gets", P, true}, {"post/reward", P, true}, {"post/removes", P, true},
      {"pvp/match", P, true}, {"pvp/battleStart", P, true}, {"pvp/battleEnd", P, true},
      {"pvp/getWeeklyRank", P, true}, {"pvp/getTotalRank", P, true}, {"occupation/captureStart", P, true}, {"occupation/captureEnd", P, true},
      {"lobby/rewardAd", P, true}, {"lobby/rewardRandomEvent", P, true}, {"lobby/rewardTutorial", P, true},
      {"lobby/rewardBanish", P, true}, {"lobby/rewardChallenge", P, true}, {"lobby/buyMarketSale", P, true},
      {"lobby/upgradeInventory", P, true}, {"lobby/refreshRandomAdTs", P, true},
      {"mission/change", P, true}, {"mission/updates", P, true}, {"mission/progress", P, false},
      {"user/updateTutorialProcType", P, true}, {"user/dropout", P, true}, {"user/getNameByChannel", P, true},
      {"user/updateChannel", P, true}, {"user/setIdPw", P, true}, {"user/findAccount", P, true},
      {"user/changeAccount", P, true}, {"event/promoDhOpenWithTolvy", P, true},
      {"autoExplore/start", P, true}, {"autoExplore/check", P, true}, {"autoExplore/return", P, true},
      {"autoExplore/reExplore", P, true}, {"autoExplore/end", P, true}, {"autoExplore/fastReturn", P, true},
      {"autoExplore/resurrection", P, true}, {"autoExplore/giveup", P, true},
  };
  for (const RowCase& row : rows) {
    SCOPED_TRACE(row.api);
    // Find returns null for an unknown path, so the assertion below must come before the pointer
    // is read.
    const ApiRoutes::Route* route = m_kRoutes.Find(row.api);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->m_eType, row.type);
    EXPECT_EQ(route->m_isShowLoading, row.isShowLoading);
  }
  // The loop finds missing or wrong routes; the equal sizes also catch a route that was added to
  // the table but not to this list.
  EXPECT_EQ(m_kRoutes.GetRoutes().size(), rows.size());
  // Lookup is by the exact path.
  EXPECT_EQ(m_kRoutes.Find("explore/Exit"), nullptr);
  EXPECT_EQ(m_kRoutes.Find("explore/exit/"), nullptr);
}

TEST_F(ApiRoutesTest, APathWhoseReplyAManagerReadsCannotLackItsParser) {
  // The table as built passes its own start-up check.
  EXPECT_NO_THROW(ApiRoutes::CheckParsers(m_kRoutes.GetRoutes()));
  for (const std::string_view api : {"character/equipItem", "login", "explore/exit"}) {
    SCOPED_TRACE(api);
    // A copy is edited, so the real table keeps its parsers for the next path in the loop.
    std::vector<ApiRoutes::Route> rows = m_kRoutes.GetRoutes();
    for (ApiRoutes::Route& row : rows) {
      // Removing a single parser is enough: the check must find one faulty row among many good
      // ones.
      if (row.m_strApi == api) row.parse = nullptr;
    }
    try {
      ApiRoutes::CheckParsers(rows);
      // Reached only if the check accepted a table without the parser.
      ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
      // The message must contain the path, since that is what tells a maintainer which row to
      // repair.
      EXPECT_NE(std::string(error.what()).find(api), std::string::npos);
    }
  }
}

TEST_F(ApiRoutesTest, SellAndFuelChooseTheVariantByThePresenceOfCharacterSrl) {
  AddLobby();
  std::vector<std::string> parsed;
  // The citizen variant takes the items off the citizen's carried entries.
  for (int srl : {0, 12}) {
    auto citizen = std::make_shared<CharacterManager::CharacterOwn>();
    citizen->m_iId = srl;
    // Both citizens start with two of item 7 and four of item 9, and the requests below take two
    // of 7 and one of 9.
    citizen->AddHaveItem(7, 2);
    citizen->AddHaveItem(9, 4);
    PlayerManager::GetInst().m_lCharacterList->push_back(citizen);
  }
  // Takes a position in the character list, not a serial: 0 is the citizen with serial 0 and 1 the
  // one with serial 12.
  const auto carried = [&parsed](int index) {
    std::string counts = "carried ";
    for (const ItemManager::Item& item : PlayerManager::GetInst().m_lCharacterList->at(index)->m_lHaveItem) {
      counts += std::to_string(item.m_iId) + "x" + std::to_string(item.m_iCount) + " ";
    }
    parsed.push_back(counts);
  };
  // The inventory variant takes the items out of the inventory.
  InventoryManager::Destroy();
  InventoryManager::GetInst().AddItems(7, 5);
  InventoryManager::GetInst().AddItems(9, 3);
  // The inventory is noted after each request, also when a citizen's items were used, to show that
  // the other store was left alone.
  const auto inventory = [&parsed] {
    std::string counts;
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
      counts += std::to_string(item.m_iId) + "x" + std::to_string(item.m_iCount) + " ";
    }
    parsed.push_back(counts);
  };

  // Each inner list is an item id followed by a count.
  const TolvyJson::PlainList items{TolvyJson::PlainList{7, 2}, TolvyJson::PlainList{9, 1}};
  // A serial of 0 still selects the citizen variant: only presence counts.
  Succeed("item/sells", {{"characterSrl", 0}, {"items", items}});
  carried(0);
  inventory();
  Succeed("item/sells", {{"items", items}});
  inventory();
  Succeed("lobby/createFuels", {{"characterSrl", 12}, {"items", items}});
  carried(1);
  inventory();
  Succeed("lobby/createFuels", {{"items", items}});
  inventory();
  InventoryManager::Destroy();

  // The first sale takes 7x2 and 9x1 from the citizen: item 7 disappears and 9x3 remains, with the
  // inventory still at 7x5 9x3. The sale without a serial brings the inventory to 7x3 9x2. Fuel
  // repeats the pattern with the second citizen and ends at 7x1 9x1.
  EXPECT_EQ(parsed, (std::vector<std::string>{"carried 9x3 ", "7x5 9x3 ", "7x3 9x2 ", "carried 9x3 ", "7x3 9x2 ",
                                              "7x1 9x1 "}));
  // Selling has a handler for each variant, while both kinds of fuel request end in the same one.
  EXPECT_EQ(*m_pLog, (Log{"CharacterSellsItemComplete(2 items)", "InventorySellsItemComplete(2 items)",
                          "FuelItemsComplete()", "FuelItemsComplete()"}));
}

TEST_F(ApiRoutesTest, DecomposeAndProductRepliesReachTheInventory) {
  AddLobby();
  InventoryManager::Destroy();
  ItemManager::Destroy();
  auto recipe = std::make_shared<ItemManager::ItemRecipeData>();
  // The request names only recipe 3, so the parser has to look up this entry to learn that the
  // product is item 40.
  recipe->m_iId = 3;
  recipe->m_iProductItemId = 40;
  ItemManager::GetInst().m_lItemRecipeDataList.push_back(recipe);
  InventoryManager::GetInst().AddItems(21, 1);

  // Item 21 is used up, and the repeated id 8 in the reply stands for two pieces.
  Succeed("item/decompose", {{"id", 21}}, R"({"pickItemIds": [8, 8]})");
  Succeed("shelterFloor/procFactoryCreateItem", {{"characterSrl", 5}, {"itemRecipeId", 3}},
          R"({"character": {"shelterRoomTaskStartTs": 10}})");
  std::string counts;
  for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
    counts += std::to_string(item.m_iId) + "x" + std::to_string(item.m_iCount) + " ";
  }
  // The order is that of arrival: two of item 8 from the decomposition, then the product of the
  // recipe.
  EXPECT_EQ(counts, "8x2 40x1 ");
  // The handler receives the recipe id 3 and not the item id 40. The decomposition leaves no entry
  // in the log.
  EXPECT_EQ(*m_pLog, (Log{"ProductItemComplete(3)"}));
  InventoryManager::Destroy();
  ItemManager::Destroy();
  MissionManager::Destroy();
}

TEST_F(ApiRoutesTest, ExploreExitWithIsDropoutSkipsItsParser) {
  AddPlay();
  PlayerManager& player = PlayerManager::GetInst();
  // Any value of "isDropout" counts, false included.
  Succeed("explore/exit", {}, R"({"isDropout":false})");
  // The end of the exploration is marked by the parser, so an unset flag shows that it was
  // skipped.
  EXPECT_FALSE(player.m_isEndExplore);
  Succeed("explore/exit", {{"characterSrl", 1}, {"hp", 5}}, R"({"character":{"hp":3,"rp":2}})");
  // Without the key the parser runs and marks the exploration as ended.
  EXPECT_TRUE(player.m_isEndExplore);
  MissionManager::Destroy();
  // The complete handler runs in both cases. Its argument tells whether the key was present, so a
  // value of false in the reply still gives true.
  EXPECT_EQ(*m_pLog, (Log{"ExploreExitComplete(true)", "ExploreExitComplete(false)"}));
}

TEST_F(ApiRoutesTest, RewardPathsReadTheirRewardKey) {
  AddLobby();
  std::vector<int> counts;
  // The two keys hold lists of different length, one entry against two, so the size of the queue
  // shows which key was read.
  const char* ret = R"({"reward":[{"type":1,"refId":0,"ref":10}],)"
                    R"("rewards":[{"type":1,"refId":0,"ref":20},{"type":2,"refId":0,"ref":30}]})";
  // Notes the size after each request, because a look at the end alone would show just the last
  // reply.
  const auto queued = [&] { counts.push_back(static_cast<int>(RewardManager::GetInst().m_lParseRewardDataList.size())); };
  Succeed("lobby/rewardTutorial", {{"tutorialDepth", 3}}, ret);
  queued();
  Succeed("lobby/rewardAd", {{"adType", 2}}, ret);
  queued();
  Succeed("lobby/rewardBanish", {}, ret);
  queued();
  Succeed("lobby/rewardChallenge", {{"themaId", 1}, {"challengeReward", 2}}, ret);
  queued();
  Succeed("lobby/buyMarketSale", {{"id", 4}}, ret);
  queued();
  // The tutorial reads "reward" and the other four read "rewards". The count stays at 2 rather
  // than growing, so each reply replaces the queued rewards.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 2, 2, 2}));
}

TEST_F(ApiRoutesTest, MarketAndMailboxPathsReachTheirManagers) {
  AddLobby();
  StorageManager::Destroy();
  auto sale = std::make_shared<MarketManager::MarketSaleData>();
  sale->m_iId = 20;
  // This sale costs in-game gold, unlike the ones from SetUp, so a local deduction would be
  // possible and would be seen.
  sale->m_iBuyType = static_cast<int>(MarketManager::BuyType::Gold);
  sale->m_strPrice = "300";
  MarketManager::GetInst().m_lMarketSaleDataList.push_back(sale);
  PlayerManager::GetInst().SetGold(1000);

  Succeed("lobby/buyMarketSale", {{"id", 20}},
          R"({"rewards":[{"type":1,"refId":0,"ref":5}],"changed":{"cnt":1,"regTs":77}})");
  // The price is 300, yet the gold stays at 1000: a client that subtracted it too would count the
  // purchase twice once the server sent the new total.
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 1000) << "only the reply's totals move the purses";
  // The bought count comes from "changed" in the reply.
  EXPECT_EQ(sale->m_iNowBuyCnt, 1);
  EXPECT_EQ(RewardManager::GetInst().m_lParseRewardDataList.size(), 1u);

  const char* post = R"({"srl":%,"type":1,"sendUserSrl":0,"sendUserName":null,"memo":null,)"
                     R"("reward":null,"ref":null,"regTs":0})";
  std::string posts = std::string(R"({"posts":[)") + post + "," + post + "]}";
  // Each replace hits the first percent sign still left, so the two copies of the mail get the
  // serials 1 and 2.
  posts.replace(posts.find('%'), 1, "1");
  posts.replace(posts.find('%'), 1, "2");
  Succeed("post/gets", {}, posts);
  StorageManager& mail = StorageManager::GetInst();
  ASSERT_EQ(mail.m_lStorageDataList.size(), 2u);
  // Set by hand to the two mails just received, so that the removals below have a count to bring
  // down.
  mail.m_iOldStorageCount = 2;
  Succeed("post/reward", {{"srl", 1}}, R"({"rewards":[]})");
  ASSERT_EQ(mail.m_lStorageDataList.size(), 1u);
  // Mail 1 was named by the request and is gone; the other must be untouched.
  EXPECT_EQ(mail.m_lStorageDataList[0]->m_iId, 2);
  // The ids marked for deletion are set here as well as sent in the request below.
  mail.m_lDeleteStorageIdList = {2};
  Succeed("post/removes", {{"srls", TolvyJson::PlainList{2}}});
  // The count of 2 set above has come down to 0 now that both mails are dealt with.
  EXPECT_EQ(mail.m_iOldStorageCount, 0);
  // The purchase had queued one reward; the empty list in the reply to post/reward took its place.
  EXPECT_TRUE(RewardManager::GetInst().m_lParseRewardDataList.empty());
  StorageManager::Destroy();
}

TEST_F(ApiRoutesTest, RemoveCharacterCompletesByItsRemovalKind) {
  AddLobby();
  const std::vector<std::string> expected{
      "RemoveInsideCitizenListComplete(req)", "RemoveWaitCitizenListComplete(req)",
      "RemoveWaitMutationListComplete(req)",  "RemoveRescueMutationComplete()",
      "RemoveInsideCitizenInfoComplete(req)", "RemoveWaitCitizenInfoComplete()"};
  // Runs one step past both ends of the valid kinds 1 to 6, so 0 and 7 test that an unknown kind
  // calls no handler.
  for (int type = 0; type <= 7; ++type) {
    SCOPED_TRACE(type);
    // The log is shared by all rounds and is emptied here so that each kind is judged by its own
    // entry.
    m_pLog->clear();
    Succeed("character/remove", {{"srls", TolvyJson::PlainList{5}}, {"type", type}});
    if (type >= 1 && type <= 6) {
      // Kinds start at 1 and the list at 0: kind 4 is entry 3, RemoveRescueMutationComplete.
      EXPECT_EQ(*m_pLog, Log{expected[static_cast<std::size_t>(type - 1)]});
    } else {
      EXPECT_TRUE(m_pLog->empty());
    }
  }
}

TEST_F(ApiRoutesTest, CompleteHandlersGetTheirArgumentsFromTheRequest) {
  AddLobby();
  Succeed("shelterFloor/entry", {{"isSelectSlot", true}});
  Succeed("shelterFloor/procFactoryCreateItem", {{"characterSrl", 5}, {"itemRecipeId", 31}},
          R"({"character": {"shelterRoomTaskStartTs": 0}})");
  Succeed("lobby/rewardAd", {{"adType", 3}}, R"({"rewards":[]})");
  // No inAppPaidObj is sent, so the handler is told false. The next purchase sends an empty map
  // and is told true: the presence of the key counts, not its content.
  Succeed("lobby/buyMarketSale", {{"id", 8}}, R"({"rewards":[]})");
  Succeed("lobby/buyMarketSale", {{"id", 9}, {"inAppPaidObj", TolvyJson::PlainMap{}}}, R"({"rewards":[]})");
  Succeed("user/updateTutorialProcType", {{"tutorialProcType", 2}, {"isOnGoing", true}});
  // One entry per request in the order sent, each with the value taken from that request, such as
  // recipe 31 or ad type 3.
  EXPECT_EQ(*m_pLog, (Log{"RoomSlotEntryComplete(true)", "ProductItemComplete(31)", "RewardAdExploreEndComplete(3)",
                          "MarketBuyComplete(8,false)", "MarketBuyComplete(9,true)", "ClearTutorialComplete(true)"}));
}

TEST_F(ApiRoutesTest, FailuresReachTheFailHandlerWithTheirType) {
  AddLobby();
  Failed("shelterFloor/procProduction", 3);
  // A second path with another type shows that the number is passed through and not fixed.
  Failed("item/sells", 7);
  // Paths without a fail handler, and unknown paths, are silent.
  Failed("shelterFloor/repairGateHp", 3);
  Failed("mission/progress", 3);
  Failed("no/such/api", 3);
  // Two entries for five failures: the other three must neither call a handler nor throw.
  EXPECT_EQ(*m_pLog, (Log{"CreateGoldFail(3)", "SellItemsFail(7)"}));
}

TEST_F(ApiRoutesTest, HandlersNeedTheirSceneComponent) {
  // Play type 2 is what sets m_isChallengeExplore, which makes the parser's work visible without
  // any handler.
  const TolvyJson::PlainMap start{{"characterSrl", 1}, {"playType", 2}};
  // No request component at all: the parser runs, no handler does.
  Succeed("explore/start", start, R"({"character":{}})");
  Succeed("lobby/buyMarketSale", {{"id", 1}}, R"({"rewards":[]})");
  // Manager data is updated even when the scene has nobody to tell about it.
  EXPECT_TRUE(PlayerManager::GetInst().m_isChallengeExplore);
  EXPECT_TRUE(m_pLog->empty());

  // The exploration scene's component takes the market and tutorial paths when the lobby's
  // is absent, and never the lobby's own paths.
  AddPlay();
  Succeed("lobby/buyMarketSale", {{"id", 2}, {"inAppPaidObj", 1}}, R"({"rewards":[]})");
  // A failure takes the same way as a success: with no lobby component, the exploration scene's
  // one receives it.
  Failed("lobby/buyMarketSale", 5);
  Succeed("user/updateTutorialProcType", {{"isOnGoing", false}});
  Succeed("explore/start", start, R"({"character":{}})");
  // Three entries for four requests: explore/start belongs to the lobby and finds no handler here.
  // The "Play." prefix shows which component took the call.
  EXPECT_EQ(*m_pLog, (Log{"Play.MarketBuyComplete(2,true)", "Play.MarketBuyFail(5)", "Play.ClearTutorialComplete()"}));
}

TEST_F(ApiRoutesTest, RaidHandlersRunOnThePvPControllerOnlyInTheLobby) {
  // The controller is looked up by object name, so the holder must carry exactly this constant.
  engine::GameObject& pvpHolder = engine::GameObject::Create(LobbyScene_PvPControl::kObjectName);
  pvpHolder.AddComponent<RecordingPvPControl>(m_pLog);
  // The battle-end handler receives this flag, which shows up as true in the log.
  PvPManager::GetInst().m_isWin = true;

  Succeed("pvp/match", {}, R"({"matched":null})");
  Succeed("pvp/battleEnd", {}, "{}");
  // The controller exists at this point, so what keeps the handlers from running is the missing
  // lobby component.
  EXPECT_TRUE(m_pLog->empty()) << "skipped outside the lobby";

  // Nothing but this component is added, and the same paths now reach the controller.
  AddLobby();
  Succeed("pvp/match", {}, R"({"matched":null})");
  Failed("pvp/match", 4);
  Succeed("pvp/battleStart", {}, R"({"enemy":{"shelterFloors":[],"characters":[]}})");
  Succeed("pvp/battleEnd", {}, "{}");
  Succeed("pvp/getWeeklyRank", {}, R"({"endTs":0,"top5Ranks":[]})");
  EXPECT_EQ(*m_pLog, (Log{"PvPMatchingComplete()", "PvPMatchingFail(4)", "PvPAttackComplete()",
                          "PvPBattleEndComplete(true)", "GetPvPRankComplete()"}));
}

TEST_F(ApiRoutesTest, AccountPathsKeepWhatTheProfileNeeds) {
  Succeed("user/getNameByChannel", {}, R"({"userName":"Mina"})");
  // The name from the reply goes into a temporary field of the player.
  EXPECT_EQ(PlayerManager::GetInst().m_strTempNickName, "Mina");
  Succeed("user/setIdPw", {{"id", "mina01"}, {"pw", "secret"}});
  // The reply is an empty object here, so the id can only have come from the request.
  EXPECT_EQ(PlayerManager::GetInst().m_strMappingId, "mina01");
}

// ---- against the stand-in server ------------------------------------------------------------

class ApiRoutesServerTest : public nettest::WebServerFixture {
 protected:
  // The base class must be set up first: it provides the server client and the "SceneController"
  // object that the next steps use.
  void SetUp() override {
    WebServerFixture::SetUp();
    StorageManager::Destroy();
    // Installs the table in the client, so replies now pass through the real parsers and handlers.
    m_pRoutes2 = ApiRoutes::Install(Server());
    m_pLobby = &engine::GameObject::Find("SceneController")->AddComponent<RecordingLobbyRequest>(m_pLog);
  }
  void TearDown() override {
    WebServerFixture::TearDown();
    StorageManager::Destroy();
  }

  std::shared_ptr<Log> m_pLog = std::make_shared<Log>();
  std::shared_ptr<ApiRoutes> m_pRoutes2;
  RecordingLobbyRequest* m_pLobby = nullptr;
};

TEST_F(ApiRoutesServerTest, SuccessRunsParserThenGlobalThenComplete) {
  // The order itself is the server client's (tests/net); here the table's reader, the
  // sync and the lobby's handler are the real ones.
  PlayerManager::GetInst().SetGold(10);
  auto citizen = std::make_shared<CharacterManager::CharacterOwn>();
  // The id must equal the characterSrl sent below, or the parser would find no citizen to update.
  citizen->m_iId = 1;
  PlayerManager::GetInst().m_lCharacterList->push_back(citizen);
  m_pStandin->Script("explore/start", standin::ScriptedReply::Envelope(
                                          R"({"ret":{"character":{"hp":40}},"global":{"onUser":{"gold":75}}})"));
  // Uses the overload of the real game path, so the request type given here is the one listed for
  // this route.
  Server().StartWebRequest("explore/start", {{"characterSrl", 1}, {"playType", 1}}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  // Three values from three stages: the hit points from "ret" by the parser, one log entry from
  // the handler, and gold 75 instead of 10 from "global" by the sync.
  EXPECT_EQ(citizen->m_iHp, 40);
  EXPECT_EQ(*m_pLog, (Log{"ExploreStartComplete()"}));
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 75);
}

TEST_F(ApiRoutesServerTest, FailureRunsOnlyTheFailureRoute) {
  PlayerManager::GetInst().SetGold(10);
  auto citizen = std::make_shared<CharacterManager::CharacterOwn>();
  citizen->m_iId = 1;
  citizen->m_iHp = 9;
  PlayerManager::GetInst().m_lCharacterList->push_back(citizen);
  // The reply carries an error together with usable "ret" and "global" parts. If either were read
  // in spite of the error, the hit points would become 1 or the gold 99.
  m_pStandin->Script("explore/start",
                     standin::ScriptedReply::Envelope(
                         R"({"err":{"type":3},"ret":{"character":{"hp":1}},"global":{"onUser":{"gold":99}}})"));
  Server().StartWebRequest("explore/start", {{"characterSrl", 1}, {"playType", 2}}, true, Type::Play);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(*m_pLog, Log{"ExploreStartFail(3)"});
  EXPECT_EQ(citizen->m_iHp, 9);
  // Play type 2 would set this flag on success, so it must still be false.
  EXPECT_FALSE(PlayerManager::GetInst().m_isChallengeExplore);
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 10);
  // Type 3 is left to the path's own fail handler and opens no general popup.
  EXPECT_TRUE(m_pController->OkPopups().empty());
}

TEST_F(ApiRoutesServerTest, AReplyNumberThatIsNoValidIntegerFailsTheReplyAndChangesNothing) {
  // The limits of a 32-bit integer and the first value above them stand side by side: 2147483647
  // is read, 2147483648 is refused.
  const struct {
    const char* gold;
    bool isRead;  // a 32-bit integer: the gold becomes it
  } cases[] = {
      {"2147483647", true},
      {"-2147483648", true},
      {"2147483648", false},
      {"9223372036854775807", false},
      {"99999999999999999999999", false},  // beyond 64 bits
      {"-99999999999999999999999", false},
      {"1e3", false},  // an exponent
      {"0e0", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gold);
    // Every round starts from 10, so a refused number can be told from one that was cut down or
    // read as 0.
    PlayerManager::GetInst().SetGold(10);
    // Exceptions of earlier rounds would spoil the exact count below.
    m_lExceptions.clear();
    m_pStandin->Script("shelterFloor/procProduction", standin::ScriptedReply::Envelope(
                                                          std::string(R"({"ret":{},"global":{"onUser":{"gold":)") +
                                                          c.gold + "}}}"));
    Server().StartWebRequest("shelterFloor/procProduction", {}, true, Type::Play);
    ASSERT_TRUE(PumpUntilIdle());
    if (c.isRead) {
      // Comparing as text proves that the value arrived digit for digit, the minus sign included.
      EXPECT_EQ(std::to_string(PlayerManager::GetInst().GetGold()), c.gold);
      EXPECT_TRUE(m_lExceptions.empty());
    } else {
      // The old amount must stay. A value that was clamped or wrapped round would show here.
      EXPECT_EQ(PlayerManager::GetInst().GetGold(), 10);
      ASSERT_EQ(m_lExceptions.size(), 1u);
      // The message has to name the field, because the reply may hold many numbers.
      EXPECT_NE(m_lExceptions[0].find("\"gold\""), std::string::npos) << m_lExceptions[0];
    }
  }
}

// Pairs an error type with the popup state that must follow, and so with what its OK button will
// do.
struct GlobalFailureCase {
  int type;
  UI_Ok::State state;
};

// This path does have a fail handler, CreateGoldFail, so an empty log shows that these types are
// taken out before the path's own route.
TEST_F(ApiRoutesServerTest, GlobalFailuresOpenTheirPopupAndCallNoFailHandler) {
  const std::vector<GlobalFailureCase> cases{{94, UI_Ok::State::ReStart}, {95, UI_Ok::State::ReStart},
                                             {96, UI_Ok::State::Update},  {97, UI_Ok::State::GameExit},
                                             {98, UI_Ok::State::Normal},  {99, UI_Ok::State::ReStart}};
  for (const GlobalFailureCase& c : cases) {
    SCOPED_TRACE(c.type);
    // Popups and log entries are both recorded across rounds, and exactly one popup is expected
    // for each type.
    m_pController->Clear();
    m_pLog->clear();
    m_pStandin->Script("shelterFloor/procProduction",
                       standin::ScriptedReply::Envelope(R"({"err":{"type":)" + std::to_string(c.type) +
                                                        R"(,"msg":"busy"}})"));
    Server().StartWebRequest("shelterFloor/procProduction", {}, true, Type::Play);
    ASSERT_TRUE(PumpUntilIdle());
    const auto popups = m_pController->OkPopups();
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].m_eOkState, c.state);
    // The text is the entry for the type, such as WEB_SERVER_ERROR_94, then a line break and the
    // server's own message.
    EXPECT_EQ(popups[0].m_strText, LanguageManager::GetInst().GetText("WEB_SERVER_ERROR_" + std::to_string(c.type)) +
                                       "\nbusy");
    EXPECT_TRUE(m_pLog->empty());
  }
}

TEST_F(ApiRoutesServerTest, ReplyAfterASceneChangeUpdatesTheManagersAndSkipsTheHandlers) {
  // The new scene gets a log of its own, so a handler called there cannot be mistaken for one from
  // the old lobby.
  std::shared_ptr<Log> newSceneLog = std::make_shared<Log>();
  engine::SceneManager::RegisterScene("AfterScene", [newSceneLog] {
    engine::GameObject& holder = engine::GameObject::Create("SceneController");
    holder.AddComponent<testsupport::RecordingSceneController>(SceneControllerKind::Play);
    // A component with handlers is present after the change, just not the lobby's. An empty log
    // therefore comes from the choice of handler and not from an empty scene.
    holder.AddComponent<RecordingPlayRequest>(newSceneLog);
  });
  auto citizen = std::make_shared<CharacterManager::CharacterOwn>();
  citizen->m_iId = 1;
  PlayerManager::GetInst().m_lCharacterList->push_back(citizen);
  // The delay of 0.2 leaves time for the scene to change while the request is still on its way.
  m_pStandin->Script("explore/start",
                     standin::ScriptedReply::Delayed(
                         0.2, R"({"ret":{"character":{"hp":40}},"global":{"postCnt":4,"onUser":{"gold":321}}})"));
  Server().StartWebRequest("explore/start", {{"characterSrl", 1}, {"playType", 1}}, true, Type::Play);
  engine::SceneManager::LoadScene("AfterScene");
  m_pController = nullptr;  // gone with the old scene
  // Gives the scene change time to happen before the reply is handled.
  PumpFrames(2);
  // Confirms that the lobby component is really gone, since the checks below would prove nothing
  // otherwise.
  ASSERT_EQ(engine::GameObject::Find("SceneController")->GetComponent<RecordingLobbyRequest>(), nullptr);

  ASSERT_TRUE(PumpUntilIdle());
  // The managers do not belong to a scene, so the parser and the sync still bring in the hit
  // points, the gold and the mail count.
  EXPECT_EQ(citizen->m_iHp, 40);
  EXPECT_EQ(PlayerManager::GetInst().GetGold(), 321);
  EXPECT_EQ(StorageManager::GetInst().m_iNowStorageCount, 4);
  EXPECT_TRUE(m_pLog->empty()) << "the lobby's handler went with its scene";
  EXPECT_TRUE(newSceneLog->empty()) << "the new scene's component has no handler for this path";
}

}  // namespace
}  // namespace gametest
