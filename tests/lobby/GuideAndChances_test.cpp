// The first-steps guide's pointers and pulse, the step-3 check, the gift box's decision,
// fall and tap, and the random event marks on production workers.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/Widget.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyAdBox.h"
#include "lobby/LobbyFixture.h"
#include "lobby/LobbyPanel.h"
#include "lobby/LobbyShelterGeometry.h"
#include "platform/Settings.h"

namespace {

using lobbytest::LobbyFixture;

// The helpers find rooms and pointers by looking at the live object tree, so the tests check what
// is really attached, next to the controller's own lists.
class GuideAndChancesTest : public LobbyFixture {
 protected:
  /// The first room view of a room type, in display order.
  engine::GameObject* RoomOfType(LobbyScene_Controller& lobby, int type) {
    // Children without a room component are passed over, and the search ends at the first match
    // even if later rooms have the same type.
    for (engine::GameObject* child : lobby.m_pRooms->GetChildren()) {
      auto* room = child->GetComponent<LobbyScene_Room>();
      if (room != nullptr && room->GetRoomType() == type) return child;
    }
    // Callers that use the result without a check rely on the fixture's shelter having a room of
    // that type.
    return nullptr;
  }
  static int Pointers(const engine::GameObject& target, const char* name) {
    int count = 0;
    // Compares only the start of the name, because an instantiated pointer is called
    // "NguiTutorialCursor(Clone)". Direct children alone are counted.
    for (engine::GameObject* child : target.GetChildren()) count += child->GetName().rfind(name, 0) == 0 ? 1 : 0;
    return count;
  }
  /// A tap of finger 0 at the screen point over a shelter world point.
  void TapWorld(LobbyScene_Controller& lobby, engine::Vector3 world) {
    // The shelter scrolls with the camera, so the pixel has to be worked out from the camera's
    // height at the moment of the tap.
    const float cameraY = lobby.m_pCamera->GetTransform().GetLocalPosition().y;
    const engine::Vector2 pixel = LobbyShelterGeometry::WorldToScreen({world.x, world.y}, cameraY);
    // Press and release use the same pixel and get a frame each, so the lobby sees the finger go
    // down before it goes up and sees no drag in between.
    engine::Input::QueueTouchPress(0, pixel);
    Tick();
    engine::Input::QueueTouchRelease(0, pixel);
    Tick();
  }
};

TEST_F(GuideAndChancesTest, APointerIsPutOnceTakenOffOnceAndDroppedWithItsTarget) {
  // Has to be set before the lobby starts. A pointer put up by the start would make the list sizes
  // below one too high.
  platform::Settings::Get().SetInt("ExploreStart", 1);  // no pointer of the first step
  LobbyScene_Controller& lobby = StartLobby();
  engine::GameObject& button = engine::GameObject::Create("MenuPopupBtn", lobby.m_pBasicPanel);
  // The depth is picked for the check below: the pointer must lie one above its button, so 7 gives
  // 8.
  button.AddComponent<engine::ui::Sprite>("lobby", "btn").SetDepth(7);
  lobby.GuideFocusOn(&button, true);
  // The repeated call must find the existing record and add neither a second pointer nor a second
  // entry.
  lobby.GuideFocusOn(&button, true);
  ASSERT_EQ(Pointers(button, "NguiTutorialCursor"), 1);
  // The button was created without children, so its first child is the pointer. It must not be
  // used after the pointer is taken off.
  engine::GameObject* pointer = &button.GetChild(0);
  EXPECT_EQ(pointer->GetComponent<engine::ui::Widget>()->GetDepth(), 8);
  EXPECT_EQ(pointer->GetTransform().GetLocalPosition().y, 60.0f);
  EXPECT_EQ(lobby.m_lGuideTransList.size(), 1u);

  lobby.GuideFocusOff(&button);
  EXPECT_EQ(Pointers(button, "NguiTutorialCursor"), 0);
  EXPECT_TRUE(lobby.m_lGuideTransList.empty());
  lobby.GuideFocusOff(&button);  // none: nothing happens
  EXPECT_TRUE(lobby.m_lGuideTransList.empty());

  // A target destroyed behind the guide drops its record; the next target gets a pointer.
  lobby.GuideFocusOn(&button, true);
  // Destroys the button at once and without telling the guide, which leaves a record whose target
  // is gone. The new button has the same name but is another object.
  engine::DestroyImmediate(button);
  engine::GameObject& again = engine::GameObject::Create("MenuPopupBtn", lobby.m_pBasicPanel);
  lobby.GuideFocusOn(&again, true);
  EXPECT_EQ(Pointers(again, "NguiTutorialCursor"), 1);
  // One entry, not two: the record of the destroyed button went away when the new one was added.
  EXPECT_EQ(lobby.m_lGuideTransList.size(), 1u);

  engine::GameObject* room = RoomOfType(lobby, LobbyScene_Room::Live);
  // With false the target gets the sprite cursor, used for rooms in the shelter; with true it gets
  // the one for interface buttons.
  lobby.GuideFocusOn(room, false);
  ASSERT_EQ(Pointers(*room, "SpriteTutorialCursor"), 1);
}

TEST_F(GuideAndChancesTest, StepOnePointsAtTheMenuButtonAndFollowsTheMenuOpenAndClosed) {
  const std::string menu = "UI Root/BasicPanel/BelowMenus/MenuPopupBtn";
  const std::string map = "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn";
  // Appended to either button's path, so a lookup finds the pointer only under that very button.
  const std::string cursor = "/NguiTutorialCursor(Clone)";
  // The pointer needs both conditions, guide step 1 and ExploreStart still 0; the second and third
  // rows each break one of them.
  const struct {
    const char* what;
    int guideStep;
    int exploreStart;
    bool isPointed;
  } cases[] = {
      {"step 1 waiting", 1, 0, true},
      {"step 1 done", 1, 1, false},
      {"step 2", 2, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each row a fresh lobby. The calls stay balanced with the framework's own, which set up
    // before the first row and tear down after the last.
    TearDown();
    SetUp();
    // The settings go in after the new set-up and before the start, because the start already
    // decides where the pointer is placed.
    platform::Settings::Get().SetInt("GuideStep", c.guideStep);
    platform::Settings::Get().SetInt("ExploreStart", c.exploreStart);
    StartLobby();
    engine::ui::UiDriver ui{kDt};
    EXPECT_EQ(engine::GameObject::Find(menu + cursor) != nullptr, c.isPointed);
    EXPECT_EQ(engine::GameObject::Find(map + cursor), nullptr);
    // Opening the menu moves the pointer onto the map button; closing moves it back.
    ui.TapOrThrow(menu);
    // Gives the menu 16 frames to change before its buttons are looked at; the same wait follows
    // the closing tap.
    ui.Step(16);
    // Holds for every row, pointed or not: while the menu is open the menu button has no pointer.
    EXPECT_EQ(engine::GameObject::Find(menu + cursor), nullptr);
    EXPECT_EQ(engine::GameObject::Find(map + cursor) != nullptr, c.isPointed);
    ui.TapOrThrow(menu);
    ui.Step(16);
    EXPECT_EQ(engine::GameObject::Find(menu + cursor) != nullptr, c.isPointed);
    EXPECT_EQ(engine::GameObject::Find(map + cursor), nullptr);
  }
}

TEST_F(GuideAndChancesTest, ThePulseRunsTowardsItsEndAndStopsAtTheGivenScale) {
  LobbyScene_Controller& lobby = StartLobby();
  engine::GameObject& mail = engine::GameObject::Create("MailBtn", lobby.m_pBasicPanel);
  lobby.TransFormFocusOn(&mail, 0.9f);
  // Registering the same object again must not start a second pulse on it, as the list size shows.
  lobby.TransFormFocusOn(&mail, 0.9f);
  EXPECT_EQ(lobby.m_lFocusTransList.size(), 1u);
  for (int i = 0; i < 32; ++i) Tick();  // 0.5 s: the first swing ends at 0.9
  EXPECT_NEAR(mail.GetTransform().GetLocalScale().x, 0.9f, 1e-4f);
  // The second argument is the scale the object is left with. It applies at once, with no frame in
  // between.
  lobby.TransFormFocusOff(&mail, 1.0f);
  EXPECT_EQ(mail.GetTransform().GetLocalScale().x, 1.0f);
  // A quarter of a second more shows that no pulse is still running and pulling the scale away
  // from 1.
  for (int i = 0; i < 16; ++i) Tick();
  EXPECT_EQ(mail.GetTransform().GetLocalScale().x, 1.0f);
  EXPECT_TRUE(lobby.m_lFocusTransList.empty());
}

TEST_F(GuideAndChancesTest, StepThreePointsAtALivingRoomWithAFreeSlotWhileACitizenIsHurt) {
  // The living room hint belongs to step 3 alone, so the step is set before anything is checked.
  platform::Settings::Get().SetInt("GuideStep", 3);
  LobbyScene_Controller& lobby = StartLobby();
  Unit& unit = UnitOn(lobby, 1, 1, 0.0f);
  const auto own = unit.m_pCharacterOwn;
  // A single hit point makes this citizen the hurt one the check looks for.
  own->m_iHp = 1;
  engine::GameObject* living = RoomOfType(lobby, LobbyScene_Room::Live);
  ASSERT_NE(living, nullptr);

  // The first living room is full: no pointer, and no later room is tried.
  auto& slots = living->GetComponent<LobbyScene_Room>()->m_pFloorData->m_dWorkSlotList;
  // Slots 1 and 2 are all this room has at its level, so two citizens fill it.
  slots[1] = MakeCitizen(50);
  slots[2] = MakeCitizen(51);
  lobby.CitizenHpCheck();
  EXPECT_TRUE(lobby.m_lGuideTransList.empty());

  // Freeing one slot is the only change between the two checks, so it alone brings the pointer.
  slots.erase(2);
  lobby.CitizenHpCheck();
  EXPECT_EQ(Pointers(*living, "SpriteTutorialCursor"), 1);

  // Done with the step (its flag set): nothing is pointed at any more.
  lobby.GuideFocusOff(living);
  platform::Settings::Get().SetInt("HpCure", 1);
  lobby.CitizenHpCheck();
  EXPECT_TRUE(lobby.m_lGuideTransList.empty());
}

TEST_F(GuideAndChancesTest, TheGiftBoxIsNeverDueWithinItsWaitAndRollsAfterIt) {
  LobbyScene_Controller& lobby = StartLobby();
  // The wait is given in minutes, while the rows below count in seconds: 60 here matches 60 * 60
  // there.
  SetGlobal("RANDOM_AD_GACHA_NEXT_TIME", "60");
  PlayerManager& player = PlayerManager::GetInst();
  struct Case {
    std::int64_t sinceLast;
    const char* rate;
    bool due;
  };
  // At 59 minutes even a rate of 100 gives no box, and at exactly 60 minutes the wait is over.
  // After three hours a rate of 0 still gives none, and 101 behaves like certainty.
  const Case cases[] = {
      {59 * 60, "100", false}, {60 * 60, "100", true}, {3 * 3600, "0", false}, {3 * 3600, "101", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sinceLast) + " rate " + c.rate);
    SetGlobal("RANDOM_AD_GACHA_RATE", c.rate);
    // Counted back from the server clock. If a second passes before the check, the 60 minute row
    // is still due and the 59 minute row is still a minute short.
    player.m_iLastLobbyRandomAdBoxTs = SubUtill::GetServerTime() - c.sinceLast;
    // Starts from the opposite of the expected value, so the check has to write the flag in both
    // directions and cannot pass by leaving it alone.
    player.m_isLobbyRandomAdBox = !c.due;
    lobby.LobbyRandomAdBoxCheck();
    EXPECT_EQ(player.m_isLobbyRandomAdBox, c.due);
  }
}

TEST_F(GuideAndChancesTest, TheBoxFallsOntoTheGateFloorAndATapOpensItsRewardPanel) {
  LobbyScene_Controller& lobby = StartLobby();
  lobby.MakeLobbyRandomAdBox();
  engine::GameObject* box = lobby.m_pLobbyRandomAdBoxObj.Get();
  ASSERT_NE(box, nullptr);
  engine::GameObject* gate = RoomOfType(lobby, LobbyScene_Room::Gate);
  // The box hangs under the gate room, so the positions read below are relative to that room.
  EXPECT_EQ(box->GetParent(), gate);
  const engine::Vector3 start = box->GetTransform().GetLocalPosition();
  EXPECT_EQ(start.y, 4.4f);
  // The horizontal place is random, so only its range can be checked, while the starting height is
  // fixed.
  EXPECT_GE(start.x, -2.3f);
  EXPECT_LE(start.x, 2.3f);
  LobbyAdBox& look = *box->GetComponent<LobbyAdBox>();
  EXPECT_EQ(look.m_kSkeleton.GetAnimation(0), "fall");
  // Five seconds are enough for the fall of 6.6 units from 4.4 to -2.2. The exact comparison after
  // it requires the box to stop right on the floor height, without overshooting.
  for (int i = 0; i < 5 * 64; ++i) Tick();
  EXPECT_EQ(box->GetTransform().GetLocalPosition().y, -2.2f);
  EXPECT_EQ(look.m_kSkeleton.GetAnimation(0), "drop");
  // Some 0.52 s later the landing animation must have given way to the resting one.
  for (int i = 0; i < 33; ++i) Tick();
  EXPECT_EQ(look.m_kSkeleton.GetAnimation(0), "idle");

  // The panel must be closed beforehand, or the tap would prove nothing.
  ASSERT_FALSE(lobby.m_pBoxRewardInfoPanel->IsActiveSelf());
  // Takes the world position, not the local one used above, because the tap helper converts from
  // world coordinates.
  TapWorld(lobby, box->GetTransform().GetPosition());
  EXPECT_TRUE(lobby.m_pBoxRewardInfoPanel->IsActiveSelf());
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pBoxRewardInfoPanel)->GetPanelState(), 3);
}

TEST_F(GuideAndChancesTest, RandomEventMarksFollowTheLuckRateAndSkipTheLanguageReload) {
  CharacterManager& characters = CharacterManager::GetInst();
  auto level = std::make_shared<CharacterManager::CitizenLevelData>();
  // Level 1 ends at 100 experience, the limit that the last check of this test reaches exactly.
  level->m_iLevel = 1;
  level->m_iNextExp = 100;
  characters.m_lCitizenLevelDataList.push_back(level);
  LobbyScene_Controller& lobby = StartLobby();
  Unit& worker = UnitOn(lobby, 7, 3, 0.0f);
  Unit& idle = UnitOn(lobby, 8, 2, 0.0f);
  // The list counts from zero, so entry 2 is the room on floor 3, where the worker stands. Being
  // on the floor is not enough; the citizen must also hold a work slot.
  RoomManager::GetInst().m_lRoomFloorData->at(2)->m_dWorkSlotList[1] = worker.m_pCharacterOwn;
  auto luck = std::make_shared<CharacterManager::AbilityLuckData>();
  // The row is keyed by the worker's own luck value, so the rate set through it applies to this
  // worker whatever that value is.
  luck->m_iValue = worker.m_pCharacterOwn->GetLuck();
  characters.m_lAbilityLuckDataList.push_back(luck);
  // A reference into the row that the manager shares, so each assignment below changes the rate
  // used by the next roll.
  int& rate = luck->m_iRandomEventRate;
  PlayerManager& player = PlayerManager::GetInst();
  // The order matters: 0 comes after 100, so the second round also shows that an old mark is
  // cleared.
  for (const int r : {100, 0}) {
    SCOPED_TRACE(r);
    rate = r;
    // A false flag would make the call skip its roll.
    player.m_isLobbySceneRandomEventCheck = true;
    lobby.RandomEventCheck();
    EXPECT_EQ(worker.m_isRandomEvent, r == 100);
    EXPECT_FALSE(idle.m_isRandomEvent);  // not in a production room
  }
  // The reload after a language change rolls nothing, the next start rolls again.
  rate = 100;
  // The skip is used up by one call, which turns the flag back on. With the rate at 100, a missing
  // mark can only mean that nothing was rolled.
  player.m_isLobbySceneRandomEventCheck = false;
  lobby.RandomEventCheck();
  EXPECT_FALSE(worker.m_isRandomEvent);
  EXPECT_TRUE(player.m_isLobbySceneRandomEventCheck);
  lobby.RandomEventCheck();
  EXPECT_TRUE(worker.m_isRandomEvent);

  // A worker whose accrued experience reaches its level's end is ready to level up: no mark.
  worker.m_pCharacterOwn->SetExp(90);
  // 90 stored and 10 accrued make exactly 100, so reaching the limit is enough. The rate is still
  // 100 and the worker was marked a moment ago, so the level-up rule alone removes the mark.
  worker.m_pCharacterOwn->m_iPlusExp = 10;
  lobby.RandomEventCheck();
  EXPECT_FALSE(worker.m_isRandomEvent);
}

}  // namespace
