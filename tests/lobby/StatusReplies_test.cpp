// Citizen status and item replies through the route table: the floating text over a
// worker (random event, level-up) with its jump, rise and fade; a reply for a citizen
// without a unit; a sale's gold and coins from the panel that sold; fuel with no panel open.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/ApiRoutes.h"
#include "lobby/LobbyClockFixture.h"
#include "lobby/LobbyPanel.h"
#include "model/ItemManager.h"

namespace lobbytest {
namespace {

// Fixture on the running lobby. Tests fill the singletons, start the lobby, feed a reply body to a
// route's completion through Complete, and read the effect from the scene objects. The level rows
// go in after the base set-up.
class StatusRepliesTest : public LobbyClockFixture {
 protected:
  void SetUp() override {
    LobbyClockFixture::SetUp();
    for (const auto& [level, next] : std::vector<std::pair<int, int>>{{1, 100}, {2, 200}, {3, 300}}) {
      auto row = std::make_shared<CharacterManager::CitizenLevelData>();
      row->m_iLevel = level;
      row->m_iNextExp = next;
      CharacterManager::GetInst().m_lCitizenLevelDataList.push_back(row);
    }
  }

  // Runs the reply half of a route without sending anything: the body is wrapped in a Play request
  // and handed straight to the completion found in a fresh table. The path has to be a registered
  // one, because the result of Find is used unchecked.
  static void Complete(const std::string& api, TolvyJson::PlainMap body = {}) {
    WebServer::RequestData request(api, std::move(body), true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    routes.Find(api)->complete(request);
  }
  // Null while the unit has no text child, so callers assert on it before reading the label.
  static engine::GameObject* TextOf(Unit& unit) { return unit.GetGameObject().FindChild("TextLabel"); }
  // Counts the coins now in the feedback panel, across all replies so far. The lobby must have
  // been started, since the panel is looked up by path and used directly.
  static int Coins() {
    int n = 0;
    for (const engine::GameObject* child : engine::GameObject::Find("UI Root/FeedbackPanel")->GetChildren()) {
      // A coin whose destruction was requested can still be listed as a child, so it is left out.
      if (child->GetName() == "GoldCoin(Clone)" && !child->IsDestroyRequested()) ++n;
    }
    return n;
  }
};

TEST_F(StatusRepliesTest, ARandomEventsGoldRisesOverTheWorkerAndFades) {
  auto worker = MakeCitizen(7);
  auto walker = MakeCitizen(8);
  PlayerManager::GetInst().m_lCharacterList->push_back(worker);
  PlayerManager::GetInst().m_lCharacterList->push_back(walker);
  // Seated before the lobby starts, so unit 7 comes up in SlotEntry. Citizen 8 gets no slot, and
  // that difference decides the jump below.
  RoomManager::GetInst().GetRoomFloorData(11)->m_dWorkSlotList[1] = worker;
  LobbyScene_Controller& lobby = StartRecordedLobby();
  Unit& seated = *lobby.GetCharacterUnit(7);
  ASSERT_EQ(seated.GetUnitState(), MoveState::SlotEntry);
  // Set by hand so that the reply has something to clear.
  seated.m_isRandomEvent = true;
  seated.m_isRandomEventIcon = true;
  PlayerManager::GetInst().m_iRandomEventGold = 120;
  CharacterManager::GetInst().m_iRandomEventGold = 120;

  lobby.m_pSelectCharacter = worker;
  Complete("lobby/rewardRandomEvent", TolvyJson::PlainMap{{"characterSrl", 7}});
  EXPECT_EQ(Coins(), 2) << "120 gold: two coins from the worker";
  EXPECT_FALSE(seated.m_isRandomEvent);
  EXPECT_FALSE(seated.m_isRandomEventIcon);
  EXPECT_EQ(seated.m_pSkeletonAnim->GetAnimation(0), "jump");
  engine::GameObject* text = TextOf(seated);
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->IsActiveSelf());
  EXPECT_EQ(text->GetComponent<engine::ui::Label>()->GetText(), "+120N");
  EXPECT_EQ(text->GetChild(0).GetComponent<engine::ui::Label>()->GetText(), "+120N") << "the outline copy";
  EXPECT_EQ(text->GetTransform().GetLocalPosition().y, 1.1f);
  EXPECT_EQ(text->GetTransform().GetLocalScale().x, 1.2f);
  // 96 frames of 1/64 s. The text has climbed from 1.1 to 1.5 and is still fully opaque, so the
  // fade starts only after the rise.
  Tick(96);  // 1.5 s: risen
  EXPECT_FLOAT_EQ(text->GetTransform().GetLocalPosition().y, 1.5f);
  EXPECT_EQ(text->GetComponent<engine::ui::Label>()->GetColor().a, 1.0f);
  // 0.5 s into a fade of 1 s gives alpha 0.5. One frame changes it by about 0.016, which the
  // tolerance of 0.02 covers.
  Tick(32);  // half the fade
  EXPECT_NEAR(text->GetComponent<engine::ui::Label>()->GetColor().a, 0.5f, 0.02f);
  EXPECT_NEAR(text->GetChild(0).GetComponent<engine::ui::Label>()->GetColor().a, 0.5f, 0.02f);
  // 96 + 32 + 33 = 161 frames, one more than the 160 that make 2.5 s.
  Tick(33);
  EXPECT_FALSE(text->IsActiveSelf()) << "hidden after 2.5 s";

  // A citizen out of its slot shows the text without the jump.
  Unit& walking = *lobby.GetCharacterUnit(8);
  lobby.m_pSelectCharacter = walker;
  Complete("lobby/rewardRandomEvent", TolvyJson::PlainMap{{"characterSrl", 8}});
  EXPECT_NE(walking.m_pSkeletonAnim->GetAnimation(0), "jump");
  ASSERT_NE(TextOf(walking), nullptr);
  EXPECT_TRUE(TextOf(walking)->IsActiveSelf());
}

TEST_F(StatusRepliesTest, ALevelUpShowsTheNewLevelAndACitizenWithoutAUnitChangesNothing) {
  auto worker = MakeCitizen(7);
  // 150 lies past the 100 of the level 1 row and short of the 200 of the level 2 row, hence "Lv.2"
  // below.
  worker->SetExp(150);
  PlayerManager::GetInst().m_lCharacterList->push_back(worker);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  Complete("shelterFloor/procExpUp", TolvyJson::PlainMap{{"characterSrl", 7}});
  ASSERT_NE(TextOf(*lobby.GetCharacterUnit(7)), nullptr);
  EXPECT_EQ(TextOf(*lobby.GetCharacterUnit(7))->GetComponent<engine::ui::Label>()->GetText(), "Lv.2");

  // Counted before the reply for the unknown 999, so that an object added under the rooms would
  // show.
  const std::size_t objects = lobby.m_pRooms->GetChildCount();
  Complete("shelterFloor/procExpUp", TolvyJson::PlainMap{{"characterSrl", 999}});
  EXPECT_EQ(lobby.m_pRooms->GetChildCount(), objects);
}

TEST_F(StatusRepliesTest, ASaleCountsItsGoldAndBurstsCoinsFromThePanelThatSold) {
  ItemManager& items = ItemManager::GetInst();
  // An item finds its price through the grade row with the same type, grade and grade level: 40
  // gold for item 101, 25 for item 102.
  for (const auto& [id, level, sell] : std::vector<std::tuple<int, int, int>>{{101, 1, 40}, {102, 2, 25}}) {
    auto item = std::make_shared<ItemManager::ItemData>();
    item->m_iId = id;
    item->m_iType = 1;
    item->m_iGrade = 1;
    item->m_iGradeLevel = level;
    items.m_lItemDataList.push_back(item);
    auto grade = std::make_shared<ItemManager::ItemGrade>();
    grade->m_iType = 1;
    grade->m_iGrade = 1;
    grade->m_iGradeLevel = level;
    grade->m_iSellGold = sell;
    items.m_lItemGrade.push_back(grade);
  }
  LobbyScene_Controller& lobby = StartRecordedLobby();
  // Moved off its default place so that the coins' start position is tested against a panel that
  // is not at the origin.
  lobby.m_pItemListPanel->GetTransform().SetLocalPosition({120.0f, -40.0f, 0.0f});
  // Each entry is an item id and a count: 3 x 40 + 2 x 25 = 170 gold.
  TolvyJson::PlainList sold{TolvyJson::PlainList{101, 3}, TolvyJson::PlainList{102, 2}};
  Complete("item/sells", TolvyJson::PlainMap{{"items", sold}});
  EXPECT_EQ(Coins(), 2) << "170 gold: two coins";
  // The coins start at the bundle bar's currency icon.
  const engine::Vector3 icon = lobby.m_pItemListPanel->FindChild("BundlesBack/Sprite")->GetTransform().GetPosition();
  for (const engine::GameObject* child : engine::GameObject::Find("UI Root/FeedbackPanel")->GetChildren()) {
    if (child->GetName() != "GoldCoin(Clone)") continue;
    EXPECT_EQ(child->GetTransform().GetLocalPosition().x, icon.x);
    EXPECT_EQ(child->GetTransform().GetLocalPosition().y, icon.y);
  }

  // Sold from the explore-return panel: that panel is redrawn.
  Complete("item/sells", TolvyJson::PlainMap{{"characterSrl", 7}, {"items", sold}});
  // No frame has run since the first sale, so its two coins still count beside the two new ones.
  EXPECT_EQ(Coins(), 4);
  EXPECT_TRUE(lobby.m_pExploreReturnPanel->IsActiveSelf());
}

TEST_F(StatusRepliesTest, FuelMadeWithBothPanelsClosedOpensNoPanel) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  Complete("lobby/createFuels");
  EXPECT_FALSE(lobby.m_pItemListPanel->IsActiveSelf());
  EXPECT_FALSE(lobby.m_pExploreReturnPanel->IsActiveSelf());
  // With the panel open, the same reply does act on it: the type read below is 2, a value not
  // among these arguments.
  lobby.OpenItemListPanel(true, 0, 1);
  Complete("lobby/createFuels");
  EXPECT_TRUE(lobby.m_pItemListPanel->IsActiveSelf());
  EXPECT_EQ(LobbyScene_Controller::PanelOf(lobby.m_pItemListPanel)->GetOpenArgs().type, 2) << "reopened as Normal";
}

}  // namespace
}  // namespace lobbytest
