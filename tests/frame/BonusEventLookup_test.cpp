// Badge registration and event lookup of the bonus events, as the badges use them.

#include <gtest/gtest.h>

#include "frame/TutorialGate.h"
#include "model/BonusEventManager.h"

namespace {

// The manager and the tutorial gate are singletons that outlive a test, so both are reset before
// and after. Otherwise the gate callback set in one test would hide the events from the next.
class BonusEventLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BonusEventManager::Destroy();
    TutorialGate::Reset();
  }
  void TearDown() override {
    BonusEventManager::Destroy();
    TutorialGate::Reset();
  }
};

TEST_F(BonusEventLookupTest, FirstEventOfTheTypeAndNoneWhileTutorialRuns) {
  BonusEventManager& m = BonusEventManager::Instance();
  m.list_EventItem.push_back({1, BonusEventType::EXPLORE_GOLD, 1.5f, 0, 100});
  m.list_EventItem.push_back({2, BonusEventType::EXPLORE_GOLD, 3.0f, 0, 100});
  ASSERT_TRUE(m.FindEventItem(BonusEventType::EXPLORE_GOLD).has_value());
  EXPECT_EQ(m.FindEventItem(BonusEventType::EXPLORE_GOLD)->srl, 1);
  EXPECT_FALSE(m.FindEventItem(BonusEventType::EXPLORE_EXP).has_value());
  // The events stay in the list; switching the gate's answer alone makes the same lookup come back
  // empty.
  TutorialGate::Get().isEnable = [] { return true; };
  EXPECT_FALSE(m.FindEventItem(BonusEventType::EXPLORE_GOLD).has_value());
}

TEST_F(BonusEventLookupTest, BadgeRegistersOnce) {
  BonusEventManager& m = BonusEventManager::Instance();
  // Only the identity of a badge matters for registration.
  auto* badge = reinterpret_cast<UI_EventObject*>(&m);
  // The pointer is really the manager's own address under another type, so adding and removing may
  // compare and store it but must not dereference it.
  m.AddEventObject(badge);
  m.AddEventObject(badge);
  EXPECT_EQ(m.list_EventObject.size(), 1u);
  m.RemoveEventObject(badge);
  EXPECT_TRUE(m.list_EventObject.empty());
  EXPECT_EQ(BonusEventTypeName(BonusEventType::EXPLORE_GOLD), "EXPLORE_GOLD");
}

}  // namespace
