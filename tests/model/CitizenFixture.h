/*
 * Builds catalogue rows in memory and wipes shared state around each test, so a test can state its
 * whole world in a few calls. The managers are process-wide singletons: the helpers push rows
 * straight into their public lists, and the code under test reads those same lists. Item helpers
 * write a general row first, then a type-specific row tied to it by the same id. Characters are
 * made outside the managers and handed to the test. Nothing here checks for duplicate ids, so a
 * test must pick distinct ones.
 */
#pragma once
// A small catalogue built directly in the managers for the citizen record, stat and
// server-object tests: item rows (suits, masks, bots), level and ability rows, global
// constants, floors and citizens, with every singleton they touch reset around each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "frame/LanguageManager.h"
#include "frame/SceneTransManager.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

namespace citizentest {

using Character = CharacterManager::CharacterOwn;
using CharacterPtr = CharacterManager::CharacterOwnPtr;

// Values for m_iType on an item row. Lookups by type, such as isEquipItem and
// RemoveEquipItemByType, are called with the same numbers.
constexpr std::int32_t kSuit = 2;
constexpr std::int32_t kMask = 3;
constexpr std::int32_t kBot = 4;

class CitizenFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  // Runs before and after a test, so neither leftovers from an earlier suite nor this test's rows
  // reach the next one. The inventory hooks and the server time stamp need their own resets beside
  // the Destroy calls.
  static void ResetAll() {
    CharacterManager::Destroy();
    ItemManager::Destroy();
    InventoryManager::Destroy();
    InventoryManager::ResetHooks();
    RoomManager::Destroy();
    PlayerManager::Destroy();
    SceneTransManager::Destroy();
    MapManager::Destroy();
    GlobalManager::Destroy();
    LanguageManager::Destroy();
    platform::Settings::Reset();
    platform::Clock::Reset();
    SubUtill::m_iServerTimeStamp = 0;
  }

  static CharacterManager& Catalogue() { return CharacterManager::GetInst(); }

  static void SetConst(const std::string& key, const std::string& value) {
    GlobalManager::GetInst().m_dGlobalMap[key] = value;
  }

  // Returns the row that is already listed, so a caller can still change its fields and the
  // manager sees the change.
  static ItemManager::ItemDataPtr AddItem(int id, int type) {
    auto row = std::make_shared<ItemManager::ItemData>();
    row->m_iId = id;
    row->m_iType = type;
    ItemManager::GetInst().m_lItemDataList.push_back(row);
    return row;
  }

  /// A suit item with its stat row.
  static void AddSuit(int id, int con, int dex, int str, int luck, int plusRp) {
    AddItem(id, kSuit);
    auto row = std::make_shared<ItemManager::ItemSuitData>();
    row->m_iSuitItemId = id;
    row->m_iCon = con;
    row->m_iDex = dex;
    row->m_iStr = str;
    row->m_iLuck = luck;
    row->m_iPlusRp = plusRp;
    ItemManager::GetInst().m_lItemSuitDataList.push_back(row);
  }

  /// A mask item with its stat row.
  static void AddMask(int id, int con, int dex, int str, int luck, int plusRp) {
    AddItem(id, kMask);
    auto row = std::make_shared<ItemManager::ItemMaskData>();
    row->m_iMaskItemId = id;
    row->m_iCon = con;
    row->m_iDex = dex;
    row->m_iStr = str;
    row->m_iLuck = luck;
    row->m_iPlusRp = plusRp;
    ItemManager::GetInst().m_lItemMaskDataList.push_back(row);
  }

  /// A bot item with its row.
  static void AddBot(int id, int damage, float delay) {
    AddItem(id, kBot);
    auto row = std::make_shared<ItemManager::ItemBotData>();
    row->m_iBotItemId = id;
    row->m_iAttackDamage = damage;
    row->m_fAttackDelay = delay;
    ItemManager::GetInst().m_lItemBotDataList.push_back(row);
  }

  static void AddLevel(int level, int nextExp, int plusHp = 0, int plusRp = 0) {
    auto row = std::make_shared<CharacterManager::CitizenLevelData>();
    row->m_iLevel = level;
    row->m_iNextExp = nextExp;
    row->m_iPlusHp = plusHp;
    row->m_iPlusRp = plusRp;
    Catalogue().m_lCitizenLevelDataList.push_back(row);
  }

  /// Level rows (1, 100), (2, 300), (3, 600).
  static void AddThreeLevels() {
    AddLevel(1, 100, 0, 0);
    AddLevel(2, 300, 10, 1);
    AddLevel(3, 600, 20, 2);
  }

  // Appends with count 1, without looking at what is already worn and without taking anything from
  // the inventory, so the test alone decides the order of the equipment.
  static void Equip(Character& c, int id) {
    ItemManager::Item item;
    item.m_iId = id;
    item.m_iCount = 1;
    c.m_lEquipItem.push_back(item);
  }

  // In these tests grade 2 is a citizen and grade 1 a mutant. The write through m_pData relies on
  // the CharacterOwn constructor having allocated it. The character is not added to any list.
  static CharacterPtr MakeCharacter(int srl, int grade = 2) {
    auto c = std::make_shared<Character>();
    c->m_iId = srl;
    c->m_pData->m_iGrade = grade;
    return c;
  }

  // Stops at the first entry with the id; an absent id and an entry with count 0 both read as 0.
  static int InventoryCount(int id) {
    for (const ItemManager::Item& item : InventoryManager::GetInst().m_lItemInventory) {
      if (item.m_iId == id) return item.m_iCount;
    }
    return 0;
  }

  static std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
};

}  // namespace citizentest
