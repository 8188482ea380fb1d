// The sandbox's care answers as tables: the names it refuses, the level-up at the last level
// and without gold, the RP refill, and an automatic expedition's clock from the start to the
// fast return.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxCare.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

class SandboxCareTest : public ::testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1'800'000'000;
  void SetUp() override {
    m_pClock = &platform::InstallManualClock(kNow * 1000);
    ASSERT_EQ(standintest::AddRin(m_kSandbox), 1001);
  }
  void TearDown() override { platform::Clock::Reset(); }
  standin::SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(1001); }
  void Edit(const std::function<void(standin::SandboxPlayerState&)>& edit) { m_kSandbox.Store().Edit(1001, edit); }
  platform::ManualClock* m_pClock = nullptr;
  standin::Sandbox m_kSandbox;
  standin::SandboxCare m_kCare{m_kSandbox};
};

TEST_F(SandboxCareTest, NamesThatAreEmptyTooLongOrTakenAreRefusedAndChangeNothing) {
  const struct {
    const char* name;
    const char* envelope;
  } cases[] = {{"", R"({"err":{"type":1}})"},
               {"Seventeen letters", R"({"err":{"type":2}})"},
               {"Mina Sato", R"({"err":{"type":3}})"},
               {"Alex Lee", R"({"ret":{}})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string body = std::string(R"({"srl":10011,"name":")") + c.name + "\"}";
    EXPECT_EQ(m_kCare.UpdateName(Post("character/updateName", body)).envelope, c.envelope);
  }
  EXPECT_EQ(Player().FindCitizen(10011)->name, "Alex Lee");
}

TEST_F(SandboxCareTest, LevelUpPaysItsGoldAndStopsAtTheLastLevelOrWithoutGold) {
  Edit([](standin::SandboxPlayerState& p) {
    p.gold = 1999;
    p.FindCitizen(10011)->exp = 10000;  // level 10, the last
    p.FindCitizen(10012)->exp = 8100;   // level 10 too
  });
  EXPECT_EQ(m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10011,"failCount":0})")).envelope,
            R"({"err":{"type":1}})");
  Edit([](standin::SandboxPlayerState& p) { p.FindCitizen(10012)->exp = 6400; });  // level 9: 1800 gold
  Edit([](standin::SandboxPlayerState& p) { p.gold = 1799; });
  EXPECT_EQ(m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10012,"failCount":0})")).envelope,
            R"({"err":{"type":2}})");
  EXPECT_EQ(Player().gold, 1799);
  Edit([](standin::SandboxPlayerState& p) { p.gold = 1800; });
  const std::string reply =
      m_kCare.GoldLevelUp(Post("character/lvUpByGold", R"({"characterSrl":10012,"failCount":0})")).envelope;
  const std::int64_t exp = Player().FindCitizen(10012)->exp;
  EXPECT_TRUE(exp == 6400 || exp == 8100) << exp;
  EXPECT_EQ(reply, R"({"ret":{"exp":)" + std::to_string(exp) + R"(},"global":{"onUser":{"gold":0}}})");
}

TEST_F(SandboxCareTest, AnAutomaticExpeditionRunsOnTheSandboxClockUntilTheFastReturn) {
  // Mina Sato (job 2, 120 HP, 50 RP) on the subway theme: 2 runs of 5 fuel and 300 gold.
  const std::string pair = R"({"characterSrl":10012,"themaId":2})";
  EXPECT_EQ(m_kCare.AutoExploreStart(Post("autoExplore/start", R"({"characterSrl":10011,"themaId":2,"type":1})")).envelope,
            R"({"err":{"type":1}})")
      << "job 1 is not accepted";
  ASSERT_EQ(m_kCare.AutoExploreStart(Post("autoExplore/start", R"({"characterSrl":10012,"themaId":2,"type":1})"))
                .envelope.find("\"err\""),
            std::string::npos);
  EXPECT_EQ(Player().fuel, 0);
  EXPECT_EQ(Player().gold, 400);
  // Each 600 s costs 100 of RP, then HP, and finds one item: the second event kills.
  m_pClock->Advance(1'200'000);
  m_kCare.AutoExploreCheck(Post("autoExplore/check", R"({"autoExploreDatas":[)" + pair + R"(],"type":3})"));
  ASSERT_EQ(Player().autoExplores.size(), 1u);
  EXPECT_EQ(Player().autoExplores[0].state, 3);
  EXPECT_EQ(Player().FindCitizen(10012)->hp, 0);
  EXPECT_EQ(Player().FindCitizen(10012)->items.at(101), 2);
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/return", pair)).envelope, R"({"err":{"type":1}})")
      << "the dead do not walk home";
  m_kCare.AutoExploreStep(Post("autoExplore/resurrection", pair));
  EXPECT_EQ(Player().FindCitizen(10012)->hp, 120);
  m_kCare.AutoExploreStep(Post("autoExplore/return", pair));
  EXPECT_EQ(Player().autoExplores[0].state, 2);
  EXPECT_EQ(Player().autoExplores[0].returnCompleteTs, kNow + 1200 + 600);
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/end", pair)).envelope, R"({"err":{"type":1}})")
      << "not home yet";
  // 600 s left: 2 x (600 / 600 + 1) rubies.
  EXPECT_EQ(m_kCare.AutoExploreStep(Post("autoExplore/fastReturn", pair)).envelope,
            R"({"ret":{},"global":{"onUser":{"ruby":6,"pay_ruby":0}}})");
  EXPECT_TRUE(Player().autoExplores.empty());
}

}  // namespace
