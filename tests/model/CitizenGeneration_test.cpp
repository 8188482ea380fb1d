// Generation of client-made characters (identity, abilities, equipment, mutants) and the
// dressing of a skeleton by skin and attachments.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace {

using Base = CharacterManager::CharacterBaseData;
using Character = CharacterManager::CharacterOwn;

/// Records the skin and the attachment of every slot; an empty name is an emptied slot.
class RecordingSkeleton : public CharacterManager::CostumeSkeleton {
 public:
  // Copies the text, because a string_view may point at a temporary that is gone once the call
  // returns.
  void SetSkin(std::string_view skinName) override { m_strSkin = std::string(skinName); }
  void SetAttachment(std::string_view slotName, std::string_view attachmentName) override {
    m_dSlots[std::string(slotName)] = std::string(attachmentName);
    // The map keeps just the last attachment of a slot, while this list grows with each call,
    // repeats included, so a test can check the order of the calls.
    m_lOrder.emplace_back(slotName);
  }
  std::string m_strSkin;
  std::map<std::string, std::string> m_dSlots;
  std::vector<std::string> m_lOrder;
};

// Drives the generators and the dressing code against rows built by the helpers below. It does not
// use the shared fixture: the state reset here is the two catalogues and the random generator.
class CitizenGenerationTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  // The generator is reset along with the catalogues because one test seeds it, and that seed
  // would otherwise carry over into the draws of the next test.
  static void ResetAll() {
    CharacterManager::Destroy();
    ItemManager::Destroy();
    engine::Random::Reset();
  }
  static CharacterManager& Cat() { return CharacterManager::GetInst(); }

  // Sex 1 or 2 limits the row to that sex, and 3 fits both. The citizen name is used for grade 2
  // and the mutant name for grade 1.
  static void AddHair(int id, int sex, std::string citizen, std::string mutant) {
    auto row = std::make_shared<CharacterManager::HairData>();
    row->m_iId = id;
    row->m_iSexType = sex;
    row->m_strCitizenResName = std::move(citizen);
    row->m_strMutationResName = std::move(mutant);
    Cat().m_lHairDataList.push_back(row);
  }
  static void AddFace(int id, int sex, std::string citizen, std::string mutant) {
    auto row = std::make_shared<CharacterManager::FaceData>();
    row->m_iId = id;
    row->m_iSexType = sex;
    row->m_strCitizenResName = std::move(citizen);
    row->m_strMutationResName = std::move(mutant);
    Cat().m_lFaceDataList.push_back(row);
  }
  // The three lists hold the candidates for one draw each; a list with a single element makes that
  // draw certain.
  static void AddDefaultGen(int id, std::vector<int> sex, std::vector<int> skin, std::vector<int> job) {
    auto row = std::make_shared<CharacterManager::CharacterGenData>();
    row->m_iId = id;
    row->m_aSexType = std::move(sex);
    row->m_aSkinColor = std::move(skin);
    row->m_aJobId = std::move(job);
    Cat().m_lDefaultGenDataList.push_back(row);
  }
  // Hands back the listed row so that a test can fill in ranges and equipment afterwards. Rare
  // type 3 is a marker that must turn up in the generated record.
  static std::shared_ptr<CharacterManager::CitizenGenData> AddCitizenGen(int id) {
    auto row = std::make_shared<CharacterManager::CitizenGenData>();
    row->m_iId = id;
    row->m_iRareType = 3;
    Cat().m_lCitizenGenDataList.push_back(row);
    return row;
  }
  // A suit gets a second row that carries the sex-sharing flag; for other types the flag has no
  // effect.
  static void AddItem(int id, int type, std::string res, bool sexSharing = false) {
    auto row = std::make_shared<ItemManager::ItemData>();
    row->m_iId = id;
    row->m_iType = type;
    row->m_strResName = std::move(res);
    ItemManager::GetInst().m_lItemDataList.push_back(row);
    if (type == 2) {
      auto suit = std::make_shared<ItemManager::ItemSuitData>();
      suit->m_iSuitItemId = id;
      suit->m_isSexSharing = sexSharing;
      ItemManager::GetInst().m_lItemSuitDataList.push_back(suit);
    }
  }
};

// The bounds are the first and the last element, with the upper one excluded: {3, 7} gives 3 to 6,
// and {2, 9, 4} gives 2 and 3 because the middle 9 is ignored. A single element is taken as it is,
// and an empty range gives 0.
TEST_F(CitizenGenerationTest, AbilityRangeExcludesLastElementUnlessItIsTheOnlyOne) {
  struct Case {
    std::vector<int> range;
    std::set<int> expected;
  };
  const std::vector<Case> cases = {{{3, 7}, {3, 4, 5, 6}}, {{5}, {5}}, {{2, 9, 4}, {2, 3}}, {{}, {0}}};
  for (const Case& c : cases) {
    // The id is the table size plus one, so the cases get 1, 2, 3 and 4 and a lookup cannot land
    // on the row of an earlier case.
    auto gen = AddCitizenGen(static_cast<int>(Cat().m_lCitizenGenDataList.size()) + 1);
    gen->m_aConPotentialRange = c.range;
    gen->m_aDexPotentialRange = c.range;
    gen->m_aStrPotentialRange = c.range;
    gen->m_aLuckPotentialRange = c.range;
    std::set<int> seen;
    // With four abilities per pass this gives 1600 samples, so missing one of at most four
    // possible values is practically impossible.
    for (int i = 0; i < 400; ++i) {
      Character ch;
      Cat().CreateCitizenGen(ch, gen->m_iId);
      EXPECT_EQ(ch.m_pData->m_iGrade, 2);
      EXPECT_EQ(ch.m_pData->m_iRareType, 3);
      // All four abilities go into one set, so a value outside the range in any of them breaks the
      // comparison below.
      seen.insert({ch.m_pData->m_iCon, ch.m_pData->m_iDex, ch.m_pData->m_iStr, ch.m_pData->m_iLuck});
    }
    EXPECT_EQ(seen, c.expected) << "range of " << c.range.size() << " elements";
  }
}

// The index is drawn below size minus one when there are several candidates: {0, 101, 102} can
// give 0 or 101 but not 102. A lone candidate is taken, and a drawn id of 0 means that nothing is
// equipped.
TEST_F(CitizenGenerationTest, EquipmentCandidatesNeverTakeTheLastOfSeveral) {
  struct Case {
    std::vector<int> masks;
    std::set<int> expected;  // 0 = nothing equipped
  };
  const std::vector<Case> cases = {{{0, 101, 102}, {0, 101}}, {{101}, {101}}, {{}, {0}}, {{0}, {0}}};
  for (const Case& c : cases) {
    auto gen = AddCitizenGen(static_cast<int>(Cat().m_lCitizenGenDataList.size()) + 1);
    gen->m_aMaskId = c.masks;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      Character ch;
      // The record starts out filled to show that generation replaces its contents: item 999 must
      // not survive in the equipment, and the carried items and rescued characters must be
      // emptied.
      ch.m_lEquipItem.push_back({999, 1});
      ch.m_lHaveItem.push_back({5, 2});
      ch.m_lRescueCharacter.push_back(std::make_shared<Character>());
      Cat().CreateCitizenGen(ch, gen->m_iId);
      ASSERT_LE(ch.m_lEquipItem.size(), 1U);
      seen.insert(ch.m_lEquipItem.empty() ? 0 : ch.m_lEquipItem[0].m_iId);
      if (!ch.m_lEquipItem.empty()) {
        EXPECT_EQ(ch.m_lEquipItem[0].m_iCount, 1);
      }
      EXPECT_TRUE(ch.m_lHaveItem.empty());
      EXPECT_TRUE(ch.m_lRescueCharacter.empty());
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(CitizenGenerationTest, CitizenEquipmentIsMaskSuitBotInOrder) {
  auto gen = AddCitizenGen(1);
  gen->m_aMaskId = {101};
  gen->m_aSuitId = {201};
  // Of two candidates the last is not drawn, so 301 is certain and the test needs no seed.
  gen->m_aBotId = {301, 302};
  Character ch;
  Cat().CreateCitizenGen(ch, 1);
  ASSERT_EQ(ch.m_lEquipItem.size(), 3U);
  EXPECT_EQ(ch.m_lEquipItem[0].m_iId, 101);
  EXPECT_EQ(ch.m_lEquipItem[1].m_iId, 201);
  EXPECT_EQ(ch.m_lEquipItem[2].m_iId, 301);
}

// An unknown id is not an error. The base generator returns null, the citizen and mutant
// generators leave grade and equipment as they were, and the temporary character still has a data
// object that can be read.
TEST_F(CitizenGenerationTest, MissingGenRowsLeaveTheRecordOrYieldNoBase) {
  EXPECT_EQ(Cat().CreateCharacterBase(42), nullptr);
  Character ch;
  ch.m_pData->m_iGrade = 2;
  ch.m_lEquipItem.push_back({7, 1});
  Cat().CreateCitizenGen(ch, 42);
  Cat().CreateMutationGen(ch, 42);
  EXPECT_EQ(ch.m_pData->m_iGrade, 2);
  EXPECT_EQ(ch.m_lEquipItem.size(), 1U);
  const auto temp = Cat().CreateTempCharacterOwn(42);
  ASSERT_NE(temp.m_pData, nullptr);
  EXPECT_TRUE(temp.m_lEquipItem.empty());
}

// Fixes the order of the draws: first name, last name, sex, skin, hair, face, job. Changing that
// order, or adding a draw, gives other characters for the same seed. Trailing carriage returns are
// stripped from names, so "Lee\r\r" becomes "Lee".
TEST_F(CitizenGenerationTest, BaseDrawsFollowTheOrderAndFitHairAndFaceToTheSex) {
  Cat().m_lFirstNameList = {"Ann\r", "Bo"};
  Cat().m_lLastNameList = {"Lee\r\r", "Kim"};
  AddDefaultGen(1, {1, 2}, {1, 2, 3}, {10, 20});
  AddHair(1, 1, "a", "ma");
  AddHair(2, 2, "b", "mb");
  AddHair(3, 3, "c", "mc");
  AddFace(1, 2, "f", "mf");
  AddFace(2, 1, "g", "mg");
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    engine::Random::InitState(seed);
    const auto base = Cat().CreateCharacterBase(1);
    ASSERT_NE(base, nullptr);

    // The same draws by hand, in the stated order.
    engine::Random::InitState(seed);
    const std::string first = engine::Random::Range(0, 2) == 0 ? "Ann" : "Bo";
    const std::string last = engine::Random::Range(0, 2) == 0 ? "Lee" : "Kim";
    const int sex = engine::Random::Range(0, 2) + 1;
    const int skin = engine::Random::Range(0, 3) + 1;
    int hair = 0;
    // A row of the wrong sex is rejected and drawn again. Rejected draws also advance the
    // generator, so the loop has to repeat as often as the real one or the face and job after it
    // would differ.
    while (hair == 0) {
      const int id = engine::Random::Range(0, 3) + 1;
      // Hair 1 is for sex 1, hair 2 for sex 2 and hair 3 for both, so comparing the id with the
      // sex is enough here.
      if (id == 3 || id == sex) hair = id;
    }
    int face = 0;
    while (face == 0) {
      const int id = engine::Random::Range(0, 2) + 1;
      // The face rows are crossed on purpose: face 1 belongs to sex 2 and face 2 to sex 1, so
      // mixing up id and sex shows.
      if ((id == 1 && sex == 2) || (id == 2 && sex == 1)) face = id;
    }
    const int job = engine::Random::Range(0, 2) == 0 ? 10 : 20;

    EXPECT_EQ(base->m_strName, first + " " + last);
    EXPECT_EQ(base->m_iSexType, sex);
    EXPECT_EQ(base->m_iSkinColorId, skin);
    EXPECT_EQ(base->m_iHairId, hair);
    EXPECT_EQ(base->m_iFaceId, face);
    EXPECT_EQ(base->m_iJobId, job);
    // The base carries no grade and no abilities yet; those come from the citizen or mutant
    // generation that follows.
    EXPECT_EQ(base->m_iGrade, 0);
    EXPECT_EQ(base->m_iCon + base->m_iDex + base->m_iStr + base->m_iLuck + base->m_iStartPollutionLevel, 0);
  }
}

// Drawing until a row fits would never end when no row fits, so the search has to stop and leave
// hair id 0. The face still gets its draw: its row has sex 3, which fits sex 2.
TEST_F(CitizenGenerationTest, HairTableWithoutTheSexEndsTheDrawWithNoHair) {
  AddDefaultGen(1, {2}, {1}, {1});
  AddHair(1, 1, "a", "ma");
  AddFace(1, 3, "f", "mf");
  const auto base = Cat().CreateCharacterBase(1);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->m_iHairId, 0);
  EXPECT_EQ(base->m_iFaceId, 1);
}

TEST_F(CitizenGenerationTest, MutantGetsWeightedPollutionLevelAndMaskThenSuit) {
  auto row = std::make_shared<CharacterManager::MutationGenData>();
  row->m_iId = 5;
  // Each grid row is a value followed by its weight. Level 3 has weight 0 and level 4 has weight
  // 10, so the result is 4 whatever is drawn.
  row->m_aStartPollutionLevel = IntGrid(2, 2);
  row->m_aStartPollutionLevel.At(0, 0) = 3;
  row->m_aStartPollutionLevel.At(0, 1) = 0;
  row->m_aStartPollutionLevel.At(1, 0) = 4;
  row->m_aStartPollutionLevel.At(1, 1) = 10;
  row->m_aMaskId = {101};
  // The 0 is last of two candidates and so is not drawn, which makes suit 201 certain.
  row->m_aSuitId = {201, 0};
  Cat().m_lMutationGenDataList.push_back(row);
  Character ch;
  Cat().CreateMutationGen(ch, 5);
  EXPECT_EQ(ch.m_pData->m_iGrade, 1);
  EXPECT_EQ(ch.m_pData->m_iStartPollutionLevel, 4);
  ASSERT_EQ(ch.m_lEquipItem.size(), 2U);
  EXPECT_EQ(ch.m_lEquipItem[0].m_iId, 101);
  EXPECT_EQ(ch.m_lEquipItem[1].m_iId, 201);
}

// Two weighted draws are chained: the first picks the default gen for sex and job, the second
// picks the citizen gen for grade and rare type. The rows differ in these fields, so the asserted
// values tell which ones were used.
TEST_F(CitizenGenerationTest, GachaCitizenIsAWeightedBaseMadeAWeightedCitizen) {
  AddDefaultGen(2, {1}, {2}, {3});
  AddDefaultGen(3, {2}, {1}, {4});
  AddCitizenGen(7)->m_iRareType = 1;
  AddCitizenGen(8)->m_iRareType = 4;
  auto gacha = std::make_shared<CharacterManager::CitizenGachaData>();
  gacha->m_iId = 9;
  // Weights: default gen 2 never, 3 always; citizen gen 7 never, 8 always.
  gacha->m_aDefaultGenIds = IntGrid(2, 2);
  gacha->m_aDefaultGenIds.At(0, 0) = 2;
  gacha->m_aDefaultGenIds.At(0, 1) = 0;
  gacha->m_aDefaultGenIds.At(1, 0) = 3;
  gacha->m_aDefaultGenIds.At(1, 1) = 10;
  gacha->m_aCitizenGenIds = IntGrid(2, 2);
  gacha->m_aCitizenGenIds.At(0, 0) = 7;
  gacha->m_aCitizenGenIds.At(0, 1) = 0;
  gacha->m_aCitizenGenIds.At(1, 0) = 8;
  gacha->m_aCitizenGenIds.At(1, 1) = 5;
  Cat().m_lCitizenGachaDataList.push_back(gacha);
  // Repeated so that an entry with weight 0 would have a chance to show up if the weights were
  // ignored.
  for (int i = 0; i < 20; ++i) {
    const auto citizen = Cat().CreateCitizenFromGacha(9);
    ASSERT_NE(citizen, nullptr);
    EXPECT_EQ(citizen->m_pData->m_iSexType, 2);
    EXPECT_EQ(citizen->m_pData->m_iJobId, 4);
    EXPECT_EQ(citizen->m_pData->m_iGrade, 2);
    EXPECT_EQ(citizen->m_pData->m_iRareType, 4);
  }
  EXPECT_EQ(Cat().CreateCitizenFromGacha(10), nullptr);
  // The catalogue holds the same shared row, so this edit takes effect at once. With no base to
  // build on, the result is null rather than a half-filled citizen.
  gacha->m_aDefaultGenIds.At(1, 0) = 99;  // a default gen without a row
  EXPECT_EQ(Cat().CreateCitizenFromGacha(9), nullptr);
}

// Grade 1 adds the "mu_" prefix. Colour 1 is caucasian and 2 asian, while the other values tried,
// 0 and 7, fall to african. Sex 1 is a man; 2 and 3 both give a woman.
TEST_F(CitizenGenerationTest, SkinByColourSexAndGrade) {
  struct Case {
    int grade, skin, sex;
    const char* name;
  };
  const Case cases[] = {{1, 2, 2, "mu_asian_woman"}, {2, 7, 1, "african_man"}, {2, 1, 2, "caucasian_woman"},
                        {1, 1, 1, "mu_caucasian_man"}, {1, 0, 3, "mu_african_woman"}, {2, 2, 1, "asian_man"}};
  for (const Case& c : cases) {
    Base base;
    base.m_iGrade = c.grade;
    base.m_iSkinColorId = c.skin;
    base.m_iSexType = c.sex;
    RecordingSkeleton skel;
    Cat().SetBaseCostume(skel, base);
    EXPECT_EQ(skel.m_strSkin, c.name);
  }
}

TEST_F(CitizenGenerationTest, BaseCostumeSetsHairAndEmptiesClothesButNotBackpack) {
  AddHair(4, 3, "short", "wild");
  struct Case {
    int grade, hairId;
    bool touched;
    const char* hair;
  };
  // Hair id 0 empties the slot for the grades tried, 0 included. With a real hair id, grade 2
  // takes the citizen name and grade 1 the mutant name, while grade 3 has no name to use and the
  // slot is not set at all.
  const Case cases[] = {{2, 4, true, "hair/hair_short"}, {1, 4, true, "hair/mu_hair_wild"},
                        {3, 4, false, ""},                 {2, 0, true, ""},
                        {1, 0, true, ""},                  {0, 0, true, ""}};
  for (const Case& c : cases) {
    Base base;
    base.m_iGrade = c.grade;
    base.m_iHairId = c.hairId;
    RecordingSkeleton skel;
    skel.m_dSlots["backpack"] = "backpack/backpack_army";
    Cat().SetBaseCostume(skel, base);
    // Counted before the slot is read with [], because that operator inserts a missing key and
    // would make an untouched slot look set.
    EXPECT_EQ(skel.m_dSlots.count("hair") == 1, c.touched) << c.grade << "/" << c.hairId;
    if (c.touched) {
      EXPECT_EQ(skel.m_dSlots["hair"], c.hair);
    }
    EXPECT_EQ(skel.m_dSlots["backpack"], "backpack/backpack_army");
    // Takes the last 14 calls, which skips a hair call made before them. The subtraction needs at
    // least 14 recorded calls.
    const std::vector<std::string> tail(skel.m_lOrder.end() - 14, skel.m_lOrder.end());
    const std::vector<std::string> expected = {"mask",         "top_body",     "top_arm_l",   "top_arm_r",
                                               "top_shoulder_l", "top_shoulder_r", "pants_knee_l", "pants_knee_r",
                                               "pants_leg_l",  "pants_leg_r",  "gloves_l",    "gloves_r",
                                               "shoes_l",      "shoes_r"};
    EXPECT_EQ(tail, expected);
    for (const std::string& slot : expected) EXPECT_EQ(skel.m_dSlots[slot], "");
  }
}

TEST_F(CitizenGenerationTest, FaceByGradeAndExpression) {
  AddFace(6, 3, "round", "scar");
  Base base;
  base.m_iFaceId = 6;
  RecordingSkeleton skel;
  base.m_iGrade = 2;
  Cat().SetFaceCostume(skel, base, "happy");
  EXPECT_EQ(skel.m_dSlots["face"], "face/round_happy");
  base.m_iGrade = 1;
  Cat().SetFaceCostume(skel, base, "sad");
  EXPECT_EQ(skel.m_dSlots["face"], "face/mu_scar_sad");
  // Grade 0 sets no face, so the slot keeps the "sad" one from the call before.
  base.m_iGrade = 0;
  Cat().SetFaceCostume(skel, base, "nomal");
  EXPECT_EQ(skel.m_dSlots["face"], "face/mu_scar_sad");
}

// Walks one skeleton through several outfits, so a later call also has to clear what an earlier
// one left behind.
TEST_F(CitizenGenerationTest, SuitAndMaskDressing) {
  AddItem(201, 2, "army", false);
  AddItem(202, 2, "robe", true);
  AddItem(101, 3, "gas");
  AddItem(301, 4, "drone");

  Base citizen;
  citizen.m_iGrade = 2;
  citizen.m_iSexType = 2;
  RecordingSkeleton skel;
  // Item 301 is a bot and has no slot on the skeleton; it is in the list to show that it does not
  // disturb the others.
  Cat().SetEquipItemCostume(skel, citizen, {{201, 1}, {101, 1}, {301, 1}});
  EXPECT_EQ(skel.m_dSlots["top_body"], "clothes/top_army/top_body_w_army");
  EXPECT_EQ(skel.m_dSlots["top_arm_l"], "clothes/top_army/top_arm_l_army");
  EXPECT_EQ(skel.m_dSlots["top_shoulder_r"], "clothes/top_army/top_shoulder_r_army");
  // Knees and legs use one attachment for both sides, and so do shoes, whereas arms, shoulders and
  // gloves keep the l or r in the name.
  EXPECT_EQ(skel.m_dSlots["pants_knee_r"], "clothes/pants_army/pants_knee_army");
  EXPECT_EQ(skel.m_dSlots["pants_leg_l"], "clothes/pants_army/pants_leg_army");
  EXPECT_EQ(skel.m_dSlots["backpack"], "backpack/backpack_army");
  EXPECT_EQ(skel.m_dSlots["gloves_r"], "gloves/gloves_army/gloves_r_army");
  EXPECT_EQ(skel.m_dSlots["shoes_l"], "shoes/shoes_army");
  EXPECT_EQ(skel.m_dSlots["mask"], "mask/mask_gas");

  // Taking everything off empties every slot but the backpack.
  Cat().SetEquipItemCostume(skel, citizen, {});
  for (const auto& [slot, attachment] : skel.m_dSlots) {
    if (slot == "backpack") {
      EXPECT_EQ(attachment, "backpack/backpack_army");
    } else {
      EXPECT_EQ(attachment, "") << slot;
    }
  }

  // A suit shared by both sexes has no sex letter in its body name. The suit after it is not
  // shared and gets "m" for sex 1, where the woman above got "w".
  citizen.m_iSexType = 1;
  Cat().SetEquipItemCostume(skel, citizen, {{202, 1}});
  EXPECT_EQ(skel.m_dSlots["top_body"], "clothes/top_robe/top_body_robe");
  Cat().SetEquipItemCostume(skel, citizen, {{201, 1}});
  EXPECT_EQ(skel.m_dSlots["top_body"], "clothes/top_army/top_body_m_army");

  Base mutant;
  mutant.m_iGrade = 1;
  mutant.m_iSexType = 2;
  RecordingSkeleton mu;
  // A mutant wears the clothes of the suit, but its backpack slot is not set and gloves and shoes
  // stay empty. Item 999 has no row and is skipped without affecting the rest.
  Cat().SetEquipItemCostume(mu, mutant, {{201, 1}, {101, 1}, {999, 1}});
  EXPECT_EQ(mu.m_dSlots["top_body"], "clothes/top_army/top_body_w_army");
  EXPECT_EQ(mu.m_dSlots.count("backpack"), 0U);
  EXPECT_EQ(mu.m_dSlots["gloves_l"], "");
  EXPECT_EQ(mu.m_dSlots["shoes_r"], "");
  EXPECT_EQ(mu.m_dSlots["mask"], "mask/mu_mask_gas");
}

}  // namespace
