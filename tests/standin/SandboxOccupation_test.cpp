// The sandbox's occupation answers: the start's charges and refusals, the end's clear with
// its rewards or its penalties, the login reply's cleared targets, and the sandbox's targets
// against the sample table.

#include "standin-server/SandboxOccupation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "standin-server/SandboxState.h"
#include "standin/SandboxRequests.h"
#include "support/TestPaths.h"

namespace {

using standintest::Post;

class SandboxOccupationTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001); }
  standin::SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(1001); }
  void Edit(const std::function<void(standin::SandboxPlayerState&)>& edit) { m_kSandbox.Store().Edit(1001, edit); }
  std::string Start(int id) {
    return m_kOccupation.CaptureStart(Post("occupation/captureStart", "{\"id\":" + std::to_string(id) + "}")).envelope;
  }
  std::string End(const std::string& json) { return m_kOccupation.CaptureEnd(Post("occupation/captureEnd", json)).envelope; }

  standin::Sandbox m_kSandbox;
  standin::SandboxOccupation m_kOccupation{m_kSandbox};
};

TEST_F(SandboxOccupationTest, TheStartChargesFuelAndGoldPerCitizenOrRefusesWithoutChange) {
  struct Case {
    const char* name;
    int fuel;
    int gold;
    std::vector<int> cleared;
    int id;
    std::string reply;
  };
  const Case cases[] = {
      {"exactly enough", 3, 200, {}, 1, R"({"ret":{},"global":{"onUser":{"fuel":0,"gold":0}}})"},
      {"a fuel short", 2, 5000, {}, 1, R"({"err":{"type":1}})"},
      {"a gold short", 3, 199, {}, 1, R"({"err":{"type":2}})"},
      {"not the open target", 10, 5000, {}, 2, R"({"err":{"type":3}})"},
      {"the next after a clear", 10, 5000, {1}, 2, R"({"ret":{},"global":{"onUser":{"fuel":5,"gold":4700}}})"},
      {"an id the table lacks", 10, 5000, {}, 9, R"({"err":{"type":98}})"},
  };
  for (const Case& c : cases) {
    Edit([&](standin::SandboxPlayerState& p) {
      p.fuel = c.fuel;
      p.gold = c.gold;
      p.occupations = c.cleared;
      p.occupationBattleId = 0;
    });
    EXPECT_EQ(Start(c.id), c.reply) << c.name;
    const bool started = c.reply.find("err") == std::string::npos;
    EXPECT_EQ(Player().occupationBattleId, started ? c.id : 0) << c.name;
    if (!started) {
      EXPECT_EQ(Player().fuel, c.fuel) << c.name;
      EXPECT_EQ(Player().gold, c.gold) << c.name;
    }
  }
}

TEST_F(SandboxOccupationTest, AWinClearsTheTargetAndPaysItsRewardsOnce) {
  ASSERT_EQ(Start(1), R"({"ret":{},"global":{"onUser":{"fuel":7,"gold":800}}})");
  // The start sent again while its battle is under way is not paid twice.
  ASSERT_EQ(Start(1), R"({"ret":{},"global":{"onUser":{"fuel":7,"gold":800}}})");
  const std::string reply = End(R"({"isClear":true})");
  EXPECT_EQ(reply, R"({"ret":{"rewards":[{"type":1,"refId":0,"ref":1000},{"type":7,"refId":101,"ref":1}]},)"
                   R"("global":{"onUser":{"gold":1800,"ruby":10}}})");
  EXPECT_EQ(Player().occupations, (std::vector<int>{1}));
  const int materials = Player().inventory.count(101) ? Player().inventory.at(101) : 0;
  // The same end again (its reply lost) gets the same reply and pays nothing more.
  EXPECT_EQ(End(R"({"isClear":true})"), reply);
  EXPECT_EQ(Player().gold, 1800);
  EXPECT_EQ(Player().inventory.at(101), materials);
  // The login reply lists the cleared target.
  const std::string login = standin::Sandbox::LoginReplyJson(Player(), 1'800'000'000'000);
  EXPECT_NE(login.find(R"("occupations":[{"areaId":1}])"), std::string::npos) << login;
  // Without a battle under way another end is refused.
  EXPECT_EQ(End(R"({"isClear":false,"penaltySrls":[]})"), R"({"err":{"type":4}})");
  // The next target won at once after it is a battle of its own, paid in full.
  ASSERT_EQ(Start(2), R"({"ret":{},"global":{"onUser":{"fuel":2,"gold":1500}}})");
  EXPECT_NE(End(R"({"isClear":true})").find(R"("gold":3500)"), std::string::npos);
  EXPECT_EQ(Player().occupations, (std::vector<int>{1, 2}));
}

TEST_F(SandboxOccupationTest, ALossPenalisesOnlyTheNamedCitizens) {
  const standin::SandboxPlayerState before = Player();
  ASSERT_NE(Start(1).find("ret"), std::string::npos);
  EXPECT_EQ(End(R"({"isClear":false,"penaltySrls":[10012,10013,99]})"), R"({"ret":{}})");
  const standin::SandboxPlayerState p = Player();
  EXPECT_EQ(p.FindCitizen(10012)->hp, 1);
  EXPECT_EQ(p.FindCitizen(10012)->rp, 0);
  EXPECT_EQ(p.FindCitizen(10011)->hp, before.FindCitizen(10011)->hp) << "not named";
  EXPECT_EQ(p.FindCitizen(10013)->hp, before.FindCitizen(10013)->hp) << "a mutant stays as it is";
  EXPECT_EQ(p.FindCitizen(10013)->rp, before.FindCitizen(10013)->rp);
  EXPECT_TRUE(p.occupations.empty());
  // A malformed end changes nothing and keeps the battle.
  ASSERT_NE(Start(1).find("ret"), std::string::npos);
  for (const char* bad : {R"({"isClear":false})", R"({"isClear":false,"penaltySrls":["a"]})", R"({})"}) {
    EXPECT_EQ(End(bad), R"({"err":{"type":98}})") << bad;
  }
  EXPECT_EQ(Player().occupationBattleId, 1);
}

TEST_F(SandboxOccupationTest, TheTargetsAreThoseOfTheSampleTable) {
  std::istringstream table(testsupport::ReadFile(std::filesystem::path(SHELTER_CONTENT_DIR) / "tables" / "occupations.txt"));
  std::string line;
  std::getline(table, line);  // the column names
  int rows = 0;
  while (std::getline(table, line)) {
    if (line.empty() || line == "\r") continue;
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, ';');) cells.push_back(cell);
    ASSERT_GE(cells.size(), 12u) << line;
    const standin::SandboxOccupationTarget* target = standin::SandboxOccupation::SampleTarget(std::stoi(cells[0]));
    ASSERT_NE(target, nullptr) << line;
    EXPECT_EQ(target->gold, std::stoi(cells[1])) << line;
    EXPECT_EQ(target->fuel, std::stoi(cells[2])) << line;
    std::string rewards = "[";
    for (const standin::SandboxReward& r : target->rewards) {
      rewards += (rewards.size() > 1 ? ",[" : "[") + std::to_string(r.type) + "," + std::to_string(r.refId) + "," +
                 std::to_string(r.ref) + "]";
    }
    EXPECT_EQ(rewards + "]", cells[11]) << line;
    ++rows;
  }
  EXPECT_EQ(rows, 3);
}

}  // namespace
