// The lobby's failure messages through the route table: every path's popup text in its
// style (api code and text, api code and number, path and number), each popup answered by
// its OK button; the channel lookup's first-binding question; the raid result's retry.

#include <string>
#include <vector>

#include "frame/LanguageManager.h"
#include "game/ApiRoutes.h"
#include "game/OkCancelActions.h"
#include "lobby/LobbyClockFixture.h"

namespace lobbytest {
namespace {

/// "Code : " and the sum of the path's bytes.
std::string Code(const std::string& api) {
  // Worked through for "post/gets": the four letters of "post" add up to 454, the slash adds 47
  // and "gets" adds 435, which gives the 936 written out in the first row of the table below.
  int sum = 0;
  // Reading each byte as unsigned keeps the sum from going down on a byte above 127 where plain
  // char is signed.
  for (const unsigned char c : api) sum += c;
  return "Code : " + std::to_string(sum);
}

// One row of the table: a failure to raise and the complete popup text it must produce, both lines
// included.
struct FailCase {
  std::string api;
  // Chosen per row, because a route may answer one type differently from another:
  // "user/getNameByChannel" is listed with 2, since its type 1 opens a question instead.
  int failType;
  std::string text;
};

// Both tests raise failures straight through the route table, so no server reply has to be staged
// for any path.
class FailureMessagesTest : public LobbyClockFixture {
 protected:
  // The assertions in here end only this helper, not the calling test, so after a missing route
  // the caller still goes on to its own popup checks. A fatal gtest assertion also requires the
  // void return type.
  void Fail(const std::string& api, int failType) {
    WebServer::RequestData request(api, {}, true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    const ApiRoutes::Route* route = routes.Find(api);
    ASSERT_NE(route, nullptr) << api;
    // A path can be in the table and still have no failure handler, so this is checked apart from
    // the lookup and before the call.
    ASSERT_TRUE(route->fail) << api << " has no failure handler";
    route->fail(request, failType);
  }
};

TEST_F(FailureMessagesTest, EveryLobbyActionTellsItsFailureInItsStyle) {
  // Only this key is given a text. The "item/decompose" row with type 3 therefore expects the
  // words, while the other rows built on a key prefix expect the key itself, such as
  // EXPLORE_START_ERROR_4.
  LanguageManager::GetInst().AddText("DECOMPOSE_ITEM_ERROR_3", "cannot decompose", "cannot decompose");
  StartRecordedLobby();
  // Builds the style with a code line and a text key: the type is appended to the prefix, so
  // "SELL_ITEM_ERROR_" with 1 asks for SELL_ITEM_ERROR_1 on the second line.
  auto text = [](const std::string& api, const std::string& prefix, int type) {
    return Code(api) + "\n" + prefix + std::to_string(type);
  };
  auto number = [](const std::string& api, int type) { return Code(api) + "\n" + std::to_string(type); };
  // Here the first line is the plain path, not the sum of its bytes.
  auto path = [](const std::string& api, int type) { return api + "\n" + std::to_string(type); };
  // The first three rows spell their texts out, one for each style, so a mistake in Code or in the
  // lambdas cannot hide by being on both sides of the comparison. A new route with a failure popup
  // gets its row here, in the style its handler uses.
  const std::vector<FailCase> cases{
      {"post/gets", 2, "Code : 936\n2"},
      {"item/decompose", 3, "Code : 1437\ncannot decompose"},
      {"lobby/rewardBanish", 2, "lobby/rewardBanish\n2"},
      {"character/desireReset", 1, text("character/desireReset", "CHANGE_NAME_ERROR_", 1)},
      {"user/getNameByChannel", 2, number("user/getNameByChannel", 2)},
      {"shelterFloor/entry", 1, text("shelterFloor/entry", "SLOT_ENTRY_ERROR_", 1)},
      {"shelterFloor/exit", 1, text("shelterFloor/exit", "SLOT_EXIT_ERROR_", 1)},
      {"shelterFloor/procCure", 1, text("shelterFloor/procCure", "MUTATION_CURE_ERROR_", 1)},
      {"shelterFloor/procCureOkAndExit", 1,
       text("shelterFloor/procCureOkAndExit", "MUTATION_CHANGE_CITIZEN_ERROR_", 1)},
      {"character/convertInside", 1, text("character/convertInside", "CONVERT_INSIDE_ERROR_", 1)},
      {"character/remove", 5, number("character/remove", 5)},
      {"character/reportExplore", 1, text("character/reportExplore", "EXPLORE_RETURN_ERROR_", 1)},
      {"explore/start", 4, text("explore/start", "EXPLORE_START_ERROR_", 4)},
      {"shelterFloor/upgrade", 1, text("shelterFloor/upgrade", "ROOM_UPGRADE_ERROR_", 1)},
      {"shelterFloor/unlock", 1, text("shelterFloor/unlock", "ROOM_UNLOCK_ERROR_", 1)},
      {"character/equipItem", 1, text("character/equipItem", "EQUIP_ITEM_ERROR_", 1)},
      {"lobby/rewardRandomEvent", 1, number("lobby/rewardRandomEvent", 1)},
      {"shelterFloor/procExpUp", 1, text("shelterFloor/procExpUp", "PROC_EXP_UP_ERROR_", 1)},
      {"character/lvUpByGold", 1, number("character/lvUpByGold", 1)},
      {"character/cureRp", 1, text("character/cureRp", "CURE_RP_ERROR_", 1)},
      {"character/cureAllRp", 1, number("character/cureAllRp", 1)},
      {"character/updateName", 1, text("character/updateName", "CHANGE_NAME_ERROR_", 1)},
      {"shelterFloor/procProduction", 1, text("shelterFloor/procProduction", "CREATE_GOLD_ERROR_", 1)},
      {"shelterFloor/procFactorySetItemRecipe", 1,
       text("shelterFloor/procFactorySetItemRecipe", "SELECT_PRODUCT_ITEM_ERROR_", 1)},
      {"shelterFloor/procFactoryCreateItem", 1, text("shelterFloor/procFactoryCreateItem", "PRODUCT_ITEM_ERROR_", 1)},
      {"lobby/createFuels", 1, number("lobby/createFuels", 1)},
      {"item/sells", 1, text("item/sells", "SELL_ITEM_ERROR_", 1)},
      {"lobby/upgradeInventory", 1, number("lobby/upgradeInventory", 1)},
      {"explore/unlockMap", 1, text("explore/unlockMap", "MAP_UNLOCK_ERROR_", 1)},
      {"post/reward", 1, text("post/reward", "POST_REWARD_ERROR_", 1)},
      {"post/removes", 1, number("post/removes", 1)},
      {"lobby/rewardAd", 1, number("lobby/rewardAd", 1)},
      {"lobby/refreshRandomAdTs", 1, number("lobby/refreshRandomAdTs", 1)},
      {"mission/change", 1, number("mission/change", 1)},
      {"mission/updates", 1, number("mission/updates", 1)},
      {"lobby/rewardTutorial", 1, path("lobby/rewardTutorial", 1)},
      {"lobby/rewardChallenge", 1, path("lobby/rewardChallenge", 1)},
      {"lobby/buyMarketSale", 1, text("lobby/buyMarketSale", "MARKET_BUY_ERROR_", 1)},
      {"pvp/getWeeklyRank", 1, number("pvp/getWeeklyRank", 1)},
      {LobbyScene_WebRequest::kTotalRankApi, 1, number(LobbyScene_WebRequest::kTotalRankApi, 1)},
      {"occupation/captureStart", 1, number("occupation/captureStart", 1)},
      {"user/updateTutorialProcType", 1, number("user/updateTutorialProcType", 1)},
      {"user/dropout", 1, number("user/dropout", 1)},
      {"event/promoDhOpenWithTolvy", 1, text("event/promoDhOpenWithTolvy", "PROMO_ERROR_", 1)},
      {"user/updateChannel", 1, number("user/updateChannel", 1)},
      {"user/setIdPw", 1, text("user/setIdPw", "USER_MAPPING_SET_ID_PW_", 1)},
      {"user/findAccount", 1, text("user/findAccount", "USER_MAPPING_GET_ACCOUNT_", 1)},
      {"user/changeAccount", 1, text("user/changeAccount", "USER_MAPPING_CHANGE_ACCOUNT_", 1)},
      {"autoExplore/start", 1, path("autoExplore/start", 1)},
      {"autoExplore/check", 1, path("autoExplore/check", 1)},
      {"autoExplore/return", 1, path("autoExplore/return", 1)},
      {"autoExplore/reExplore", 1, path("autoExplore/reExplore", 1)},
      {"autoExplore/end", 1, path("autoExplore/end", 1)},
      {"autoExplore/fastReturn", 1, path("autoExplore/fastReturn", 1)},
      {"autoExplore/resurrection", 1, path("autoExplore/resurrection", 1)},
      {"autoExplore/giveup", 1, path("autoExplore/giveup", 1)},
      {"pvp/battleStart", 1, number("pvp/battleStart", 1)},
      {"shelterFloor/repairGateHp", 1, number("shelterFloor/repairGateHp", 1)},
  };
  // All rows run in the same lobby and share one popup, so each pass has to leave it closed for
  // the next.
  for (const FailCase& c : cases) {
    // Adds the path to any failure message of this pass; otherwise the rows could not be told
    // apart.
    SCOPED_TRACE(c.api);
    Fail(c.api, c.failType);
    // Fatal on purpose: without the popup there is no label to read and no button to tap, and the
    // remaining rows are given up too.
    ASSERT_TRUE(m_kDriver.IsShown(kOk));
    EXPECT_EQ(LabelOf(std::string(kOk) + "/Label"), c.text);
    // Closing through the button also keeps the next row honest, since a popup left open would
    // satisfy its shown check without a new failure.
    Tap(std::string(kOk) + "/OkBtn");
    EXPECT_FALSE(m_kDriver.IsShown(kOk));
  }
}

// The two routes here answer with the two-button popup, one to ask a question and one to offer a
// retry.
TEST_F(FailureMessagesTest, AChannelWithoutAccountOffersTheBindingAndARefusedRaidResultCanBeSentAgain) {
  OkCancelActions::Install();
  StartRecordedLobby();
  // The same path with type 2 shows a plain number in the one-button popup; type 1 must not, which
  // is why both popups are checked.
  Fail("user/getNameByChannel", 1);
  EXPECT_FALSE(m_kDriver.IsShown(kOk));
  ASSERT_TRUE(m_kDriver.IsShown(kOkCancel));
  EXPECT_EQ(LabelOf(std::string(kOkCancel) + "/Label"), "MAPPING_START");
  // Cancelling puts the question away, so the popup found next can only come from the raid result.
  Tap(std::string(kOkCancel) + "/CancelBtn");

  Fail("pvp/battleEnd", 7);
  ASSERT_TRUE(m_kDriver.IsShown(kOkCancel));
  // The label keeps the style of code and number although the popup has two buttons.
  EXPECT_EQ(LabelOf(std::string(kOkCancel) + "/Label"), Code("pvp/battleEnd") + "\n7");
  Tap(std::string(kOkCancel) + "/OkBtn");
  // Fail only calls the handler and sends nothing itself, so the single recorded request stems
  // from the tap on OK.
  EXPECT_EQ(m_pRequests->Of("pvp/battleEnd").size(), 1u) << "OK sends the result again";
}

}  // namespace
}  // namespace lobbytest
