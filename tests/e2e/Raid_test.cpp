// Raids from end to end: the real client against the stand-in's sandbox over loopback. The
// raid script raids the sandbox's own opponent; two guests raid and replay: B raids A's
// shelter, A finds the report in the mailbox and replays it to the same end.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/StorageManager.h"
#include "e2e/SandboxRoadFixture.h"
#include "game/App.h"
#include "json/JsonText.h"
#include "lobby/LobbyScene_Controller.h"
#include "standin-server/SandboxState.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"
#include "support/TestPaths.h"

namespace {

using e2etest::kContent;
using testsupport::ReadFile;

/// The "pvp-battle ..." line of a trace, less its seed; "" when there is none.
std::string BattleLine(const std::string& trace) {
  std::smatch match;
  const std::regex line("pvp-battle seed [0-9-]+ (attacker-win [01] steps [0-9]+ hits [0-9]+ digest [0-9]+)");
  return std::regex_search(trace, match, line) ? match[1].str() : std::string();
}

/// The lines of `trace` that start with `prefix`, in order.
std::vector<std::string> SdkLines(const std::string& trace, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

std::vector<std::string> Labels(const std::string& trace, const std::string& path) {
  std::vector<std::string> out;
  const std::string key = "label " + path + " \"";
  for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1)) {
    const std::size_t start = at + key.size();
    out.push_back(trace.substr(start, trace.find('"', start) - start));
  }
  return out;
}

/// The names written from rows 0 and 1 of a ranking grid, sorted.
std::vector<std::string> SortedNames(const std::string& trace, const std::string& grid) {
  std::vector<std::string> names;
  for (const char* row : {"/Row0/Name", "/Row1/Name"}) {
    for (const std::string& name : Labels(trace, grid + row)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

class RaidRoadTest : public e2etest::SandboxRoadFixture {
 protected:
  /// The squad size of every "pvp/battleStart" posted.
  std::vector<std::size_t> Squads() const {
    std::vector<std::size_t> sizes;
    for (const auto& post : m_kSandbox.Posts()) {
      if (post.api != "pvp/battleStart") continue;
      const auto body = TolvyJson::ReadPlainJson(post.json);
      const TolvyJson::PlainValue* srls = body && body->IsMap() ? body->GetMap()->Find("characterSrls") : nullptr;
      sizes.push_back(srls != nullptr && srls->IsList() ? srls->GetList()->Size() : 0u);
    }
    return sizes;
  }
  int Count(const std::string& api) const {
    const auto posts = m_kSandbox.Posts();
    return static_cast<int>(std::count_if(posts.begin(), posts.end(), [&api](const auto& p) { return p.api == api; }));
  }
};

TEST_F(RaidRoadTest, TheRaidScriptRaidsTheSandboxOpponentAndComesHome) {
  const e2etest::ScriptRun run = Run(ReadFile(kContent / "scripts" / "raid.txt"));
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/PvPTargetPanel/Title \"Sandbox Raider")) << run.trace;
  EXPECT_FALSE(BattleLine(run.trace).empty()) << run.trace;
  EXPECT_EQ(Count("pvp/battleEnd"), 1);
  // Before the search: the fourth reward tier, and the ranking list of the one player, with
  // no battle points yet.
  EXPECT_TRUE(run.Has("label UI Root/PvPPanel/RewardListPanel/Scroll View/Grid/Tier3/Grid/RewardContent/Label \"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/TotalRankPanel/Scroll View/Grid/Row0/Name \"Rin\"")) << run.trace;
  EXPECT_TRUE(run.Has("label UI Root/TotalRankPanel/MyRankInfo/Value \"0\"")) << run.trace;
  // Two citizens inside at 20 gold each.
  const auto gold = Labels(run.trace, "UI Root/BasicPanel/Goods/Gold");
  ASSERT_EQ(gold.size(), 3u) << run.trace;
  EXPECT_EQ(gold[0], "1000");
  EXPECT_EQ(gold[1], "960");
  ASSERT_EQ(m_kSandbox.Players().size(), 1u);
  EXPECT_EQ(gold[2], std::to_string(m_kSandbox.Players()[0].gold));
}

TEST_F(RaidRoadTest, BRaidsAAndAReplaysTheReportFromTheMailboxToTheSameEnd) {
  const std::int64_t a = RegisterGuest();
  ASSERT_NE(a, 0);

  // Guest B on a data folder of its own, under another name. A new shelter holds two
  // citizens inside: B takes in a third before the raid, so that the squad is three, and has
  // won 50 raids before, so that the end of this one reports that achievement.
  AddConfig("data_dir = " + (m_pathRoot / "data-b").string() + "\n" + "games_service_signed_in = 1\n");
  std::string login = ReadFile(kContent / "scripts" / "login.txt");
  login.replace(login.find("\"Rin\""), 5, "\"Kai\"");
  ASSERT_EQ(Run(login).code, App::kExitOk);
  std::int64_t bSrl = 0;
  for (const auto& p : m_kSandbox.Players()) bSrl = p.srl != a ? p.srl : bSrl;
  ASSERT_TRUE(m_kSandbox.Store().Edit(bSrl, [](standin::SandboxPlayerState& p) {
    standin::SandboxCitizenState third = p.citizens[1];
    third.srl = p.nextCitizenSrl++;
    third.name = "Yuna Mori";
    third.itemBotId = 0;
    p.citizens.push_back(third);
    p.pvpWinCnt = 50;
  }));
  std::string raid = ReadFile(kContent / "scripts" / "raid.txt");
  raid = "wait tappable \"UI Root/LoginPanel/Main/BackGround\" 60\ntap \"UI Root/LoginPanel/Main/BackGround\"\n" +
         raid.substr(raid.find("wait scene LobbyScene"));
  const std::string secondRow = "tap \"UI Root/CitizenListPanel/List/Grid/Row1\"\n";
  raid.replace(raid.find(secondRow), secondRow.size(), secondRow + "tap \"UI Root/CitizenListPanel/List/Grid/Row2\"\n");
  const e2etest::ScriptRun b = Run(raid);
  ASSERT_EQ(b.code, App::kExitOk) << b.trace;
  EXPECT_TRUE(b.Has("label UI Root/PvPTargetPanel/Title \"Rin")) << b.trace;
  EXPECT_TRUE(b.Has("label UI Root/PvPInfo/DefenderName \"Rin\"")) << b.trace;
  const auto gold = Labels(b.trace, "UI Root/BasicPanel/Goods/Gold");
  ASSERT_EQ(gold.size(), 3u) << b.trace;
  EXPECT_EQ(std::stoi(gold[1]), std::stoi(gold[0]) - 3 * 20) << "the search price of three citizens left B's gold";
  EXPECT_EQ(Count("pvp/battleEnd"), 1);
  EXPECT_EQ(Squads(), (std::vector<std::size_t>{3u}));
  // The lobby came up three times after the login; the live-ops notice showed at the first.
  EXPECT_EQ(SdkLines(b.full, "sdk attribution showPopup Notice"), (std::vector<std::string>{"sdk attribution showPopup Notice"}));
  const std::string live = BattleLine(b.trace);
  ASSERT_FALSE(live.empty()) << b.trace;
  // The end of the battle reports the raid's outcome, and a won raid its achievement.
  const bool isAttackerWin = live.find("attacker-win 1") != std::string::npos;
  const std::string pvpAttack = std::string("sdk attribution retention PvPAttack \"") + (isAttackerWin ? "True" : "False") + "\"";
  EXPECT_EQ(SdkLines(b.full, "sdk attribution retention PvPAttack"), (std::vector<std::string>{pvpAttack})) << b.full;
  EXPECT_EQ(SdkLines(b.full, "sdk games achievement achievement_5"),
            isAttackerWin ? std::vector<std::string>{"sdk games achievement achievement_5 100"} : std::vector<std::string>{})
      << b.full;
  EXPECT_EQ(SdkLines(b.full, "sdk games achievement achievement_6"),
            (std::vector<std::string>{"sdk games achievement achievement_6 100"}))
      << b.full;

  // A comes back: the mailbox lists the report; its replay plays in the defender view. The
  // sandbox marks an identical body within a second as a double send, whoever sent it: the
  // second player's ranking request waits that second out.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  AddConfig("data_dir = " + (m_pathRoot / "data").string() + "\n");
  const std::string replay = R"(
wait tappable "UI Root/LoginPanel/Main/BackGround" 60
tap "UI Root/LoginPanel/Main/BackGround"
wait scene LobbyScene
wait 2
tap "UI Root/BasicPanel/StorageBtn"
wait shown "UI Root/StorageListPanel" 10
label "UI Root/StorageListPanel/Scroll View/Table/Row0/Title"
label "UI Root/StorageListPanel/Scroll View/Table/Row0/Message"
label "UI Root/StorageListPanel/Scroll View/Table/Row0/OkBtn/Label"
tap "UI Root/StorageListPanel/Scroll View/Table/Row0/OkBtn"
wait shown "UI Root/PvPInfo" 20
label "UI Root/PvPInfo/AttackerName"
wait shown "UI Root/BasicPanel/BattleResult" 180
wait 5
wait tappable "UI Root/BasicPanel/BelowMenus/MenuGrid/PvPBtn" 20
tap "UI Root/BasicPanel/BelowMenus/MenuGrid/PvPBtn"
wait shown "UI Root/PvPPanel" 10
label "UI Root/PvPPanel/Top5RankGrid/Row0/Name"
label "UI Root/PvPPanel/Top5RankGrid/Row1/Name"
tap "UI Root/PvPPanel/TotalRankBtn"
wait shown "UI Root/TotalRankPanel" 10
label "UI Root/TotalRankPanel/Scroll View/Grid/Row0/Name"
label "UI Root/TotalRankPanel/Scroll View/Grid/Row1/Name"
)";
  struct Held {
    std::int64_t gold = 0;
    std::vector<std::pair<int, int>> hpRp;
    std::vector<std::pair<int, int>> stock;
  } held;
  const e2etest::ScriptRun replayRun = Run(replay, [&held] {
    const PlayerManager& player = PlayerManager::GetInst();
    held.gold = player.GetGold();
    for (const auto& own : *player.m_lCharacterList) held.hpRp.emplace_back(own->m_iHp, own->m_iRp);
    for (const auto& item : InventoryManager::GetInst().m_lItemInventory) held.stock.emplace_back(item.m_iId, item.m_iCount);
  });
  ASSERT_EQ(replayRun.code, App::kExitOk) << replayRun.trace;
  EXPECT_FALSE(replayRun.Has("error ")) << replayRun.trace;
  EXPECT_TRUE(replayRun.Has("label UI Root/StorageListPanel/Scroll View/Table/Row0/Message \"Kai")) << replayRun.trace;
  EXPECT_TRUE(replayRun.Has("label UI Root/PvPInfo/AttackerName \"Kai\"")) << replayRun.trace;
  // The replay ends as the raid did, hit for hit, and nothing is sent for it.
  EXPECT_EQ(BattleLine(replayRun.trace), live) << replayRun.trace;
  EXPECT_EQ(Count("pvp/battleEnd"), 1);
  // The replay reports the same outcome; the defender earns no raid achievement.
  EXPECT_EQ(SdkLines(replayRun.full, "sdk attribution retention PvPAttack"), (std::vector<std::string>{pvpAttack}));
  EXPECT_TRUE(SdkLines(replayRun.full, "sdk games achievement achievement_5").empty()) << replayRun.full;
  EXPECT_TRUE(SdkLines(replayRun.full, "sdk games achievement achievement_6").empty()) << replayRun.full;
  // The ranking lists both players, and so does the ranking list of the best battle points.
  EXPECT_EQ(SortedNames(replayRun.trace, "UI Root/PvPPanel/Top5RankGrid"), (std::vector<std::string>{"Kai", "Rin"}));
  EXPECT_EQ(SortedNames(replayRun.trace, "UI Root/TotalRankPanel/Scroll View/Grid"),
            (std::vector<std::string>{"Kai", "Rin"}));
  // A's citizens, gold and stock are what the sandbox holds, untouched by the replay.
  const auto state = State(a);
  ASSERT_TRUE(state.has_value());
  EXPECT_EQ(held.gold, state->gold);
  std::vector<std::pair<int, int>> hpRp;
  for (const auto& c : state->citizens) {
    if (c.isInside) hpRp.emplace_back(c.hp, c.rp);
  }
  EXPECT_EQ(held.hpRp, hpRp);
  std::vector<std::pair<int, int>> stock(state->inventory.begin(), state->inventory.end());
  std::sort(held.stock.begin(), held.stock.end());
  EXPECT_EQ(held.stock, stock);
}

}  // namespace

namespace {

TEST_F(RaidRoadTest, TheMailboxDeletesReportsInOneRemovalCollectsAndTurnsABadReportAway) {
  const std::int64_t a = RegisterGuest();
  ASSERT_NE(a, 0);
  const auto report = [](int seed, bool isWin) {
    standin::SandboxMailState post;
    post.type = 3;
    post.sendUserSrl = 77;
    post.sendUserName = "Kai";
    post.report = R"({"randomSeed":)" + std::to_string(seed) + R"(,"isWin":)" + (isWin ? "true" : "false") +
                  R"(,"striker":[],"strikerName":"Kai","enemy":{"characters":[],"shelterFloors":[],"gateHp":0}})";
    return post;
  };
  ASSERT_TRUE(m_kSandbox.Store().Edit(a, [&](standin::SandboxPlayerState& p) {
    p.posts.push_back(report(100001, true));
    p.posts.push_back(report(100002, false));
    standin::SandboxMailState bad = report(0, true);
    bad.report = R"({"isWin":true,"striker":[],"strikerName":"Kai"})";  // no seed, no enemy
    p.posts.push_back(bad);
    standin::SandboxMailState gift;
    gift.type = 1;
    gift.memo = "gift";
    gift.rewardType = 1;
    gift.ref = 100;
    p.posts.push_back(gift);
    for (std::size_t i = 0; i < p.posts.size(); ++i) p.posts[i].srl = static_cast<std::int64_t>(i + 1);
    p.nextPostSrl = 5;
  }));
  const std::int64_t goldBefore = State(a)->gold;
  const std::string script = R"(
wait tappable "UI Root/LoginPanel/Main/BackGround" 60
tap "UI Root/LoginPanel/Main/BackGround"
wait scene LobbyScene
wait 2
tap "UI Root/BasicPanel/StorageBtn"
wait shown "UI Root/StorageListPanel" 10
label "UI Root/StorageListPanel/Scroll View/Table/Row3/OkBtn/Label"
tap "UI Root/StorageListPanel/Scroll View/Table/Row2/OkBtn"
wait tappable "UI Root/FeedbackPanel/OkBack/OkBtn"
tap "UI Root/FeedbackPanel/OkBack/OkBtn"
tap "UI Root/StorageListPanel/Scroll View/Table/Row0/DeleteBtn"
wait 1
tap "UI Root/StorageListPanel/Scroll View/Table/Row0/DeleteBtn"
wait 1
label "UI Root/StorageListPanel/Scroll View/Table/Row0/Message"
tap "UI Root/StorageListPanel/CloseBtn"
wait idle
wait 1
tap "UI Root/BasicPanel/StorageBtn"
wait shown "UI Root/StorageListPanel" 10
wait 1
tap "UI Root/StorageListPanel/Scroll View/Table/Row1/OkBtn"
wait idle
wait 2
)";
  bool isStillLobby = false;
  const e2etest::ScriptRun run = Run(script, [&isStillLobby] { isStillLobby = LobbyScene_Controller::Find() != nullptr; });
  ASSERT_EQ(run.code, App::kExitOk) << run.trace;
  EXPECT_FALSE(run.Has("error ")) << run.trace;
  EXPECT_TRUE(isStillLobby);
  // The bad report was told and replayed nothing; the two deletions went out once, together.
  EXPECT_TRUE(run.Has("襲撃記録を再生できません。")) << run.trace;
  EXPECT_FALSE(run.Has("pvp-battle")) << run.trace;
  const auto posts = m_kSandbox.Posts();
  std::vector<std::string> removals;
  for (const auto& post : posts) {
    if (post.api == "post/removes") removals.push_back(post.json);
  }
  EXPECT_EQ(removals, (std::vector<std::string>{R"({"srls":[1,2]})"}));
  EXPECT_EQ(Count("post/reward"), 1);
  const auto state = State(a);
  ASSERT_TRUE(state.has_value());
  ASSERT_EQ(state->posts.size(), 1u);
  EXPECT_EQ(state->posts[0].srl, 3);
  EXPECT_EQ(state->gold, goldBefore + 100);
}

}  // namespace
