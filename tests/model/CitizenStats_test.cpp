// Derived stats: total abilities, level and experience, HP and RP, carry capacity and
// avoid, AP, DP, the raid attack damage in single precision, and banish points.

#include <vector>

#include "CitizenFixture.h"

namespace citizentest {
namespace {

// Fills the citizen catalogue with small hand-made tables and compares derived stats with sums
// worked out by hand. SetUp supplies the string constants the formulas start from, the Add helpers
// append table rows, and a test then builds a Character, equips it and asks the catalogue or the
// citizen for a value. The rows live in the shared catalogue and not in the Character, so they
// must be added before the getters are called.
class CitizenStatsTest : public CitizenFixture {
 protected:
  void SetUp() override {
    CitizenFixture::SetUp();
    SetConst("DEFAULT_MAX_HP", "100");
    SetConst("DEFAULT_MAX_RP", "10");
    SetConst("DEFAULT_SPEED", "7");
    SetConst("DEFAULT_MAX_ITEM", "5");
    SetConst("AUTO_DEFAULT_MAX_ITEM", "20");
  }

  // Appends one row without checking for a duplicate value. The banish points default to 0 so that
  // HP tests can leave them out.
  static void AddCon(int value, int plusHp, int banish = 0) {
    auto row = std::make_shared<CharacterManager::AbilityConData>();
    row->m_iValue = value;
    row->m_iPlusHp = plusHp;
    row->m_iBanishPoint = banish;
    Catalogue().m_lAbilityConDataList.push_back(row);
  }
  static void AddDex(int value, int avoid, int banish = 0) {
    auto row = std::make_shared<CharacterManager::AbilityDexData>();
    row->m_iValue = value;
    row->m_iAvoidRate = avoid;
    row->m_iBanishPoint = banish;
    Catalogue().m_lAbilityDexDataList.push_back(row);
  }
  // Carry and autoCarry feed two separate limits: the first is added to DEFAULT_MAX_ITEM, the
  // second to AUTO_DEFAULT_MAX_ITEM.
  static void AddStr(int value, int carry, int autoCarry, int banish = 0) {
    auto row = std::make_shared<CharacterManager::AbilityStrData>();
    row->m_iValue = value;
    row->m_iPlusGetItemMaxCnt = carry;
    row->m_iAutoPlusGetItemMaxCnt = autoCarry;
    row->m_iBanishPoint = banish;
    Catalogue().m_lAbilityStrDataList.push_back(row);
  }
  static void AddLuck(int value, int banish) {
    auto row = std::make_shared<CharacterManager::AbilityLuckData>();
    row->m_iValue = value;
    row->m_iBanishPoint = banish;
    Catalogue().m_lAbilityLuckDataList.push_back(row);
  }
};

TEST_F(CitizenStatsTest, LevelFollowsTheEndsOfTheLevelRows) {
  AddThreeLevels();
  struct Case {
    int exp, level;
    bool isMax, isLast;
  };
  // A level's end value already belongs to the next level: 99 is level 1 and 100 is level 2. Past
  // the final end the level stays at 3. IsLastLevel is true anywhere inside level 3, while
  // IsMaxLevel needs its end, 600, to be reached.
  for (const Case& c : std::vector<Case>{{0, 1, false, false},
                                         {99, 1, false, false},
                                         {100, 2, false, false},
                                         {599, 3, false, true},
                                         {600, 3, true, true},
                                         {5000, 3, true, true}}) {
    SCOPED_TRACE(c.exp);
    EXPECT_EQ(Catalogue().GetCitizenLevelByExp(c.exp), c.level);
    EXPECT_EQ(Catalogue().IsMaxLevel(c.exp), c.isMax);
    EXPECT_EQ(Catalogue().IsLastLevel(c.exp), c.isLast);
  }
}

TEST_F(CitizenStatsTest, ShownExperienceStopsAtTheEndOfTheLevel) {
  AddThreeLevels();
  Character c;
  c.SetExp(250);
  c.m_iPlusExp = 120;
  // 250 lies in level 2, which ends at 300, so 250 + 120 = 370 is cut to 300. With 20 accrued the
  // sum 270 fits and is shown as it is.
  EXPECT_EQ(Catalogue().GetNowExp(c), 300);
  c.m_iPlusExp = 20;
  EXPECT_EQ(Catalogue().GetNowExp(c), 270);
  // The accrued part is only added for display; the stored experience must stay unchanged.
  EXPECT_EQ(c.GetExp(), 250);
}

TEST_F(CitizenStatsTest, HpAddsLevelAndConBonusesAndCapsTheAccrual) {
  AddThreeLevels();
  AddSuit(11, 2, 0, 0, 0, 3);
  // The two rows tell base from total constitution: the base of 5 would give +1 HP, the total of 7
  // gives +10.
  AddCon(5, 1);
  AddCon(7, 10);  // total con 5 + 2
  Character c;
  c.m_pData->m_iCon = 5;
  Equip(c, 11);
  c.SetExp(150);  // level 2: plusHp 10, plusRp 1
  EXPECT_EQ(Catalogue().GetLevelPlusHp(c), 10);
  // 100 from the constant, 10 from level 2 and 10 from the constitution row for 7.
  EXPECT_EQ(Catalogue().GetMaxHp(c), 120);
  c.m_iHp = 40;
  c.m_iPlusHp = 500;
  // 40 + 500 is capped at the maximum of 120; with 30 accrued the sum 70 stays below it.
  EXPECT_EQ(Catalogue().GetNowHp(c), 120);
  c.m_iPlusHp = 30;
  EXPECT_EQ(Catalogue().GetNowHp(c), 70);
  EXPECT_EQ(Catalogue().GetMaxRp(c), 10 + 3 + 1);
  c.m_iRp = 99;
  EXPECT_EQ(Catalogue().GetNowRp(c), 99);  // neither capped nor accrued
  // DP is ten times HP plus RP. As current RP has no cap, current DP (1690) may exceed the maximum
  // DP (1340).
  EXPECT_EQ(Catalogue().GetCharacterNowDp(c), (70 + 99) * 10);
  EXPECT_EQ(Catalogue().GetCharacterMaxDp(c), (120 + 14) * 10);
}

TEST_F(CitizenStatsTest, TwoSuitsBothCountInTotalsAndMaxRp) {
  AddThreeLevels();
  AddSuit(11, 1, 2, 3, 4, 5);
  AddSuit(12, 10, 20, 30, 40, 50);
  AddMask(21, 100, 200, 300, 400, 500);
  AddBot(31, 25, 2.0f);
  Character c;
  c.m_pData->m_iCon = 1;
  c.m_pData->m_iDex = 1;
  c.m_pData->m_iStr = 1;
  c.m_pData->m_iLuck = 1;
  // The digits show where a sum comes from: ones are the base and the first suit, tens the second
  // suit, hundreds the mask. Constitution is 1 + 1 + 10 + 100 = 112. The bot adds nothing to these
  // totals or to RP.
  for (int id : {11, 12, 21, 31}) Equip(c, id);
  EXPECT_EQ(c.GetCon(), 112);
  EXPECT_EQ(c.GetDex(), 223);
  EXPECT_EQ(c.GetStr(), 334);
  EXPECT_EQ(c.GetLuck(), 445);
  EXPECT_EQ(Catalogue().GetMaxRp(c), 10 + 555);
}

TEST_F(CitizenStatsTest, CarryCapacityUsesTotalStrAndBanishPointsTheBase) {
  // This suit is in the table but is not worn; only the mask raises abilities, dexterity by 1 and
  // strength by 3.
  AddSuit(11, 0, 0, 0, 0, 0);
  AddMask(21, 0, 1, 3, 0, 0);
  AddStr(5, 1, 10, 50);
  AddStr(8, 2, 20, 80);
  AddDex(4, 30, 7);
  AddDex(5, 40, 9);
  AddCon(2, 0, 3);
  AddLuck(6, 11);
  auto rare = std::make_shared<CharacterManager::CitizenRareTypeData>();
  rare->m_iRareType = 2;
  rare->m_iBanishPoint = 1000;
  Catalogue().m_lCitizenRareTypeDataList.push_back(rare);
  Character c;
  c.m_pData->m_iRareType = 2;
  c.m_pData->m_iCon = 2;
  c.m_pData->m_iDex = 4;
  c.m_pData->m_iStr = 5;
  c.m_pData->m_iLuck = 6;
  Equip(c, 21);
  // Strength 5 + 3 = 8 selects the second strength row for both limits, and dexterity 4 + 1 = 5
  // selects the row with avoid rate 40.
  EXPECT_EQ(Catalogue().GetItemMaxCount(c), 5 + 2);
  EXPECT_EQ(Catalogue().GetAutoItemMaxCount(c), 20 + 20);
  EXPECT_EQ(Catalogue().GetAvoid(c), 5 + 40);
  EXPECT_EQ(Catalogue().GetMaxSpeed(c), 7);
  // Banish points look up the bare abilities, so strength 5 gives 50 and dexterity 4 gives 7
  // although the mask lifts both. The rare type adds its 1000.
  EXPECT_EQ(Catalogue().GetCharacterBanishPoint(c), 1000 + 3 + 7 + 50 + 11);
}

TEST_F(CitizenStatsTest, BotTermsRoundForApAndTruncateForAttackDamage) {
  AddLevel(1, 100);
  struct Case {
    int damage;
    float delay;
    int apTerm, dmgTerm;
  };
  int id = 30;
  // The term is damage divided by delay. 25 / 2 = 12.5 rounds to the even 12 and 35 / 2 = 17.5 to
  // 18, while attack damage truncates to 12 and 17. A delay of 0 gives a term of 0 instead of a
  // division.
  for (const Case& b : std::vector<Case>{{25, 2.0f, 12, 12}, {35, 2.0f, 18, 17}, {10, 4.0f, 2, 2}, {7, 0.0f, 0, 0}}) {
    SCOPED_TRACE(b.damage);
    AddBot(++id, b.damage, b.delay);
    Character c;
    c.m_pData->m_iStr = 10;
    Equip(c, id);
    EXPECT_EQ(Catalogue().GetCharacterAp(c), b.apTerm + 80);
    EXPECT_EQ(c.GetAttackDmg(), 10 + b.dmgTerm);  // level 1: no level bonus
  }
}

TEST_F(CitizenStatsTest, ApTakesTheFirstBotAttackDamageEveryBot) {
  AddLevel(1, 100);
  AddBot(31, 25, 2.0f);
  AddBot(32, 35, 2.0f);
  Character c;
  Equip(c, 31);
  Equip(c, 32);
  EXPECT_EQ(Catalogue().GetCharacterAp(c), 12);
  // The bots are truncated one by one: 12.5 and 17.5 give 12 + 17 = 29, where truncating their sum
  // would give 30.
  EXPECT_EQ(c.GetAttackDmg(), 12 + 17);
}

TEST_F(CitizenStatsTest, AttackDamageLevelBonusIsComputedInSinglePrecision) {
  for (int level = 1; level <= 7; ++level) AddLevel(level, level * 100);
  struct Case {
    int str, level, damage;
  };
  // The level 6 rows are the sensitive ones: a change to double or a different order of the
  // arithmetic can move a truncated result such as 109 by one.
  for (const Case& k : std::vector<Case>{{10, 6, 10}, {10, 7, 11}, {100, 6, 109}, {100, 7, 112}}) {
    SCOPED_TRACE(testing::Message() << "str " << k.str << " level " << k.level);
    Character c;
    c.m_pData->m_iStr = k.str;
    // Level rows end at multiples of 100, and an end value opens the next level, so (level - 1) *
    // 100 is the first experience of the wanted level.
    c.SetExp((k.level - 1) * 100);
    ASSERT_EQ(Catalogue().GetCitizenLevelByExp(c.GetExp()), k.level);
    EXPECT_EQ(c.GetAttackDmg(), k.damage);
  }
}

TEST_F(CitizenStatsTest, MissingRowsAddNothingAndMissingConstantsAreErrors) {
  Character c;
  c.m_pData->m_iCon = 3;
  EXPECT_EQ(Catalogue().GetCitizenLevelByExp(0), 0);
  EXPECT_EQ(Catalogue().GetMaxHp(c), 100);
  EXPECT_EQ(Catalogue().GetCharacterBanishPoint(c), 0);
  // Erased last, because the GetMaxHp check above still needs the constant. A missing table row
  // counts as 0, but a missing constant throws.
  GlobalManager::GetInst().m_dGlobalMap.erase("DEFAULT_MAX_HP");
  EXPECT_THROW(Catalogue().GetMaxHp(c), std::runtime_error);
}

}  // namespace
}  // namespace citizentest
