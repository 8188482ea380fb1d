// The result screen's item and survivor rows and the citizen portrait they share with the
// lobby's panels: sprite names, texts and the two-column ability layout as tables of cases.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MissileManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "explore/CitizenPortrait.h"
#include "explore/PlayScene_ResultRows.h"
#include "frame/LanguageManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "panels/citizens/CitizenPortrait.h"
#include "support/SceneFrameFixture.h"

namespace {

// Expected texts go through the language table instead of being written out, so the cases hold
// whatever wording is loaded.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

class ResultRowsTest : public testsupport::SceneFrameTest {
 protected:
  // Registers a row in the singleton's own list, where the code under test looks it up by id. The
  // resource name is only a stem: the type decides what goes in front of it, so "scrap" is
  // expected as "item_scrap" and "gas" as "inven_mask_gas".
  static ItemManager::ItemDataPtr AddItem(int id, int type, int grade, std::string res, bool sell = false) {
    auto item = std::make_shared<ItemManager::ItemData>();
    item->m_iId = id;
    item->m_iType = type;
    item->m_iGrade = grade;
    item->m_strResName = std::move(res);
    item->m_isSell = sell;
    ItemManager::GetInst().m_lItemDataList.push_back(item);
    return item;
  }
  static std::string Label(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.FindChild(path);
    auto* label = object != nullptr ? object->GetComponent<engine::ui::Label>() : nullptr;
    return label != nullptr ? label->GetText() : "<none>";
  }
  // Without a path the sprite of the root itself is read, which is where a row or portrait carries
  // its frame.
  static std::string Sprite(engine::GameObject& root, std::string_view path = {}) {
    engine::GameObject* object = path.empty() ? &root : root.FindChild(path);
    auto* sprite = object != nullptr ? object->GetComponent<engine::ui::Sprite>() : nullptr;
    return sprite != nullptr ? sprite->GetSpriteName() : "<none>";
  }
  // Reads the object's own flag, not that of its parents. A missing object counts as not shown,
  // just like an inactive one.
  static bool Shown(engine::GameObject& root, std::string_view path) {
    engine::GameObject* object = root.FindChild(path);
    return object != nullptr && object->IsActiveSelf();
  }
};

// The tables are joined by ids: the mask and bot rows point at their item, and the bot row points
// on to its missile. Each link has to match for the ability columns to fill.
TEST_F(ResultRowsTest, ItemRowsAsATable) {
  ItemManager& items = ItemManager::GetInst();
  // The only item that can be sold. Its price comes from the grade row with the same type and
  // grade, and the expected "15" for a count of 3 shows that the price of one piece is printed,
  // not 45.
  AddItem(1, 1, 1, "scrap", true);
  auto grade = std::make_shared<ItemManager::ItemGrade>();
  grade->m_iType = 1;
  grade->m_iGrade = 1;
  grade->m_iSellGold = 15;
  items.m_lItemGrade.push_back(grade);
  AddItem(2, 3, 2, "gas");
  auto mask = std::make_shared<ItemManager::ItemMaskData>();
  // Links to item 2. The two bonuses become one line each, in the order Rp then Luck, giving ": 5"
  // over ": 2".
  mask->m_iMaskItemId = 2;
  mask->m_iPlusRp = 5;
  mask->m_iLuck = 2;
  items.m_lItemMaskDataList.push_back(mask);
  AddItem(3, 4, 3, "drone");
  auto bot = std::make_shared<ItemManager::ItemBotData>();
  // Links to item 3. Whole numbers are expected without decimals, so a range of 4.0 reads "4"
  // while a delay of 0.5 stays "0.5".
  bot->m_iBotItemId = 3;
  bot->m_iAttackDamage = 7;
  bot->m_fAttackDelay = 0.5f;
  bot->m_fDetectRagne = 4.0f;
  bot->m_iMissileId = 9;
  items.m_lItemBotDataList.push_back(bot);
  auto missile = std::make_shared<MissileManager::MissileData>();
  // Must equal the bot's missile id. This row feeds the second column: move type 3 reads as guided
  // and the range of 1.5 as explosive, joined by a slash.
  missile->m_iId = 9;
  missile->m_iMoveType = 3;
  missile->m_fExplosionRange = 1.5f;
  MissileManager::GetInst().m_lMissileDataList.push_back(missile);
  // Has no ability row, so both columns stay empty. The icon expected for type 6 is a fixed one
  // that leaves out the resource name "box".
  AddItem(4, 6, 1, "box");

  // Names and values are separate labels with one line per ability, so line n of a value text must
  // belong to line n of its name text. The gold text counts only when coin is true.
  struct Case {
    int id;
    int count;
    std::string frame, icon, names1, values1, names2, values2;
    bool coin;
    std::string gold;
  };
  // The frame follows the grade: 1 has no suffix, 2 adds "_rare" and 3 adds "_uniq".
  const Case cases[] = {
      {1, 3, "lobby_content_box_small", "item_scrap", "", "", "", "", true, "15"},
      {2, 1, "lobby_content_box_small_rare", "inven_mask_gas", "Rp\nLuck", ": 5\n: 2", "", "", false, ""},
      {3, 1, "lobby_content_box_small_uniq", "inven_pet_drone",
       Text("ATTACK_DAMAGE") + "\n" + Text("ATTACK_DELAY") + "\n" + Text("DETECT_RANGE"), ": 7\n: 0.5\n: 4",
       Text("MISSILE_FEATURE_FEATURE"), ": " + Text("MISSILE_GUIDED") + "/" + Text("MISSILE_EXPLOSION"), false, ""},
      {4, 2, "lobby_content_box_small", "lobby_icon_randombox", "", "", "", "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Each case builds its own row, so nothing left by an earlier item can satisfy a later check.
    engine::GameObject& root = engine::GameObject::Create("Row");
    BuildResultItemRow(root, 10).InitContent(c.id, c.count);
    EXPECT_EQ(Label(root, "Name"), "[ " + Text("ITEM_" + std::to_string(c.id)) + " ]");
    EXPECT_EQ(Label(root, "Count"), "X " + std::to_string(c.count));
    EXPECT_EQ(Sprite(root), c.frame);
    EXPECT_EQ(Sprite(root, "ItemImg/Img"), c.icon);
    EXPECT_EQ(Label(root, "AbilityName1"), c.names1);
    EXPECT_EQ(Label(root, "AbilityValue1"), c.values1);
    EXPECT_EQ(Label(root, "AbilityName2"), c.names2);
    EXPECT_EQ(Label(root, "AbilityValue2"), c.values2);
    // The coin picture and the price must appear or vanish together.
    EXPECT_EQ(Shown(root, "Sprite"), c.coin);
    EXPECT_EQ(Shown(root, "Gold"), c.coin);
    if (c.coin) {
      EXPECT_EQ(Label(root, "Gold"), c.gold);
    }
  }
}

TEST_F(ResultRowsTest, PortraitsAsATable) {
  CharacterManager& characters = CharacterManager::GetInst();
  auto hair = std::make_shared<CharacterManager::HairData>();
  hair->m_iId = 4;
  hair->m_strCitizenResName = "bob";
  hair->m_strMutationResName = "spikes";
  characters.m_lHairDataList.push_back(hair);
  // One face with two names, so the expected sprite tells which style was drawn: "face_a" for a
  // citizen, "face_m" for a mutant.
  auto face = std::make_shared<CharacterManager::FaceData>();
  face->m_iId = 5;
  face->m_strCitizenResName = "face_a";
  face->m_strMutationResName = "face_m";
  characters.m_lFaceDataList.push_back(face);
  // This suit is not shared between the sexes, so the woman's portrait needs the "_w" ending:
  // "thumbnail_coat_w".
  AddItem(20, 2, 1, "coat");
  auto suit = std::make_shared<ItemManager::ItemSuitData>();
  suit->m_iSuitItemId = 20;
  ItemManager::GetInst().m_lItemSuitDataList.push_back(suit);
  AddItem(21, 2, 1, "cape");
  auto shared = std::make_shared<ItemManager::ItemSuitData>();
  shared->m_iSuitItemId = 21;
  // A shared suit has one picture for both sexes, so no ending is added: "thumbnail_cape".
  shared->m_isSexSharing = true;
  ItemManager::GetInst().m_lItemSuitDataList.push_back(shared);

  struct Case {
    const char* what;
    int sex, skin, hairId, rare, suitId;
    citizenportrait::Style style;
    const char* mood;
    std::string frame, body, face, suit;
    bool hairShown;
  };
  using S = citizenportrait::Style;
  // Skin 1, 2 and 3 select caucasian, asian and african, and the rare type selects the frame. The
  // mutant's body has no sex ending, and its face stays "_happy" although "_angry" is passed in.
  // Hair id 0 means bald and hides the hair layer.
  const Case cases[] = {
      {"woman, asian, suit", 2, 2, 4, 1, 20, S::Citizen, "_sad", "lobby_content_profilebox", "thumbnail_asian_w",
       "thumbnail_face_a_sad", "thumbnail_coat_w", true},
      {"woman, sex-shared suit", 2, 1, 4, 2, 21, S::Citizen, "_happy", "lobby_content_profilebox_rare",
       "thumbnail_caucasian_w", "thumbnail_face_a_happy", "thumbnail_cape", true},
      {"bald mutant", 1, 3, 0, 3, 0, S::Mutant, "_angry", "lobby_content_profilebox_uniq", "thumbnail_mu_african",
       "thumbnail_mu_face_m_happy", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject& img = engine::GameObject::Create("CitizenImg");
    img.AddComponent<engine::ui::Sprite>("lobby", "");
    // The portrait's layers are built by hand under the names that the checks below look up.
    for (const char* layer : {"Body", "Hair", "Face", "Suit", "Mask"}) {
      engine::GameObject::Create(layer, &img).AddComponent<engine::ui::Sprite>("thumbnail", "");
    }
    CharacterManager::CharacterBaseData base;
    base.m_iSexType = c.sex;
    base.m_iSkinColorId = c.skin;
    base.m_iHairId = c.hairId;
    base.m_iFaceId = 5;
    base.m_iRareType = c.rare;
    std::vector<ItemManager::Item> equipped;
    // Suit id 0 stands for nothing equipped, so the list stays empty and the suit layer must be
    // hidden.
    if (c.suitId != 0) equipped.push_back({c.suitId, 1});
    citizenportrait::Draw(img, base, equipped, c.style, c.mood);
    EXPECT_EQ(Sprite(img), c.frame);
    EXPECT_EQ(Sprite(img, "Body"), c.body);
    EXPECT_EQ(Sprite(img, "Face"), c.face);
    EXPECT_EQ(Shown(img, "Hair"), c.hairShown);
    EXPECT_EQ(Shown(img, "Suit"), c.suitId != 0);
    if (c.suitId != 0) {
      EXPECT_EQ(Sprite(img, "Suit"), c.suit);
    }
    // No case equips a mask, so this layer must be off each time.
    EXPECT_FALSE(Shown(img, "Mask"));
  }
}

TEST_F(ResultRowsTest, AMoodNeedsAHappinessAboveTheSadLineAndADesireMakesItAngry) {
  for (const char* key : {"SAD_HAPPINESS", "BASIC_HAPPINESS", "MAX_HAPPINESS", "DEFAULT_MAX_HP", "DEFAULT_MAX_RP", "DEFAULT_SPEED"}) {
    GlobalManager::GetInst().m_dGlobalMap[key] = "50";
  }
  CharacterManager::CharacterOwn citizen;
  citizen.m_pData->m_iGrade = 2;
  // The rate is measured first and the sad line is then placed exactly on it and one below it, so
  // the test needs no knowledge of the formula. It relies on the rate not changing with
  // SAD_HAPPINESS.
  const int rate = CharacterManager::GetInst().GetNowHappinessRate(citizen);
  GlobalManager::GetInst().m_dGlobalMap["SAD_HAPPINESS"] = std::to_string(rate);
  EXPECT_EQ(citizenportrait::Mood(citizen), "_sad");  // equal is not above
  GlobalManager::GetInst().m_dGlobalMap["SAD_HAPPINESS"] = std::to_string(rate - 1);
  EXPECT_EQ(citizenportrait::Mood(citizen), "_happy");
  // Happiness is still above the sad line here, so the desire has to win over "_happy".
  citizen.m_iDesireId = 3;
  EXPECT_EQ(citizenportrait::Mood(citizen), "_angry");
}

TEST_F(ResultRowsTest, ARescuedCitizenIsDrawnAsAMutantWithItsPollutionPips) {
  for (const int pollution : {0, 3}) {
    SCOPED_TRACE(pollution);
    CharacterManager::TempCharacterOwn survivor;
    survivor.m_pData->m_iGrade = 2;
    survivor.m_pData->m_iSkinColorId = 1;
    survivor.m_pData->m_iRareType = 2;
    survivor.m_pData->m_strName = "Haneul";
    survivor.m_pData->m_iJobId = 3;
    // Both numbers of the pollution label come from this start level: 3 gives "3 / 3" with three
    // pips, 0 gives "0 / 0" with none.
    survivor.m_pData->m_iStartPollutionLevel = pollution;
    engine::GameObject& root = engine::GameObject::Create("Survivor");
    PlayScene_CharacterContent& row = BuildResultCharacterRow(root, 10);
    row.Init(survivor);
    row.Init(survivor);  // filled twice: the pips are not doubled
    EXPECT_EQ(Sprite(root), "lobby_content_box_small_rare");
    EXPECT_EQ(Sprite(root, "CitizenImg"), "lobby_content_profilebox_rare");
    // The survivor is given no mutant flag here; the row itself chooses the mutant body set, with
    // skin 1 as caucasian.
    EXPECT_EQ(Sprite(root, "CitizenImg/Body"), "thumbnail_mu_caucasian");
    EXPECT_EQ(Label(root, "Name"), Text("NAME") + " : Haneul");
    EXPECT_EQ(Label(root, "Job"), Text("JOB") + " : " + Text("JOB_3"));
    EXPECT_EQ(Sprite(root, "JobIcon"), "lobby_icon_facilities_3");
    EXPECT_EQ(Label(root, "PollutionLabel"), std::to_string(pollution) + " / " + std::to_string(pollution));
    // Counted without a frame in between, so the second fill must take the old pips out of the
    // grid at once. Simply adding would give 6 for a level of 3.
    EXPECT_EQ(row.m_pPollutionLevelGrid->GetChildCount(), static_cast<std::size_t>(pollution));
  }
}

}  // namespace
