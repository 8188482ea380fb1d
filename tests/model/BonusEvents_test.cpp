// Timed bonus events: the login list, the multipliers, the periodic check on game time and
// the surviving object that runs it.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "json/Json.h"
#include "model/BonusEventManager.h"
#include "platform/Clock.h"

namespace {

using Item = BonusEventManager::EventItem;

// Fixture around the singleton event manager. Time comes from two sources that tests move
// separately: the manual clock gives the server time an event's end is compared with, and engine
// ticks give the game time that paces the periodic check.
class BonusEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also reset before the test, so that state left in the singletons by earlier code cannot leak
    // in. The clock is installed afterwards and counts in milliseconds.
    Reset();
    m_pClock = &platform::InstallManualClock(1000'000);  // server time 1000 s
  }
  void TearDown() override {
    Reset();
    platform::Clock::Reset();
  }
  // Clears the gate as well, because a test may have put its own lambda there. With the server
  // stamp at 0, the manager's time equals the clock's seconds.
  static void Reset() {
    BonusEventManager::Destroy();
    engine::Engine::Reset();
    TutorialGate::Reset();
    SubUtill::m_iServerTimeStamp = 0;
  }
  // Asked for again at each use instead of being kept, because Destroy in the middle of a test
  // would leave a kept reference stale.
  static BonusEventManager& Events() { return BonusEventManager::Instance(); }

  // Not owned. Points at the clock installed in SetUp and is used until TearDown resets it.
  platform::ManualClock* m_pClock = nullptr;
};

TEST_F(BonusEventsTest, ParseEventAppendsInOrderReadingEachMemberThroughItsText) {
  // An entry already in the list shows that parsing appends: the parsed ones start at index 1.
  Events().list_EventItem.push_back({9, BonusEventType::FUEL_RARE, 2.0f, 0, 0});
  // Numbers and numeric strings are mixed on purpose, and both must read the same. The start value
  // does not fit in 32 bits.
  const auto list = TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(
      R"([{"srl":"4","eventType":2,"eventStart":1700000000000,"eventEnd":"4102444800","value":"1.5"},
          {"srl":5,"eventType":3,"eventStart":0,"eventEnd":1,"value":2}])"));
  Events().ParseEvent(*list);
  ASSERT_EQ(Events().list_EventItem.size(), 3u);
  const Item& first = Events().list_EventItem[1];
  EXPECT_EQ(first.srl, 4);
  EXPECT_EQ(first.eventType, BonusEventType::EXPLORE_GOLD);
  EXPECT_EQ(first.startTime, 1700000000000);
  EXPECT_EQ(first.endTime, 4102444800);
  EXPECT_EQ(first.value, 1.5f);
  EXPECT_EQ(Events().list_EventItem[2].eventType, BonusEventType::PRODUCTION_COIN);

  // The first object is complete and the second lacks its start, end and value. The size staying
  // at 3 shows that the good one is not kept either.
  const auto bad = TolvyJson::RequireArray(TolvyJson::JsonTextParser::Parse(
      R"([{"srl":6,"eventType":1,"eventStart":0,"eventEnd":1,"value":1},{"srl":7,"eventType":1}])"));
  EXPECT_THROW(Events().ParseEvent(*bad), TolvyJson::JsonError);
  EXPECT_EQ(Events().list_EventItem.size(), 3u);
}

TEST_F(BonusEventsTest, MultiplierIsTheSinglePrecisionCeilingOfTheFirstEvent) {
  struct Case {
    float value;
    int origin;
    int result;
  };
  // 1.5 x 7 = 10.5 gives 11, and 0.5 x -3 = -1.5 rounds up to -1. The float nearest 1.2 lies
  // slightly above it, so times 100 the product lands just over 120 and gives 121. Products beyond
  // the int range stop at its limits.
  const Case cases[] = {{1.5f, 7, 11}, {1.2f, 100, 121}, {2.0f, 0, 0}, {1.0f, 45, 45}, {0.5f, -3, -1},
                        {1.0e10f, 1000, 2147483647}, {-1.0e10f, 1000, -2147483647 - 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " x " + std::to_string(c.origin));
    // A new manager for each case, so the list holds just the two entries below and the 3.0 of the
    // second must be ignored.
    BonusEventManager::Destroy();
    Events().list_EventItem.push_back({1, BonusEventType::EXPLORE_GOLD, c.value, 0, 0});
    Events().list_EventItem.push_back({2, BonusEventType::EXPLORE_GOLD, 3.0f, 0, 0});
    EXPECT_EQ(Events().CalcEventApplyValue(BonusEventType::EXPLORE_GOLD, c.origin), c.result);
    EXPECT_EQ(Events().CalcEventApplyValue(BonusEventType::EXPLORE_EXP, c.origin), c.origin);
  }
}

TEST_F(BonusEventsTest, TutorialHidesTheEventButNotTheMultiplier) {
  Events().list_EventItem.push_back({1, BonusEventType::PRODUCTION_COIN, 2.0f, 0, 0});
  TutorialGate::Get().isEnable = [] { return true; };
  EXPECT_FALSE(Events().FindEventItem(BonusEventType::PRODUCTION_COIN).has_value());
  EXPECT_EQ(Events().CalcEventApplyValue(BonusEventType::PRODUCTION_COIN, 10), 20);
}

TEST_F(BonusEventsTest, FuelMultiplierByGrade) {
  Events().list_EventItem.push_back({1, BonusEventType::FUEL_NORMAL, 2.0f, 0, 0});
  Events().list_EventItem.push_back({2, BonusEventType::FUEL_RARE, 3.0f, 0, 0});
  Events().list_EventItem.push_back({3, BonusEventType::FUEL_UNIQUE, 4.0f, 0, 0});
  // Grades 1, 2 and 3 pick the normal, rare and unique event. Other grades, here 7 and 0, fall
  // back to the normal one: 2 x 10 = 20.
  const int expected[][2] = {{1, 20}, {2, 30}, {3, 40}, {7, 20}, {0, 20}};
  for (const auto& [grade, value] : expected) {
    EXPECT_EQ(Events().CalcEventApplyValue_Grade(grade, 10), value) << "grade " << grade;
  }
}

TEST_F(BonusEventsTest, CheckKeepsAnEventThroughItsLastSecondAndDropsEndedOnes) {
  // At time 1000 an end of 1000 stays, while 999 and 998 go. The two ended entries are neighbours,
  // so a removal that skipped the next element would be noticed.
  Events().list_EventItem = {{1, BonusEventType::EXPLORE_GOLD, 2.0f, 5000, 1000},
                             {2, BonusEventType::EXPLORE_EXP, 2.0f, 0, 999},
                             {3, BonusEventType::EXPLORE_EXP, 2.0f, 0, 998},
                             {4, BonusEventType::FUEL_RARE, 2.0f, 0, 2000}};
  Events().UpdateEventCheck();
  EXPECT_EQ(Events().currentTime, 1000);
  ASSERT_EQ(Events().list_EventItem.size(), 2u);
  // Listed before its start: applies at once.
  EXPECT_EQ(Events().CalcEventApplyValue(BonusEventType::EXPLORE_GOLD, 5), 10);
  // The time is now 1001, one past the end of event 1.
  m_pClock->Advance(1000);
  Events().UpdateEventCheck();
  ASSERT_EQ(Events().list_EventItem.size(), 1u);
  EXPECT_EQ(Events().list_EventItem[0].srl, 4);
}

TEST_F(BonusEventsTest, InitEmptiesTheListAndChecksAtOnceThenEverySecondOfGameTime) {
  Events().list_EventItem.push_back({1, BonusEventType::EXPLORE_GOLD, 2.0f, 0, 5});
  Events().Init();
  EXPECT_TRUE(Events().list_EventItem.empty());
  EXPECT_EQ(Events().currentTime, 1000);
  engine::GameObject* holder = engine::GameObject::Find("MultipleBonusEventManager");
  ASSERT_NE(holder, nullptr);

  Events().list_EventItem.push_back({2, BonusEventType::EXPLORE_GOLD, 2.0f, 0, 1001});
  m_pClock->Advance(2000);  // server time 1002: the event has ended
  // 63 frames make 63/64 s of game time, so no check has run although the clock has already
  // jumped. The 64th completes the second; 1/64 is exact in binary, so the sum reaches 1 without
  // rounding error.
  for (int frame = 0; frame < 63; ++frame) engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_EQ(Events().list_EventItem.size(), 1u);
  engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_TRUE(Events().list_EventItem.empty());
  EXPECT_EQ(Events().currentTime, 1002);

  // Paused game time runs no check.
  Events().list_EventItem.push_back({3, BonusEventType::EXPLORE_GOLD, 2.0f, 0, 1001});
  // 128 frames would be two seconds at normal scale, enough for two checks to drop the ended
  // event.
  engine::Time::SetTimeScale(0.0f);
  for (int frame = 0; frame < 128; ++frame) engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_EQ(Events().list_EventItem.size(), 1u);
  engine::Time::SetTimeScale(1.0f);

  // A second Init reuses the one object and starts again at once.
  Events().Init();
  EXPECT_EQ(engine::GameObject::Find("MultipleBonusEventManager"), holder);
}

TEST_F(BonusEventsTest, CheckObjectSurvivesASceneChange) {
  engine::SceneManager::RegisterScene("Next", [] {});
  Events().Init();
  engine::SceneManager::LoadScene("Next");
  // One frame after the load lets the scene change take place before the look-up.
  engine::Engine::Tick(1.0f / 64.0f);
  EXPECT_NE(engine::GameObject::Find("MultipleBonusEventManager"), nullptr);
}

}  // namespace
