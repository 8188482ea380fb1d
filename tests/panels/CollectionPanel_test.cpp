// The collection book, opened from the lobby's menu and browsed tab by tab by taps: the
// counters and orders of the six tabs, collected and locked rows of each kind, the ability
// columns, the named citizens' portraits and sliders, and the book opening on its first tab.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MonsterManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "frame/PanelUi.h"
#include "frame/LanguageManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "panels/PanelFixture.h"
#include "panels/economy/LobbyScene_CollectionPanel.h"

namespace {

using paneltest::PanelFixture;

constexpr const char* kBook = "UI Root/CollectionPanel";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string Row(int n) { return std::string(kBook) + "/List/Table/Row" + std::to_string(n); }

class CollectionPanelTest : public PanelFixture {
 protected:
  void OpenBook() {
    Tap("UI Root/BasicPanel/BelowMenus/MenuGrid/CollectionBtn");
    Tick();
  }
  void TapTab(const std::string& tab) {
    Tap(std::string(kBook) + "/ShowGrid/" + tab);
    Tick();
  }
  /// The ids of the current tab's rows, top to bottom.
  std::vector<int> RowIds() const {
    std::vector<int> ids;
    for (int n = 0;; ++n) {
      engine::GameObject* row = engine::GameObject::Find(Row(n));
      if (row == nullptr) return ids;
      ids.push_back(row->GetComponent<LobbyScene_CollectionContent>()->m_iRefId);
    }
  }
  std::string SpriteOf(const std::string& path) const {
    engine::GameObject* object = engine::GameObject::Find(path);
    auto* sprite = object != nullptr ? object->GetComponent<engine::ui::Sprite>() : nullptr;
    return sprite != nullptr ? sprite->GetAtlas() + "/" + sprite->GetSpriteName() : "<none>";
  }
  static void Collect(int itemId) { ItemManager::GetInst().GetItemData(itemId)->m_isCollect = true; }
  static void Kill(int monsterId) {
    for (const auto& m : MonsterManager::GetInst().m_lMonsterDataList) {
      if (m->m_iId == monsterId) m->m_isKill = true;
    }
  }
  static void Meet(int namedId) {
    for (const auto& c : CharacterManager::GetInst().m_lCitizenNamedDataList) {
      if (c->m_iId == namedId) c->m_isCollect = true;
    }
  }
};

TEST_F(CollectionPanelTest, EachTabCountsItsCollectedEntriesAndListsThemInItsOrder) {
  Collect(104);
  Collect(202);
  Collect(203);
  Kill(5);
  Meet(3);
  // A suit of another use grade is never listed; a material whatever its use grade.
  ItemManager::GetInst().GetItemData(201)->m_iUseGrade = 1;
  ItemManager::GetInst().GetItemData(105)->m_iUseGrade = 3;
  StartLobby();
  OpenBook();
  const struct {
    const char* tab;
    std::string count;
    std::vector<int> order;  // empty: checked below
  } cases[] = {
      {"MaterialBtn", "1 / 5", {101, 102, 105, 103, 104}},
      {"SuitBtn", "2 / 2", {202, 203}},
      {"MaskBtn", "0 / 3", {301, 302, 303}},
      {"BotBtn", "0 / 3", {401, 402, 403}},
      {"MonsterBtn", "1 / 8", {}},
      {"NamedCitizenBtn", "1 / 3", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tab);
    TapTab(c.tab);
    EXPECT_EQ(Label(std::string(kBook) + "/Count"), c.count);
    if (!c.order.empty()) {
      EXPECT_EQ(RowIds(), c.order);
    }
  }
  // Named citizens by rarity (Hana is rare, the two others unique, in any order among
  // themselves); monsters by grade.
  const std::vector<int> named = RowIds();
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[0], 3);
  EXPECT_EQ(std::set<int>(named.begin() + 1, named.end()), (std::set<int>{1, 2}));
  TapTab("MonsterBtn");
  int lastGrade = 0;
  for (const int id : RowIds()) {
    for (const auto& m : MonsterManager::GetInst().m_lMonsterDataList) {
      if (m->m_iId != id) continue;
      EXPECT_GE(m->m_iGrade, lastGrade) << id;
      lastGrade = m->m_iGrade;
    }
  }
  EXPECT_EQ(RowIds().size(), 8u);
}

TEST_F(CollectionPanelTest, CollectedRowsShowTheirPictureNameAndAbilitiesAndLockedOnesAPlaceholder) {
  Collect(104);
  Collect(401);
  Kill(5);
  Meet(1);
  StartLobby();
  OpenBook();
  // The book opens on the named citizens: Hana (rare, not met) first, locked.
  EXPECT_EQ(RowIds()[0], 3);
  EXPECT_TRUE(Shown(Row(0) + "/Lock"));
  EXPECT_EQ(SpriteOf(Row(0)), "lobby/lobby_content_box_small_rare");
  EXPECT_EQ(SpriteOf(Row(0) + "/NamedCitizen/CitizenImg/Hair"), "lobby/lobby_collection_citizen");
  for (const char* hidden : {"CitizenImg/Body", "CitizenImg/Face", "CitizenImg/Suit", "CitizenImg/Mask", "Name", "Job",
                             "AbilityGrid"}) {
    EXPECT_FALSE(Shown(Row(0) + "/NamedCitizen/" + hidden)) << hidden;
  }
  // Mira, met: her portrait with her suit and mask, her name, job and ability sliders.
  const int mira = RowIds()[1] == 1 ? 1 : 2;
  const std::string card = Row(mira) + "/NamedCitizen/";
  EXPECT_FALSE(Shown(Row(mira) + "/Lock"));
  EXPECT_EQ(SpriteOf(Row(mira)), "lobby/lobby_content_box_small_uniq");
  EXPECT_EQ(SpriteOf(card + "CitizenImg"), "lobby/lobby_content_profilebox_uniq");
  EXPECT_EQ(SpriteOf(card + "CitizenImg/Body"), "thumbnail/thumbnail_asian_w");
  EXPECT_TRUE(Shown(card + "CitizenImg/Suit"));
  EXPECT_TRUE(Shown(card + "CitizenImg/Mask"));
  EXPECT_EQ(SpriteOf(card + "CitizenImg/Mask"), "thumbnail/thumbnail_mask_gas_mask");
  EXPECT_NE(SpriteOf(card + "CitizenImg/Face").find("_happy"), std::string::npos);
  EXPECT_EQ(Label(card + "Name"), Text("NAME") + " : Mira");
  EXPECT_EQ(Label(card + "Job"), Text("JOB") + " : " + Text("JOB_2"));
  const std::string conMax = GlobalManager::GetInst().GetConstValue("ABILITY_CON_MAX");
  EXPECT_EQ(Label(card + "AbilityGrid/Con/Label"), "6/" + conMax);
  EXPECT_FLOAT_EQ(panelui::GetBar(*engine::GameObject::Find(card + "AbilityGrid/Con"), "Slider"), 6.0f / std::stof(conMax));

  // Materials: the rare alloy, collected, with its picture, name and the pillage mark; a
  // scrap, locked, with the material placeholder.
  TapTab("MaterialBtn");
  const std::string scrap = Row(0) + "/Item/";
  EXPECT_TRUE(Shown(Row(0) + "/Lock"));
  EXPECT_FALSE(Shown(scrap + "Name"));
  EXPECT_FALSE(Shown(scrap + "AbilityName1"));
  EXPECT_EQ(SpriteOf(scrap + "ImgBack/Img"), "lobby/lobby_collection_material");
  const std::string alloy = Row(4) + "/Item/";
  EXPECT_FALSE(Shown(Row(4) + "/Lock"));
  EXPECT_EQ(Label(alloy + "Name"), "[ " + Text("ITEM_104") + " ]");
  EXPECT_TRUE(Shown(alloy + "Pillage"));
  EXPECT_EQ(SpriteOf(alloy + "ImgBack/Img"), "item/item_rare_alloy");
  EXPECT_EQ(SpriteOf(alloy + "ImgBack"), "lobby/lobby_content_profilebox_uniq");
  EXPECT_EQ(Label(alloy + "AbilityName1"), "");

  // Bots: the drone's four entries, three in the first column, one in the second.
  TapTab("BotBtn");
  const std::string drone = Row(0) + "/Item/";
  EXPECT_EQ(SpriteOf(drone + "ImgBack/Img"), "inven/inven_pet_drone");
  EXPECT_EQ(Label(drone + "AbilityName1"), Text("ATTACK_DAMAGE") + "\n" + Text("ATTACK_DELAY") + "\n" + Text("DETECT_RANGE"));
  EXPECT_EQ(Label(drone + "AbilityValue1"), ": 3\n: 1\n: 5");
  EXPECT_EQ(Label(drone + "AbilityName2"), Text("MISSILE_FEATURE_FEATURE"));
  EXPECT_EQ(Label(drone + "AbilityValue2"), ": " + Text("MISSILE_KNOCKBACK"));
  EXPECT_FALSE(Shown(drone + "Pillage"));
  EXPECT_EQ(SpriteOf(Row(1) + "/Item/ImgBack/Img"), "lobby/lobby_collection_bot");

  // Monsters: the queen killed, a crawler not.
  TapTab("MonsterBtn");
  EXPECT_FALSE(Shown(Row(0) + "/Monster/Name"));
  EXPECT_EQ(SpriteOf(Row(0) + "/Monster/MonsterImg/Img"), "lobby/lobby_collection_monster");
  const std::vector<int> monsters = RowIds();
  const int queen = static_cast<int>(std::find(monsters.begin(), monsters.end(), 5) - monsters.begin());
  EXPECT_EQ(Label(Row(queen) + "/Monster/Name"), Text("MONSTER_5"));
  EXPECT_EQ(SpriteOf(Row(queen) + "/Monster/MonsterImg/Img"), "monster_thumbnail/thumbnail_monster_hive_queen");
  EXPECT_FALSE(Shown(Row(queen) + "/Lock"));

  // Closed and opened again: back on the named citizens.
  Tap(std::string(kBook) + "/CloseBtn");
  EXPECT_FALSE(Shown(kBook));
  OpenBook();
  EXPECT_EQ(RowIds().size(), 3u);
  EXPECT_EQ(Label(std::string(kBook) + "/Count"), "1 / 3");
}

}  // namespace
