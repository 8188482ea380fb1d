// The shelter tables: "shelter_rooms", "shelter_room_levels", "shelter_room_slots",
// "shelter_floors" and "shelter_floors_unlock_conditions" become the room catalogue and
// the floor lists of RoomManager, and its lookups find them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CsvManager.h"
#include "data/TableReader.h"
#include "model/RoomManager.h"
#include "model/TutorialTables.h"
#include "platform/archive/TextArchive.h"
#include "support/TableParserFixture.h"

namespace {

using Asset = platform::ArchiveAsset;

using testsupport::Table;

class ShelterTablesTest : public testsupport::TableParserTest {
 protected:
  /// Room kind 3 has levels 1 and 2 around a row of kind 4 (and a repeated level 2).
  static void LoadLevels() {
    // The columns stand in shuffled order and include a "memo" the test never looks up, so values
    // can only land in the right fields if the parser goes by header name. The kind 4 row splits
    // the kind 3 rows to show that grouping does not need neighbouring rows.
    Parse(&CsvManager::ShelterRoomLevelsSetting, "shelter_room_levels",
          Table({"skinName;hp;upgradeGold;plusMaxInsideCharacterCnt;plusHappiness;productGold;slots;level;"
                 "shelterRoomId;memo",
                 "cure_1;50;500;4;1;10;[1];1;3;a", "gate_1;900;0;0;0;0;[];1;4;b",
                 "cure_2;80;1500;6;2;20;[1,2];2;3;c", "cure_2b;0;0;0;0;0;[];2;3;d"}));
  }
};

TEST_F(ShelterTablesTest, RoomKindRows) {
  // Again a shuffled header with an extra "note" column. The first row reads as plusExp 2, id 1,
  // relationAbilityType 4, type 2, typeKind 1, plusHappiness 5 and relationJobId 3, the values
  // expected below.
  Parse(&CsvManager::ShelterRoomSetting, "shelter_rooms",
        Table({"plusExp;id;relationAbilityType;type;note;typeKind;plusHappiness;relationJobId",
               "2;1;4;2;x;1;5;3", "0;6;0;6;y;0;0;0"}));
  const RoomManager& rooms = RoomManager::GetInst();
  ASSERT_EQ(rooms.m_lRoomsData.size(), 2u);
  const auto room = rooms.GetRoomData(1);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->m_iType, 2);
  EXPECT_EQ(room->m_iTypeKind, 1);
  EXPECT_EQ(room->m_iRelationJobId, 3);
  EXPECT_EQ(room->m_iPlusHappiness, 5);
  EXPECT_EQ(room->m_iRelationAbilityType, 4);
  EXPECT_EQ(room->m_iPlusExp, 2);
  // The list keeps file order, so index 1 is the row with id 6.
  EXPECT_EQ(rooms.m_lRoomsData[1]->m_iId, 6);
  // The lookup goes by id, not by position or count: two rows are loaded, yet 2 finds nothing.
  EXPECT_EQ(rooms.GetRoomData(2), nullptr);
}

TEST_F(ShelterTablesTest, LevelRowsAreGroupedByRoomKindInFileOrder) {
  LoadLevels();
  const RoomManager& rooms = RoomManager::GetInst();
  const RoomManager::RoomLevelDataList* cure = rooms.GetRoomLevelData(3);
  ASSERT_NE(cure, nullptr);
  ASSERT_EQ(cure->size(), 3u);
  EXPECT_EQ(cure->at(0)->m_iLevel, 1);
  EXPECT_EQ(cure->at(1)->m_iLevel, 2);
  // The repeated level 2 is kept as a third entry rather than replacing or merging with the
  // earlier one.
  EXPECT_EQ(cure->at(2)->m_strSkinName, "cure_2b");
  ASSERT_NE(rooms.GetRoomLevelData(4), nullptr);
  EXPECT_EQ(rooms.GetRoomLevelData(4)->size(), 1u);
  // A kind without rows gives a null pointer, not an empty list, so callers must check before they
  // dereference.
  EXPECT_EQ(rooms.GetRoomLevelData(5), nullptr);

  const RoomManager::RoomLevelData& level2 = *cure->at(1);
  // Some fields are named differently from their columns: productGold (20) is stored in
  // m_iCreateGold, and plusMaxInsideCharacterCnt (6) in m_iPlusCitizenLive.
  EXPECT_EQ(level2.m_iCreateGold, 20);
  EXPECT_EQ(level2.m_iPlusHappiness, 2);
  EXPECT_EQ(level2.m_iPlusCitizenLive, 6);
  EXPECT_EQ(level2.m_iUpgradeGold, 1500);
  EXPECT_EQ(level2.m_iHp, 80);
  EXPECT_EQ(level2.m_aSlot, (std::vector<int>{1, 2}));
  EXPECT_EQ(level2.m_strSkinName, "cure_2");

  // Level lookups: the first row of a level; the last row in table order; the row count.
  EXPECT_EQ(rooms.GetRoomLevelDataByLevel(3, 2), cure->at(1));
  EXPECT_EQ(rooms.GetRoomLevelDataByLevel(3, 3), nullptr);
  EXPECT_EQ(rooms.GetRoomLevelDataByLevel(9, 1), nullptr);
  // The last row wins here even though its level is the same as the row before it, so this can
  // differ from GetRoomLevelDataByLevel for the same level.
  EXPECT_EQ(rooms.GetRoomLastLevelData(3), cure->at(2));
  EXPECT_EQ(rooms.GetRoomLastLevelData(9), nullptr);
  // The result is 3 although the highest level in the rows is 2, because rows are counted and
  // level numbers are not compared. The two agree only when a kind has one row for each level,
  // starting at 1.
  EXPECT_EQ(rooms.GetRoomMaxLevel(3), 3);
  EXPECT_EQ(rooms.GetRoomMaxLevel(9), 0);

  // The now and next lookups need only the room kind and level of a floor record, so a hand-made
  // one is enough.
  RoomManager::RoomFloorData floor;
  floor.m_iShelterRoomId = 3;
  floor.m_iLevel = 1;
  EXPECT_EQ(rooms.GetRoomNowLevelData(floor), cure->at(0));
  // The next level is found by number: level 1 leads to the first row with level 2, which is
  // "cure_2" and not "cure_2b".
  EXPECT_EQ(rooms.GetRoomNextLevelData(floor), cure->at(1));
  floor.m_iLevel = 2;
  // From level 2 the search is for level 3, which has no row. The repeated level 2 row that
  // follows in the list is not taken as a next level.
  EXPECT_EQ(rooms.GetRoomNextLevelData(floor), nullptr);

  // A new load clears every kind first.
  Parse(&CsvManager::ShelterRoomLevelsSetting, "shelter_room_levels",
        Table({"shelterRoomId;level;slots;productGold;plusHappiness;plusMaxInsideCharacterCnt;upgradeGold;hp;skinName",
               "4;1;[];0;0;0;0;1000;gate"}));
  // Kind 3 does not occur in the second table at all, so its old rows can only be gone because the
  // load cleared them.
  EXPECT_EQ(rooms.GetRoomLevelData(3), nullptr);
  EXPECT_EQ(rooms.GetRoomLevelDataByLevel(4, 1)->m_iHp, 1000);
}

TEST_F(ShelterTablesTest, SlotRowsAreGroupedByRoomKind) {
  // The two rows of kind 1 stand on either side of the kind 2 row, and one position is written in
  // whole numbers.
  Parse(&CsvManager::ShelterRoomSlotsSetting, "shelter_room_slots",
        Table({"direction;position;extra;slot;animationType;shelterRoomId", "0;[-300.0,-80.5];-;1;1;1",
               "1;[300,-80];-;1;2;2", "1;[0.25,100.0];-;2;3;1"}));
  const RoomManager& rooms = RoomManager::GetInst();
  const RoomManager::RoomSlotDataList* live = rooms.GetRoomSlotData(1);
  ASSERT_NE(live, nullptr);
  ASSERT_EQ(live->size(), 2u);
  EXPECT_EQ(live->at(0)->m_iSlot, 1);
  EXPECT_EQ(live->at(0)->m_iAnimationtype, 1);
  EXPECT_EQ(live->at(0)->m_iDirection, 0);
  // Exact comparison of floats works here because values such as -80.5 and 0.25 have exact binary
  // forms.
  EXPECT_EQ(live->at(0)->m_aPosition, (std::vector<float>{-300.0f, -80.5f}));
  EXPECT_EQ(live->at(1)->m_iSlot, 2);
  EXPECT_EQ(live->at(1)->m_aPosition, (std::vector<float>{0.25f, 100.0f}));
  ASSERT_NE(rooms.GetRoomSlotData(2), nullptr);
  // Whole numbers in a position cell are read as floats: [300,-80] becomes 300.0 and -80.0.
  EXPECT_EQ(rooms.GetRoomSlotData(2)->at(0)->m_aPosition, (std::vector<float>{300.0f, -80.0f}));
  EXPECT_EQ(rooms.GetRoomSlotData(3), nullptr);
}

TEST_F(ShelterTablesTest, FloorsShareOneRecordBetweenTheTwoListsButNotWithTheTutorial) {
  // The line of bare semicolons has six empty cells, one for each column. It is skipped rather
  // than read as a floor, so four lines give three records and the rows after it still load.
  Parse(&CsvManager::ShelterDefaultFloorsSetting, "shelter_floors",
        Table({"unlockConditionIds;shelterRoomId;memo;floor;id;unlockGold", "[];4;a;1;11;0", ";;;;;",
               "[1,2];1;b;2;12;300", "[3];2;c;3;13;900"}));
  RoomManager& rooms = RoomManager::GetInst();
  ASSERT_EQ(rooms.m_lRoomFloorData->size(), 3u);
  ASSERT_EQ(rooms.m_lOriginalRoomFloorData->size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    // This compares the pointers, not the contents: both lists must hold the very same record at
    // each index.
    EXPECT_EQ(rooms.m_lRoomFloorData->at(i), rooms.m_lOriginalRoomFloorData->at(i));
  }
  const auto floor = rooms.GetRoomFloorData(12);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->m_iNowFloor, 2);
  EXPECT_EQ(floor->m_iShelterRoomId, 1);
  EXPECT_EQ(floor->m_iUnlockGold, 300);
  EXPECT_EQ(floor->m_aUnlockConditionId, (std::vector<int>{1, 2}));
  // Level, lock state and work slots have no column in the table. They are the starting values of
  // a freshly loaded floor: level 1, locked, with no one at work.
  EXPECT_EQ(floor->m_iLevel, 1);
  EXPECT_TRUE(floor->m_isLock);
  EXPECT_TRUE(floor->m_dWorkSlotList.empty());
  // Here 3 is the floor number, which belongs to the record with id 13 at index 2.
  // GetRoomFloorData takes the id instead, so the two arguments must not be mixed up.
  EXPECT_EQ(rooms.GetRoomFloorDataByFloor(3), rooms.m_lRoomFloorData->at(2));
  EXPECT_EQ(rooms.GetRoomFloorDataByFloor(4), nullptr);
  EXPECT_EQ(rooms.GetRoomFloorData(99), nullptr);
  // This overload searches whichever list it is given, so the same lookup serves the original
  // floors and the tutorial's.
  EXPECT_EQ(RoomManager::GetRoomFloorData(*rooms.m_lOriginalRoomFloorData, 13)->m_iNowFloor, 3);

  // The tutorial's floors are records of their own: locking changes stay apart.
  const TutorialTables& tutorial = TutorialTables::GetInst();
  ASSERT_EQ(tutorial.m_lTutoRoomFloorData->size(), 3u);
  const auto tutorialFloor = RoomManager::GetRoomFloorData(*tutorial.m_lTutoRoomFloorData, 12);
  ASSERT_NE(tutorialFloor, nullptr);
  // Both lookups used id 12, yet the pointers must differ, since unlocking a floor in the tutorial
  // would otherwise unlock it in the shelter as well.
  EXPECT_NE(tutorialFloor, floor);
  tutorialFloor->m_isLock = false;
  EXPECT_TRUE(floor->m_isLock);
  // A change through the own list shows in the original list.
  rooms.m_lRoomFloorData->at(1)->m_iLevel = 3;
  EXPECT_EQ(rooms.m_lOriginalRoomFloorData->at(1)->m_iLevel, 3);
  EXPECT_EQ(tutorialFloor->m_iLevel, 1);

  // A reload replaces every floor list.
  Parse(&CsvManager::ShelterDefaultFloorsSetting, "shelter_floors",
        Table({"id;floor;shelterRoomId;unlockGold;unlockConditionIds", "21;1;4;0;[]"}));
  // Three floors were loaded before; appending instead of replacing would give four.
  EXPECT_EQ(rooms.m_lRoomFloorData->size(), 1u);
  EXPECT_EQ(rooms.m_lOriginalRoomFloorData->size(), 1u);
  EXPECT_EQ(tutorial.m_lTutoRoomFloorData->size(), 1u);
}

TEST_F(ShelterTablesTest, FloorUnlockConditionRows) {
  // The third row repeats id 1 and has blanks around its refId, to cover both cases in one load.
  Parse(&CsvManager::ShelterFloorsUnlockConditions, "shelter_floors_unlock_conditions",
        Table({"refId;ref;id;type;x", "4;1;1;1;-", "104;3;2;2;-", " 7 ;0;1;3;dup"}));
  const RoomManager& rooms = RoomManager::GetInst();
  ASSERT_EQ(rooms.m_lFloorUnlockConditionData.size(), 3u);
  // Both rows with id 1 stay in the list, and the lookup returns the first of them.
  EXPECT_EQ(rooms.GetFloorUnlockCondition(1), rooms.m_lFloorUnlockConditionData[0]);
  const auto items = rooms.GetFloorUnlockCondition(2);
  ASSERT_NE(items, nullptr);
  EXPECT_EQ(items->m_iType, 2);
  EXPECT_EQ(items->m_iRefId, 104);
  EXPECT_EQ(items->m_iRef, 3);
  EXPECT_EQ(rooms.m_lFloorUnlockConditionData[2]->m_iRefId, 7);  // blanks around an integer
  EXPECT_EQ(rooms.GetFloorUnlockCondition(3), nullptr);
}

TEST_F(ShelterTablesTest, BadCellsStopTheTableAtTheirRow) {
  // Each case pairs a parser with its table name, a faulty text and the piece of the error message
  // that must point at the fault.
  struct Case {
    const char* what;
    Parser parser;
    const char* table;
    std::string text;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"a slot list of fractions", &CsvManager::ShelterRoomLevelsSetting, "shelter_room_levels",
       Table({"shelterRoomId;level;slots;productGold;plusHappiness;plusMaxInsideCharacterCnt;upgradeGold;hp;skinName",
              "1;1;[1];0;0;4;500;50;a", "1;2;[1.5];0;0;4;500;50;b"}),
       "line 3, column 'slots'"},
      {"a position that is no list", &CsvManager::ShelterRoomSlotsSetting, "shelter_room_slots",
       Table({"shelterRoomId;slot;position;animationType;direction", "1;1;{};1;0"}), "line 2, column 'position'"},
      {"an empty room key", &CsvManager::ShelterRoomSlotsSetting, "shelter_room_slots",
       Table({"slot;shelterRoomId;position;animationType;direction", "1; ;[0,0];1;0"}),
       "line 2, column 'shelterRoomId'"},
      {"a missing floor column", &CsvManager::ShelterDefaultFloorsSetting, "shelter_floors",
       Table({"id;floor;shelterRoomId;unlockGold", "1;1;4;0"}), "line 1: the header lacks the column 'unlockConditionIds'"},
      {"a word in an integer cell", &CsvManager::ShelterRoomSetting, "shelter_rooms",
       Table({"id;type;typeKind;relationJobId;plusHappiness;relationAbilityType;plusExp", "1;live;1;2;5;1;0"}),
       "line 2, column 'type'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // If a parser does not throw, this text stays in place, matches neither search below and is
    // printed as the reason for the failure.
    std::string error = "no error";
    try {
      Parse(c.parser, c.table, c.text);
    } catch (const TableError& e) {
      error = e.what();
    }
    // Every message must also name its table in quotes, since the same column names occur in
    // several tables.
    EXPECT_NE(error.find(std::string("table '") + c.table + "'"), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // The level table kept the row before the bad one.
  const RoomManager::RoomLevelDataList* levels = RoomManager::GetInst().GetRoomLevelData(1);
  // Rows are stored as they are read and are not rolled back on an error. Kind 1 therefore still
  // has its level 1 row from the first case; the later cases load other tables and leave it alone.
  ASSERT_NE(levels, nullptr);
  EXPECT_EQ(levels->size(), 1u);
}

}  // namespace
