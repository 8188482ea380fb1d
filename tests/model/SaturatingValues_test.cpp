// Server values at the 32-bit bounds: carried counts, abilities with their bonuses, HP and
// experience with their accruals, AP, DP, the cure step and the desire count stop at their
// bound instead of wrapping round (the test build runs under the sanitizers, which would
// report any overflow).

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CitizenFixture.h"
#include "model/Saturate.h"

namespace citizentest {
namespace {

// Drives getters and accruals with the two ends of the 32-bit range and expects a result pinned to
// one of them. SetUp fills the constants and item tables with these extremes, and a table of cases
// then reads one value per entry from a citizen whose own fields are just as extreme. The second
// test covers values that change through calls: a desire count, a sale of carried items and the
// saturate helpers. Constants and items have to be in place before a citizen equips them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

class SaturatingValuesTest : public CitizenFixture {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, so the base one has to be called by name.
    CitizenFixture::SetUp();
    // Constants are stored as text, hence to_string.
    SetConst("DEFAULT_MAX_HP", std::to_string(kMax));
    SetConst("DEFAULT_MAX_RP", std::to_string(kMax));
    SetConst("DEFAULT_MAX_ITEM", std::to_string(kMax));
    SetConst("AUTO_DEFAULT_MAX_ITEM", std::to_string(kMin));
    AddSuit(11, kMax, kMin, kMax, kMin, kMax);
    AddMask(21, kMax, kMin, kMax, kMin, kMax);
    AddBot(31, kMax, 1.0f);
    AddLevel(1, kMax, kMax, kMax);
  }
};

struct BoundCase {
  const char* name;
  // Returns 64 bits, wider than the 32-bit bounds it is compared with.
  std::function<std::int64_t(Character&)> value;
  std::int64_t expected;
};

TEST_F(SaturatingValuesTest, ValuesAtTheBoundsStopThere) {
  const std::vector<BoundCase> cases{
      {"con with two bonuses", [](Character& c) { return c.GetCon(); }, kMax},
      {"dex with two negative bonuses", [](Character& c) { return c.GetDex(); }, kMin},
      {"str", [](Character& c) { return c.GetStr(); }, kMax},
      {"luck", [](Character& c) { return c.GetLuck(); }, kMin},
      {"attack damage", [](Character& c) { return c.GetAttackDmg(); }, kMax},
      {"max HP", [](Character& c) { return Catalogue().GetMaxHp(c); }, kMax},
      {"current HP", [](Character& c) { return Catalogue().GetNowHp(c); }, kMax},
      {"max RP", [](Character& c) { return Catalogue().GetMaxRp(c); }, kMax},
      {"current experience", [](Character& c) { return Catalogue().GetNowExp(c); }, kMax},
      {"AP", [](Character& c) { return Catalogue().GetCharacterAp(c); }, kMax},
      {"current DP", [](Character& c) { return Catalogue().GetCharacterNowDp(c); }, kMax},
      {"max DP", [](Character& c) { return Catalogue().GetCharacterMaxDp(c); }, kMax},
      {"carry capacity", [](Character& c) { return Catalogue().GetItemMaxCount(c); }, kMax},
      {"automatic carry capacity", [](Character& c) { return Catalogue().GetAutoItemMaxCount(c); }, kMin},
      {"carried count", [](Character& c) {
         c.AddHaveItem(7, kMax);
         c.AddHaveItem(7, kMax);
         return c.m_lHaveItem.front().m_iCount;
       }, kMax},
      {"cure step past the last", [](Character& c) { return Catalogue().GetIsCure(c) ? 1 : 0; }, 0},
  };
  // Builds a new citizen for each entry, because the carried-count entry changes the one it is
  // given.
  for (const BoundCase& bound : cases) {
    SCOPED_TRACE(bound.name);
    CharacterPtr c = MakeCharacter(1);
    c->m_pData->m_iCon = kMax;
    c->m_pData->m_iDex = kMin;
    c->m_pData->m_iStr = kMax;
    c->m_pData->m_iLuck = kMin;
    c->m_iHp = kMax;
    // HP plus this bonus would be 4294967294, about twice what 32 bits hold.
    c->m_iPlusHp = kMax;
    c->m_iRp = kMax;
    // One below the bound, so the accrual of 2147483647 alone carries the sum past it, to
    // 4294967293.
    c->SetExp(kMax - 1);
    c->m_iPlusExp = kMax;
    c->m_iCureCount = kMax;
    Equip(*c, 11);
    Equip(*c, 21);
    Equip(*c, 31);
    EXPECT_EQ(bound.value(*c), bound.expected);
  }
}

TEST_F(SaturatingValuesTest, DesireCountAndCarriedSalesStopAtTheirBounds) {
  auto desire = std::make_shared<CharacterManager::HappinessDesire>();
  desire->m_iId = 5;
  desire->m_eDesireType = CharacterManager::DesireType::eLevelUp;
  desire->m_iDesireRef = kMax;
  Catalogue().m_lHappinessDesire.push_back(desire);
  CharacterPtr c = MakeCharacter(1);
  c->m_iDesireId = 5;
  // One step short of the target: a single increase reaches 2147483647 and completes the desire.
  c->m_iDesireCnt = kMax - 1;
  c->IncreaseDesireCondition(CharacterManager::DesireType::eLevelUp, 0);
  // Reaching the count drops the desire.
  EXPECT_EQ(c->m_iDesireId, 0);

  // Selling a negative count adds to the carried entry without wrapping.
  PlayerManager::GetInst().m_lCharacterList->push_back(c);
  // The entry is already full. Selling -2147483648 would make it 4294967295, and that negated
  // count alone does not fit in 32 bits.
  c->AddHaveItem(7, kMax);
  Catalogue().ParseFuelsHaveItem(
      TolvyJson::PlainMap{{"characterSrl", 1}, {"items", TolvyJson::PlainList{TolvyJson::PlainList{7, kMin}}}});
  // The sale has to land on the existing entry; it also guards the call to front below.
  ASSERT_EQ(c->m_lHaveItem.size(), 1u);
  EXPECT_EQ(c->m_lHaveItem.front().m_iCount, kMax);
  // The exact results would be -2147483649 and 4294967294, one beyond each end.
  EXPECT_EQ(saturate::Add(kMin, -1), kMin);
  EXPECT_EQ(saturate::Mul(kMax, 2), kMax);
}

}  // namespace
}  // namespace citizentest
