// The sandbox's items and market: what each answer checks before it changes anything, and
// what it writes into the one player state and its reply.

#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "standin-server/Sandbox.h"
#include "standin-server/SandboxItems.h"
#include "standin-server/SandboxState.h"
#include "standin/SandboxRequests.h"

namespace {

using standintest::Post;

// Posts inventory upgrades and equipment changes to a sandbox holding one player. The tests shape
// that player through Edit, compare the whole reply text and read the result back through Player.
// Requests within a test build on one another, because rubies, worn items and inventory carry
// over, so their order matters.
class SandboxItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pClock = &platform::InstallManualClock(1'700'000'000'000);
    m_iPlayer = standintest::AddRin(m_kSandbox);
  }
  void TearDown() override { platform::Clock::Reset(); }
  // Returns a copy, so call it again after each request. The dereference relies on SetUp having
  // added the player.
  standin::SandboxPlayerState Player() const { return *m_kSandbox.Store().Find(m_iPlayer); }
  void Edit(const std::function<void(standin::SandboxPlayerState&)>& edit) { m_kSandbox.Store().Edit(m_iPlayer, edit); }

  platform::ManualClock* m_pClock = nullptr;
  standin::Sandbox m_kSandbox;
  // Built from m_kSandbox, so it must stay declared after it: members are initialized in
  // declaration order.
  standin::SandboxItems m_kItems{m_kSandbox};
  std::int64_t m_iPlayer = 0;
};

TEST_F(SandboxItemsTest, TheInventoryGrowsForItsRubiesUpToTheLastLevel) {
  Edit([](standin::SandboxPlayerState& p) {
    p.ruby = 40;
    p.payRuby = 10;
  });
  EXPECT_EQ(m_kItems.UpgradeInventory(Post("lobby/upgradeInventory", "{}")).envelope,
            R"({"ret":{},"global":{"onUser":{"ruby":0,"pay_ruby":0,"inventoryLevel":2}}})");
  EXPECT_EQ(m_kItems.UpgradeInventory(Post("lobby/upgradeInventory", R"({"again":1})")).envelope, R"({"err":{"type":2}})");
  Edit([](standin::SandboxPlayerState& p) { p.inventoryLevel = 5; });
  // The wallet is still empty here, so type 1 instead of 2 shows that the level limit is checked
  // before the price.
  EXPECT_EQ(m_kItems.UpgradeInventory(Post("lobby/upgradeInventory", R"({"again":2})")).envelope, R"({"err":{"type":1}})");
  EXPECT_EQ(Player().inventoryLevel, 5);
}

TEST_F(SandboxItemsTest, EquippingReturnsTheReplacedItemAndTakingOffCostsItsRubies) {
  const std::int64_t alex = m_iPlayer * 10 + 1;  // wears overalls (201)
  Edit([](standin::SandboxPlayerState& p) {
    p.inventory = {{202, 1}, {301, 1}};
    p.ruby = 4;
  });
  const std::string srl = std::to_string(alex);
  struct Case {
    const char* body;
    const char* envelope;
  };
  const Case refusals[] = {
      {R"({"itemType":3,"itemId":302,"isUnequip":false})", R"({"err":{"type":1}})"},  // not held
      {R"({"itemType":2,"itemId":301,"isUnequip":false})", R"({"err":{"type":1}})"},  // not a suit
      {R"({"itemType":3,"itemId":0,"isUnequip":true})", R"({"err":{"type":1}})"},     // no mask worn
      {R"({"itemType":2,"itemId":0,"isUnequip":true})", R"({"err":{"type":2}})"},     // 5 rubies to take off
      {R"({"itemType":2,"itemId":202})", R"({"err":{"type":98}})"},
  };
  for (const Case& c : refusals) {
    // Skips the case's opening brace to put srl in front: {"itemType":3,... becomes
    // {"srl":10011,"itemType":3,... for player 1001.
    const std::string body = std::string(R"({"srl":)") + srl + "," + (c.body + 1);
    EXPECT_EQ(m_kItems.EquipItem(Post("character/equipItem", body)).envelope, c.envelope) << c.body;
  }
  // Swapping is free: the 4 rubies survive both this and the refusals above.
  EXPECT_EQ(m_kItems.EquipItem(Post("character/equipItem", R"({"srl":)" + srl + R"(,"itemType":2,"itemId":202,"isUnequip":false})")).envelope,
            R"({"ret":{"returnItemId":201,"updateCharacter":{"rp":50}},"global":{"onUser":{"ruby":4,"pay_ruby":0}}})");
  EXPECT_EQ(Player().FindCitizen(alex)->itemSuitId, 202);
  // The whole map is compared, so the last 202 must leave no entry with count 0 behind.
  EXPECT_EQ(Player().inventory, (std::map<int, int>{{201, 1}, {301, 1}}));
  Edit([](standin::SandboxPlayerState& p) { p.ruby = 20; });
  // Taking off 202 costs 15 rubies, 20 down to 5. The reply names no returned item, yet 202 goes
  // back into the inventory.
  EXPECT_EQ(m_kItems.EquipItem(Post("character/equipItem", R"({"srl":)" + srl + R"(,"itemType":2,"itemId":0,"isUnequip":true})")).envelope,
            R"({"ret":{"updateCharacter":{"rp":50}},"global":{"onUser":{"ruby":5,"pay_ruby":0}}})");
  EXPECT_EQ(Player().FindCitizen(alex)->itemSuitId, 0);
  EXPECT_EQ(Player().inventory, (std::map<int, int>{{201, 1}, {202, 1}, {301, 1}}));
}

}  // namespace
