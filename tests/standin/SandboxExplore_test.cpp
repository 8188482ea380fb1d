// The sandbox's expedition: who may leave, the prepare-buff stock, the way home within
// bounds, the boss clear's rewards, the report, sale and fuel of the loot at the door and the
// ruby revival.

#include "standin-server/SandboxExplore.h"
#include "standin-server/SandboxLobby.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "json/JsonText.h"
#include "json/PlainValue.h"

namespace {

using TolvyJson::PlainMap;
using TolvyJson::PlainValue;

// Sends a citizen on an expedition and brings it home, checking the replies and the stored player
// at both ends. The path under test is start, exit with the run's results, sale or fuelling of the
// loot at the door, then the report that moves the rest inside. One fixture registers and logs in
// a player; a second builds on it and has a citizen already out before a test begins. This helper
// makes a start request, and Post reuses it for the other calls.
standin::ReceivedRequest Start(const std::string& sessId, const std::string& json) {
  standin::ReceivedRequest r;
  r.method = "POST";
  r.type = "play";
  r.api = "explore/start";
  r.json = json;
  r.decrypted = true;
  r.sessId = sessId;
  return r;
}

// Text that is not a JSON object gives an empty map, so a lookup in it finds nothing.
PlainMap Envelope(const standin::ScriptedReply& reply) {
  std::optional<PlainValue> value = TolvyJson::ReadPlainJson(reply.envelope);
  return value && value->IsMap() ? *value->GetMap() : PlainMap();
}

// Gives -1 when there is no "err" member, so a success cannot be mistaken for a failure type.
int FailType(const standin::ScriptedReply& reply) {
  const PlainMap envelope = Envelope(reply);
  const PlainValue* err = envelope.Find("err");
  return err == nullptr ? -1 : static_cast<int>(*err->GetMap()->Find("type")->GetInteger());
}

// `buffs` is pasted in as raw JSON, so it must be a complete list such as "[]" or "[2,2]".
std::string Body(long long citizen, int map, const std::string& buffs) {
  return R"({"characterSrl":)" + std::to_string(citizen) + R"(,"mapId":)" + std::to_string(map) +
         R"(,"prepareBuffIds":)" + buffs + R"(,"playType":1})";
}

class SandboxExploreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const standin::SandboxPlayer added = m_kSandbox.AddPlayer(0, "guest-1", "Tester");
    // A login gives the player its session.
    standin::ReceivedRequest login;
    login.api = "login";
    login.json = R"({"platformType":1,"channel":[0,"guest-1"],"clientVer":"51","assetBundleVer":106,"deviceId":"d",)"
                 R"("email":null,"noahId":""})";
    login.decrypted = true;
    m_kSandbox.Login(login);
    // Copied after the login, because the player returned by AddPlayer was taken before there was
    // a session.
    m_kPlayer = *m_kSandbox.FindPlayer(0, "guest-1");
    // The login must find the registered player and not create a second one.
    ASSERT_EQ(added.srl, m_kPlayer.srl);
  }

  // A copy of the stored player at this moment. Call it again after a request; an older copy does
  // not follow the store.
  standin::SandboxPlayerState State() const { return *m_kSandbox.Store().Find(m_kPlayer.srl); }
  standin::SandboxCitizenState Citizen(std::int64_t srl) const { return *State().FindCitizen(srl); }
  /// Names of the survivors waiting with rescuer `srl`.
  std::vector<std::string> SurvivorsOf(std::int64_t srl) const {
    std::vector<std::string> names;
    for (const standin::SandboxCitizenState& c : State().citizens) {
      // A survivor is an ordinary entry among the player's citizens, tied to its rescuer by
      // ownerSrl until the report.
      if (c.ownerSrl == srl) names.push_back(c.name);
    }
    return names;
  }

  standin::Sandbox m_kSandbox;
  standin::SandboxExplore m_kExplore{m_kSandbox};
  standin::SandboxLobby m_kLobby{m_kSandbox};
  standin::SandboxPlayer m_kPlayer;
};

TEST_F(SandboxExploreTest, ACitizenLeavesAndTheChosenBuffsAreSpentOnce) {
  // Citizen serials are built from the player's: for player 1001 the second citizen is 10012.
  const long long citizen = m_kPlayer.srl * 10 + 2;
  const PlainMap envelope = Envelope(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(citizen, 100, "[1]"))));
  // These references point into `envelope`, which therefore has to stay a named variable for the
  // whole test.
  const PlainMap& character = *envelope.Find("ret")->GetMap()->Find("character")->GetMap();
  EXPECT_TRUE(*character.Find("isExplore")->GetBool());
  EXPECT_EQ(*character.Find("lastExploreMapId")->GetInteger(), 100);
  const PlainMap& stock =
      *envelope.Find("global")->GetMap()->Find("onUser")->GetMap()->Find("prepareBuffCntPerId")->GetMap();
  // Buff 1 had a stock of 2 and one unit is spent. Buff 2 was not chosen and keeps its 1.
  EXPECT_EQ(*stock.Find("1")->GetInteger(), 1);
  EXPECT_EQ(*stock.Find("2")->GetInteger(), 1);
  EXPECT_TRUE(Citizen(citizen).isExplore);
  EXPECT_EQ(Citizen(citizen).lastExploreMapId, 100);
  // The same citizen cannot leave twice.
  EXPECT_EQ(FailType(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(citizen, 100, "[]")))), 1);
}

TEST_F(SandboxExploreTest, RefusalsAsATable) {
  // Citizen 1 of the player. In the table, citizen + 2 is the waiting mutant and citizen + 5 is a
  // serial the player does not have.
  const long long citizen = m_kPlayer.srl * 10 + 1;
  const struct {
    const char* what;
    std::string sessId;
    std::string body;
    int failType;
  } cases[] = {
      {"unknown session", "nope", Body(citizen, 100, "[]"), 94},
      {"missing member", m_kPlayer.sessId, R"({"characterSrl":1,"mapId":100,"playType":1})", 98},
      {"not the player's citizen", m_kPlayer.sessId, Body(citizen + 5, 100, "[]"), 1},
      {"the waiting mutant", m_kPlayer.sessId, Body(citizen + 2, 100, "[]"), 1},
      {"a locked map", m_kPlayer.sessId, Body(citizen, 3, "[]"), 2},
      {"a buff without stock", m_kPlayer.sessId, Body(citizen, 100, "[9]"), 3},
      {"more than the stock", m_kPlayer.sessId, Body(citizen, 100, "[2,2]"), -1},
  };
  // The accepted row must stay last: it sends the citizen out, and a start after it would be
  // refused because the citizen is away.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailType(m_kExplore.ExploreStart(Start(c.sessId, c.body))), c.failType);
  }
  // The last case spent buff 2 once (one id, one unit, however often it is listed).
  EXPECT_EQ(State().prepareBuffs.at(2), 0);
}

}  // namespace

namespace {

// Takes the api, the session and the body in that order; all three are strings, so a swap would
// compile.
standin::ReceivedRequest Post(const std::string& api, const std::string& sessId, const std::string& json) {
  standin::ReceivedRequest r = Start(sessId, json);
  r.api = api;
  return r;
}

class SandboxExploreExitTest : public SandboxExploreTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first, as the serial below is worked out from the player it
    // stores.
    SandboxExploreTest::SetUp();
    m_iCitizen = m_kPlayer.srl * 10 + 1;
    ASSERT_EQ(FailType(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(m_iCitizen, 100, "[]")))), -1);
  }
  // `rest` is pasted straight after the serial, so it must begin with a comma and must not close
  // the object.
  std::string Exit(const std::string& rest) {
    return R"({"characterSrl":)" + std::to_string(m_iCitizen) + rest + "}";
  }
  long long m_iCitizen = 0;
};

TEST_F(SandboxExploreExitTest, TheRunComesHomeIntoTheWalletAndTheCitizen) {
  const PlainMap envelope = Envelope(m_kExplore.ExploreExit(Post(
      "explore/exit", m_kPlayer.sessId,
      Exit(R"(,"hp":40,"rp":20,"exp":35,"isWatchableAd":false,"challengeTime":75,"pickupRuby":3,"pickupGold":120,"isClear":true,)"
           R"("pickupCharacters":[{"name":"Mina","grade":2,"rareType":1,"sexType":2,"skinColorId":3,"hairId":4,"faceId":5,)"
           R"("jobId":6,"pollutionLevel":0,"itemSuitId":201}],"pickupItems":[{"itemId":101,"cnt":2},{"itemId":102,"cnt":1}],)"
           R"("killMonsterIds":[3])"))));
  const PlainMap& ret = *envelope.Find("ret")->GetMap();
  const PlainMap& character = *ret.Find("character")->GetMap();
  EXPECT_EQ(*character.Find("hp")->GetInteger(), 40);
  EXPECT_EQ(*character.Find("rp")->GetInteger(), 20);
  EXPECT_EQ(*character.Find("exp")->GetInteger(), 35);
  const TolvyJson::PlainList& rescued = *ret.Find("onPickupCharacters")->GetList();
  ASSERT_EQ(rescued.Size(), 1u);
  EXPECT_EQ(*rescued[0].GetMap()->Find("name")->GetString(), "Mina");
  // The survivor is tied to the citizen that brought it, which is how SurvivorsOf finds it further
  // down.
  EXPECT_EQ(*rescued[0].GetMap()->Find("ownerSrl")->GetInteger(), m_iCitizen);
  EXPECT_EQ(*rescued[0].GetMap()->Find("itemSuitId")->GetInteger(), 201);
  EXPECT_EQ(*ret.Find("challenge")->GetMap()->Find("time")->GetInteger(), 75);
  // The boss clear's rewards are listed and granted: 200 gold, a circuit board, a buff.
  const TolvyJson::PlainList& rewards = *ret.Find("clearRewards")->GetList();
  ASSERT_EQ(rewards.Size(), 3u);
  EXPECT_EQ(*rewards[0].GetMap()->Find("type")->GetInteger(), 1);
  EXPECT_EQ(*rewards[0].GetMap()->Find("ref")->GetInteger(), 200);
  EXPECT_EQ(*rewards[1].GetMap()->Find("refId")->GetInteger(), 103);
  // Just the clear reward, item 103, has reached the inventory. The picked-up 101 and 102 stay
  // with the citizen, as checked below, until they are sold or reported.
  EXPECT_EQ(State().inventory, (std::map<int, int>{{101, 6}, {102, 4}, {103, 1}, {301, 1}}));
  EXPECT_EQ(State().prepareBuffs.at(2), 2);
  const PlainMap& onUser = *envelope.Find("global")->GetMap()->Find("onUser")->GetMap();
  // 1000 at the start, 120 picked up and 200 for the clear.
  EXPECT_EQ(*onUser.Find("gold")->GetInteger(), 1320);
  // 10 at the start and 3 picked up.
  EXPECT_EQ(*onUser.Find("ruby")->GetInteger(), 13);
  const standin::SandboxCitizenState back = Citizen(m_iCitizen);
  EXPECT_EQ(back.items, (std::map<int, int>{{101, 2}, {102, 1}}));
  EXPECT_EQ(SurvivorsOf(m_iCitizen), std::vector<std::string>{"Mina"});
  // Home again: the citizen may leave on the next expedition; a second exit is refused.
  EXPECT_FALSE(back.isOnStage);
  // The first exit took the citizen off the stage, and an exit needs a citizen that is on it.
  EXPECT_EQ(FailType(m_kExplore.ExploreExit(Post("explore/exit", m_kPlayer.sessId,
                                                  Exit(R"(,"hp":40,"rp":20,"exp":0,"isWatchableAd":false)")))),
            1);
}

TEST_F(SandboxExploreExitTest, ReportedValuesStayWithinBoundsAndRefusalsAsATable) {
  // A row holds the state expected after its request, not the change, so a refused row repeats the
  // starting values: 1000 gold, 10 rubies, 120 HP and no items.
  const struct {
    const char* what;
    std::string sessId;
    std::string body;
    int failType;
    long long gold;
    long long ruby;
    int hp;
    std::size_t items;
  } cases[] = {
      {"unknown session", "nope", Exit(R"(,"hp":1,"rp":1,"exp":0,"isWatchableAd":false)"), 94, 1000, 10, 120, 0},
      {"missing member", m_kPlayer.sessId, Exit(R"(,"hp":1,"rp":1,"exp":0)"), 98, 1000, 10, 120, 0},
      {"wrong kind", m_kPlayer.sessId, Exit(R"(,"hp":1,"rp":1,"exp":0,"isWatchableAd":false,"pickupGold":"9")"), 98, 1000, 10, 120, 0},
      {"dead: gold counts, items do not", m_kPlayer.sessId,
       Exit(R"(,"hp":0,"rp":0,"exp":5,"isWatchableAd":false,"pickupGold":-50,"pickupRuby":99999,)"
            R"("pickupItems":[{"itemId":101,"cnt":2}])"),
       -1, 1000, 1010, 0, 0},
  };
  // The refusals come first because they leave the citizen out. The dead row is accepted and ends
  // the run, so a row added after it would need a new start. In that row -50 gold counts as 0,
  // 99999 rubies are cut to 1000, giving 1010, and the items are lost.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FailType(m_kExplore.ExploreExit(Post("explore/exit", c.sessId, c.body))), c.failType);
    EXPECT_EQ(State().gold, c.gold);
    EXPECT_EQ(State().ruby, c.ruby);
    EXPECT_EQ(Citizen(m_iCitizen).hp, c.hp);
    EXPECT_EQ(Citizen(m_iCitizen).items.size(), c.items);
  }
  // A second run with more than a run may bring.
  ASSERT_EQ(FailType(m_kExplore.ExploreStart(Start(m_kPlayer.sessId, Body(m_iCitizen, 100, "[]")))), -1);
  // The citizen came home with 0 HP and was still let out again. This report exceeds the limits in
  // every value: the answer is a success, with the values cut down rather than refused.
  EXPECT_EQ(FailType(m_kExplore.ExploreExit(Post(
                "explore/exit", m_kPlayer.sessId,
                Exit(R"(,"hp":900,"rp":900,"exp":99999999,"isWatchableAd":true,"pickupGold":2147483647,)"
                     R"("pickupItems":[{"itemId":101,"cnt":5000},{"itemId":-3,"cnt":1}])")))),
            -1);
  EXPECT_EQ(State().gold, 1000 + standin::kMaxRunGold);
  const standin::SandboxCitizenState back = Citizen(m_iCitizen);
  // Its own maxima: 100 HP and 5 for each of its 3 con and its suit's 1; 50 RP and its suit's 5.
  EXPECT_EQ(back.hp, 120);
  EXPECT_EQ(back.rp, 55);
  // The dead run's 5 exp were kept, and the capped gain of this run is added to them.
  EXPECT_EQ(back.exp, 5 + standin::kMaxRunExp);
  // A count of 5000 is cut to 999, and the entry with the negative item id is dropped.
  EXPECT_EQ(back.items, (std::map<int, int>{{101, 999}}));
}

TEST_F(SandboxExploreExitTest, RevivalSpendsRubiesUntilTooFewAreLeft) {
  const std::string revive = R"({"characterSrl":)" + std::to_string(m_iCitizen) + R"(,"stageId":1001})";
  const PlainMap envelope = Envelope(m_kExplore.ExploreResurrection(Post("explore/resurrection", m_kPlayer.sessId, revive)));
  EXPECT_EQ(*envelope.Find("global")->GetMap()->Find("onUser")->GetMap()->Find("ruby")->GetInteger(), 5);
  // The first revival left 5 of the 10 rubies and this one is paid from them. The third is refused
  // with type 2, which shows that identical revival requests count as separate purchases and are
  // not answered with the first reply.
  EXPECT_EQ(FailType(m_kExplore.ExploreResurrection(Post("explore/resurrection", m_kPlayer.sessId, revive))), -1);
  EXPECT_EQ(FailType(m_kExplore.ExploreResurrection(Post("explore/resurrection", m_kPlayer.sessId, revive))), 2);
}

TEST_F(SandboxExploreExitTest, AtTheDoorTheLootIsSoldOrFuelledAndTheRestJoinsTheInventory) {
  // Sets up what the citizen carries to the door: three of item 101, one of 104, two of 105, and
  // two survivors. No clear is reported, so no reward is mixed into the sums below.
  ASSERT_EQ(FailType(m_kExplore.ExploreExit(Post(
                "explore/exit", m_kPlayer.sessId,
                Exit(R"(,"hp":40,"rp":20,"exp":0,"isWatchableAd":false,"pickupItems":[{"itemId":101,"cnt":3},)"
                     R"({"itemId":104,"cnt":1},{"itemId":105,"cnt":2}],"pickupCharacters":[{"name":"Joon","grade":1},)"
                     R"({"name":"Sora","grade":2}])")))),
            -1);
  // Ends the JSON object and names the citizen whose loot is meant. The last row of the table
  // leaves it out, and the sale then comes out of the inventory.
  const std::string carrier = R"(,"characterSrl":)" + std::to_string(m_iCitizen) + "}";
  const struct {
    const char* what;
    const char* api;
    std::string body;
    int failType;
    long long gold;
    long long fuel;
  } cases[] = {
      {"more than carried", "item/sells", R"({"items":[[101,4]])" + carrier, 1, 1000, 10},
      {"an item not for sale", "item/sells", R"({"items":[[203,1]])" + carrier, 1, 1000, 10},
      {"not a pair", "item/sells", R"({"items":[[101]])" + carrier, 98, 1000, 10},
      {"someone else's citizen", "item/sells", R"({"items":[[101,1]],"characterSrl":5})", 98, 1000, 10},
      {"two scraps sold", "item/sells", R"({"items":[[101,2]])" + carrier, -1, 1020, 10},
      {"the alloy fuelled", "lobby/createFuels", R"({"items":[[104,1]])" + carrier, -1, 1020, 18},
      {"an inventory scrap sold", "item/sells", R"({"items":[[102,1]]})", -1, 1030, 18},
  };
  // The rows build on one another, so their order matters. Gold goes 1000, 1020 for two scraps at
  // 10, then 1030 for the inventory scrap; the alloy lifts the fuel from 10 to 18. Refused rows
  // leave both numbers where they were.
  for (const auto& c : cases) {
    // The last argument chooses between the two actions: true makes fuel, false sells.
    const standin::ScriptedReply reply =
        m_kExplore.SellOrFuel(Post(c.api, m_kPlayer.sessId, c.body), std::string(c.api) == "lobby/createFuels");
    EXPECT_EQ(FailType(reply), c.failType) << c.what;
    EXPECT_EQ(State().gold, c.gold) << c.what;
    EXPECT_EQ(State().fuel, c.fuel) << c.what;
  }
  // One of three 101 is left. Item 104 was used up and its entry is gone, not kept with a count of
  // 0.
  EXPECT_EQ(Citizen(m_iCitizen).items, (std::map<int, int>{{101, 1}, {105, 2}}));
  // The first survivor is let go; the report brings the rest of the loot inside.
  std::int64_t joon = 0;
  // The sandbox gave the survivor its serial, so it has to be found by name and rescuer.
  for (const standin::SandboxCitizenState& c : State().citizens) {
    if (c.ownerSrl == m_iCitizen && c.name == "Joon") joon = c.srl;
  }
  // 0 stands for not found; going on with it would send a removal for a serial that means nobody.
  ASSERT_NE(joon, 0);
  EXPECT_EQ(FailType(m_kLobby.RemoveCharacter(
                Post("character/remove", m_kPlayer.sessId, R"({"srls":[)" + std::to_string(joon) + R"(],"type":4})"))),
            -1);
  EXPECT_EQ(SurvivorsOf(m_iCitizen), std::vector<std::string>{"Sora"});
  EXPECT_EQ(FailType(m_kExplore.ReportExplore(Post("character/reportExplore", m_kPlayer.sessId,
                                                   R"({"srl":)" + std::to_string(m_iCitizen) + "}"))),
            -1);
  // The citizen's remaining 101 joins the 6 in stock, making 7, and its two 105 are new. Item 102
  // went from 4 to 3 through the sale above, and 301 was not touched.
  EXPECT_EQ(State().inventory, (std::map<int, int>{{101, 7}, {102, 3}, {105, 2}, {301, 1}}));
  EXPECT_TRUE(Citizen(m_iCitizen).items.empty());
  EXPECT_TRUE(SurvivorsOf(m_iCitizen).empty()) << "Sora joined the waiting citizens";
  EXPECT_FALSE(State().FindCitizen(joon));
  // Serial 5 is not one of the player's citizens.
  EXPECT_EQ(FailType(m_kExplore.ReportExplore(Post("character/reportExplore", m_kPlayer.sessId, R"({"srl":5})"))), 98);
}

}  // namespace

namespace {

TEST_F(SandboxExploreExitTest, AChallengeRunCountsTheMapsTimeThresholdsAndKeepsTheBestRecord) {
  // Map 1's thresholds are 150, 210 and 300 seconds; each report follows a challenge run of
  // the citizen on map 1. A slower run than the best changes nothing and is answered with
  // the record.
  const struct {
    long long seconds;
    long long recordTime;
    long long recordStars;
  } runs[] = {{400, 400, 1}, {300, 300, 2}, {301, 300, 2}, {211, 211, 2}, {210, 210, 3}, {150, 150, 4}, {500, 150, 4}};
  for (std::size_t i = 0; i < std::size(runs); ++i) {
    SCOPED_TRACE(runs[i].seconds);
    m_kSandbox.Store().Edit(m_kPlayer.srl, [this](standin::SandboxPlayerState& p) {
      // Puts the citizen on the stage directly in the store, as the exit before it took it off.
      // The exit request names no map, so lastExploreMapId is what ties the report to map 1.
      p.FindCitizen(m_iCitizen)->isOnStage = true;
      p.FindCitizen(m_iCitizen)->lastExploreMapId = 1;
    });
    // The hp differs run to run, so no report is taken for a repeat of the one before.
    const PlainMap envelope = Envelope(m_kExplore.ExploreExit(
        Post("explore/exit", m_kPlayer.sessId,
             Exit(R"(,"hp":)" + std::to_string(50 + i) + R"(,"rp":20,"exp":0,"isWatchableAd":false,"challengeTime":)" +
                  std::to_string(runs[i].seconds)))));
    const PlainMap& challenge = *envelope.Find("ret")->GetMap()->Find("challenge")->GetMap();
    EXPECT_EQ(*challenge.Find("time")->GetInteger(), runs[i].recordTime);
    EXPECT_EQ(*challenge.Find("star")->GetInteger(), runs[i].recordStars);
    // Kept as a named copy because `map` refers into it; a reference taken from a temporary
    // State() would dangle on the next line.
    standin::SandboxPlayerState state = State();
    const standin::SandboxMapState& map = *state.FindMap(1);
    // The store must agree with the reply, so that a slower run cannot be answered with the record
    // and yet overwrite it.
    EXPECT_EQ(map.challengeTime, runs[i].recordTime);
    EXPECT_EQ(map.star, runs[i].recordStars);
  }
}

}  // namespace
