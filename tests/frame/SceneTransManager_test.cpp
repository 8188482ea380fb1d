// The lobby hand-over record: a fresh record, the gate HP arithmetic, lists held by
// reference, and a hand-over during a running fade.

#include "frame/SceneTransManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/SceneManager.h"
#include "frame/AutoFade.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::SceneManager;
using ViewPoint = SceneTransManager::ViewPoint;

// The fades end in a scene load by name, so both target scenes must be registered. Their builders
// are empty because the tests only read the name of the active scene.
class SceneTransManagerTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    for (const char* name : {"LobbyScene", "PlayScene"}) SceneManager::RegisterScene(name, [] {});
  }
};

TEST_F(SceneTransManagerTest, FreshRecordShowsThePlayerViewWithNothingHandedOver) {
  SceneTransManager& record = SceneTransManager::GetInst();
  EXPECT_EQ(record.GetLobbyViewPoint(), ViewPoint::ePlayerView);
  EXPECT_EQ(record.GetRoomFloorDataList(), nullptr);
  EXPECT_EQ(record.GetCharacterOwnList(), nullptr);
  EXPECT_EQ(record.GetBattleUnitList(), nullptr);
  EXPECT_EQ(record.GetGateHp(), 0);
  // Pins the numbers behind the names: the views count from 1, so a zero is none of them.
  EXPECT_EQ(static_cast<int>(ViewPoint::ePlayerView), 1);
  EXPECT_EQ(static_cast<int>(ViewPoint::eAttackerView), 2);
  EXPECT_EQ(static_cast<int>(ViewPoint::eDefenderView), 3);

  // Destroy drops the whole record; the next GetInst makes a new one, and the 7 stored here must
  // not survive in it.
  record.SetGateHp(7);
  SceneTransManager::Destroy();
  EXPECT_EQ(SceneTransManager::GetInst().GetGateHp(), 0);
}

TEST_F(SceneTransManagerTest, OffsetGateHpNeverGoesBelowZero) {
  struct Case {
    int start;
    int offset;
    int expected;
    // Expected return value of OffsetGateHp: true when the HP stands at 0 afterwards.
    bool broken;
  };
  // The sum is held between 0 and INT_MAX: 20 - 30 gives 0 instead of -10, and INT_MAX + 1 stays
  // at INT_MAX instead of wrapping. {0, 0} counts as broken although nothing was taken off, so the
  // result tells the state after the call, not whether this call broke the gate.
  const Case cases[] = {
      {20, -30, 0, true},  {20, -5, 15, false}, {20, -20, 0, true},        {20, 10, 30, false},
      {0, 0, 0, true},     {5, 0, 5, false},    {0, INT_MIN, 0, true},     {INT_MAX, 1, INT_MAX, false},
  };
  SceneTransManager& record = SceneTransManager::GetInst();
  for (const Case& c : cases) {
    record.SetGateHp(c.start);
    EXPECT_EQ(record.OffsetGateHp(c.offset), c.broken) << c.start << " " << c.offset;
    EXPECT_EQ(record.GetGateHp(), c.expected) << c.start << " " << c.offset;
  }
}

TEST_F(SceneTransManagerTest, HandOverKeepsTheVeryListsAndFadesToTheLobby) {
  RoomManager& rooms = RoomManager::GetInst();
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iGateHP = 120;
  SceneTransManager& record = SceneTransManager::GetInst();
  record.GoToLobbyScene(ViewPoint::ePlayerView, rooms.m_lRoomFloorData, player.m_lCharacterList, nullptr,
                        player.m_iGateHP);
  // The fade begins within the call, but the scene changes only while the frames run, hence the
  // Tick further down.
  EXPECT_TRUE(AutoFade::Fading());

  // A change made through the manager's list is the same change through the record's.
  auto floor = std::make_shared<RoomManager::RoomFloorData>();
  floor->m_iId = 4;
  rooms.m_lRoomFloorData->push_back(floor);
  player.m_lCharacterList->push_back(std::make_shared<CharacterManager::CharacterOwn>());
  // Fatal on purpose: front() on the next line needs a list that is not empty.
  ASSERT_EQ(record.GetRoomFloorDataList()->size(), 1u);
  EXPECT_EQ(record.GetRoomFloorDataList()->front(), floor);
  EXPECT_EQ(record.GetCharacterOwnList(), player.m_lCharacterList);
  EXPECT_EQ(record.GetBattleUnitList(), nullptr);
  EXPECT_EQ(record.GetGateHp(), 120);

  Tick(kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LobbyScene");
}

TEST_F(SceneTransManagerTest, HandOverDuringAFadeOverwritesTheValuesButStartsNoSecondLoad) {
  // A fade to another scene is started first and left part of the way through, so that the
  // hand-over meets it while it runs.
  AutoFade::LoadLevel("PlayScene");
  Tick(5);
  auto floors = std::make_shared<RoomManager::RoomFloorDataList>();
  auto citizens = std::make_shared<CharacterManager::CharacterOwnList>();
  auto raiders = std::make_shared<CharacterManager::CharacterOwnList>();
  SceneTransManager& record = SceneTransManager::GetInst();
  // The record is written whether or not the fade request is taken, so its values can be newer
  // than the scene that finally loads.
  record.GoToLobbyScene(ViewPoint::eAttackerView, floors, citizens, raiders, 55);
  EXPECT_EQ(record.GetLobbyViewPoint(), ViewPoint::eAttackerView);
  EXPECT_EQ(record.GetRoomFloorDataList(), floors);
  EXPECT_EQ(record.GetCharacterOwnList(), citizens);
  EXPECT_EQ(record.GetBattleUnitList(), raiders);
  EXPECT_EQ(record.GetGateHp(), 55);

  // Long enough for the running fade and for a second one after it; had the lobby load been
  // queued, it would show in the active scene by now.
  Tick(4 * kFadeFrames);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "PlayScene");
}

}  // namespace
