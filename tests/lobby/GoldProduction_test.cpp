// Gold production: the production button's states from the server clock, the collection
// through the button, the room visits deepest first 0.45 s apart with their coin bursts and
// "+ gold" texts, the one refresh when the last coin of overlapping bursts lands, the review
// question after the first collection only, and the timed refresh of the fan burst.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/SubUtill.h"
#include "game/ApiRoutes.h"
#include "lobby/LobbyClockFixture.h"
#include "model/BonusEventManager.h"

namespace lobbytest {
namespace {

constexpr const char* kButton = "UI Root/BasicPanel/CreateBtn";
constexpr const char* kRemain = "UI Root/BasicPanel/CreateBtn/RemainTime/Label";
constexpr const char* kSum = "UI Root/BasicPanel/CreateBtn/Create/Gold";

class GoldProductionTest : public LobbyClockFixture {
 protected:
  void SetUp() override {
    LobbyClockFixture::SetUp();
    RoomManager& rooms = RoomManager::GetInst();
    rooms.m_lCreateGoldDataList = {{0, 60}, {1, 120}};
    rooms.m_dRoomLevelData[3][0]->m_iCreateGold = 250;
    PlayerManager::GetInst().SetGold(1000);
  }

  /// Production due: the last collection lies one interval and a second back.
  static void MakeDue(int count) {
    PlayerManager& player = PlayerManager::GetInst();
    player.m_iCreateGoldCount = count;
    player.m_iLastCreateTime = kNow - RoomManager::GetInst().GetCreateGoldTime(count) - 1;
  }

  /// The reply of a collection: the "global" block's gold, then the routed completion.
  static void CollectionReply(int gold) {
    PlayerManager::GetInst().SetGold(gold);
    WebServer::RequestData request("shelterFloor/procProduction", {}, true, WebServer::RequestData::Type::Play);
    ApiRoutes routes;
    routes.Find("shelterFloor/procProduction")->complete(request);
  }

  static int CountNamed(const engine::GameObject* parent, const std::string& name) {
    int n = 0;
    if (parent == nullptr) return 0;
    for (const engine::GameObject* child : parent->GetChildren()) {
      if (child->GetName() == name && !child->IsDestroyRequested()) ++n;
    }
    return n;
  }
  static int Coins() { return CountNamed(engine::GameObject::Find("UI Root/FeedbackPanel"), "GoldCoin(Clone)"); }
  static std::string GoldTextOn(LobbyScene_Controller& lobby, int floorId) {
    engine::GameObject* text = lobby.GetRoomById(floorId)->GetGameObject().FindChild("GoldCount(Clone)");
    return text != nullptr ? text->GetComponent<engine::ui::Label>()->GetText() : "<none>";
  }
};

TEST_F(GoldProductionTest, TheButtonCountsDownThenShowsTheSumAndItsBonus) {
  PlayerManager::GetInst().m_iLastCreateTime = kNow - 60;  // remaining 0 at the start
  StartRecordedLobby();
  EXPECT_TRUE(m_kDriver.IsShown("UI Root/BasicPanel/CreateBtn/RemainTime"));
  EXPECT_FALSE(m_kDriver.IsShown("UI Root/BasicPanel/CreateBtn/Create"));
  EXPECT_EQ(LabelOf(kRemain), SubUtill::GetStringTimeBySecond(0.0f));
  Tap(kButton);
  EXPECT_TRUE(m_pRequests->Of("shelterFloor/procProduction").empty()) << "not due at remaining 0";

  SetNow(1);
  Tick(64);
  EXPECT_FALSE(m_kDriver.IsShown("UI Root/BasicPanel/CreateBtn/RemainTime"));
  EXPECT_TRUE(m_kDriver.IsShown("UI Root/BasicPanel/CreateBtn/Create"));
  EXPECT_EQ(LabelOf(kSum), "250");
  auto* sum = engine::GameObject::Find(kSum)->GetComponent<engine::ui::Label>();
  EXPECT_EQ(sum->GetColor(), SubUtill::GetColor(ColorPreset::White));

  BonusEventManager::EventItem bonus;
  bonus.eventType = BonusEventType::PRODUCTION_COIN;
  bonus.value = 1.5f;
  BonusEventManager::Instance().list_EventItem.push_back(bonus);
  Tick(64);
  EXPECT_EQ(LabelOf(kSum), "250 x 1.5");
  EXPECT_EQ(sum->GetColor(), SubUtill::GetColor(ColorPreset::Yellow));
}

TEST_F(GoldProductionTest, WithoutAProductionRoomTheButtonSaysSoAndSendsNothing) {
  RoomManager::GetInst().GetRoomFloorData(12)->m_isLock = true;
  MakeDue(0);
  StartRecordedLobby();
  EXPECT_EQ(LabelOf(kRemain), "CREATE_ROOM_NOT_EXIST");
  Tap(kButton);
  Tick(64);
  EXPECT_TRUE(m_pRequests->m_lSent.empty());
}

TEST_F(GoldProductionTest, ACollectionVisitsTheRoomsDeepestFirstAndRefreshesOnceWhenTheLastCoinLands) {
  RoomManager::GetInst().GetRoomFloorData(14)->m_iShelterRoomId = 3;  // display floor 5 produces too
  MakeDue(0);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  Tap(kButton);
  ASSERT_EQ(m_pRequests->Of("shelterFloor/procProduction").size(), 1u);
  EXPECT_TRUE(m_pRequests->Of("shelterFloor/procProduction")[0].json == "{}");

  CollectionReply(1500);
  EXPECT_TRUE(lobby.m_isControllLock);
  EXPECT_EQ(lobby.m_lCreateRoomList, (std::vector<int>{14, 12}));
  const float floor5Y = lobby.GetRoomById(14)->GetTransform().GetLocalPosition().y;
  const float floor3Y = lobby.GetRoomById(12)->GetTransform().GetLocalPosition().y;

  Tick(15);
  EXPECT_EQ(Coins(), 0);
  Tick(1);  // 0.25 s: the camera is on floor 5, its workers' coins fly
  EXPECT_EQ(lobby.m_pCamera->GetTransform().GetLocalPosition().y, floor5Y);
  EXPECT_EQ(Coins(), 3) << "250 gold bursts 3 coins";
  EXPECT_EQ(GoldTextOn(lobby, 14), "+ 250");
  Tick(28);  // 0.6875 s
  EXPECT_EQ(Coins(), 3);
  Tick(1);  // 0.45 s later: floor 3
  EXPECT_EQ(Coins(), 6);
  EXPECT_EQ(lobby.m_pCamera->GetTransform().GetLocalPosition().y, floor3Y);
  EXPECT_EQ(GoldTextOn(lobby, 12), "+ 250");
  Tick(12);  // 0.890625 s
  EXPECT_TRUE(lobby.m_isControllLock);
  Tick(1);  // the last room's pause is over
  EXPECT_FALSE(lobby.m_isControllLock);

  // By 1.625 s the first room's coins have landed, none of the second's: the bursts share one
  // count, so no refresh yet.
  Tick(46);
  EXPECT_EQ(lobby.m_iCreateGoldIconCnt, 3);
  EXPECT_EQ(Coins(), 3);
  EXPECT_EQ(LabelOf("UI Root/BasicPanel/Goods/Gold"), "1000");
  EXPECT_FALSE(m_kDriver.IsShown(kOkCancel));

  Tick(26);  // past 2.0 s every coin has landed: the refresh and the review question
  EXPECT_EQ(lobby.m_iCreateGoldIconCnt, 0);
  EXPECT_TRUE(m_kDriver.IsShown(kOkCancel));
  EXPECT_EQ(LabelOf(std::string(kOkCancel) + "/Label"), "REVIEW_ENJOY");
  Tick(66);
  EXPECT_EQ(LabelOf("UI Root/BasicPanel/Goods/Gold"), "1500");
  EXPECT_EQ(GoldTextOn(lobby, 14), "<none>") << "the + gold text is gone after 2 s";
  Tap(std::string(kOkCancel) + "/CancelBtn");
  Tick(64);

  // A later collection never asks for a review.
  MakeDue(1);
  Tick(64);
  Tap(kButton);
  ASSERT_EQ(m_pRequests->Of("shelterFloor/procProduction").size(), 2u);
  CollectionReply(2000);
  Tick(64 * 3);
  EXPECT_EQ(LabelOf("UI Root/BasicPanel/Goods/Gold"), "2000");
  EXPECT_FALSE(m_kDriver.IsShown(kOkCancel) && LabelOf(std::string(kOkCancel) + "/Label") == "REVIEW_ENJOY");
  EXPECT_FALSE(lobby.m_isReviewShow);
}

TEST_F(GoldProductionTest, ABonusRoundsEachRoomsGoldUpForItsTextAndCoins) {
  RoomManager::GetInst().m_dRoomLevelData[3][0]->m_iCreateGold = 101;
  BonusEventManager::EventItem bonus;
  bonus.eventType = BonusEventType::PRODUCTION_COIN;
  bonus.value = 1.5f;
  BonusEventManager::Instance().list_EventItem.push_back(bonus);
  MakeDue(3);
  LobbyScene_Controller& lobby = StartRecordedLobby();
  CollectionReply(1200);
  Tick(16);
  EXPECT_EQ(GoldTextOn(lobby, 12), "+ 152");
  EXPECT_EQ(Coins(), 2) << "152 gold bursts 2 coins";
}

TEST_F(GoldProductionTest, TheFanBurstRefreshesTheGoodsAfterOnePointTwoSeconds) {
  LobbyScene_Controller& lobby = StartRecordedLobby();
  PlayerManager::GetInst().SetGold(2000);
  lobby.GettingGoldEffect({100.0f, 50.0f, 0.0f}, 0.0f, 360.0f, 50.0f, 80.0f, 10);
  EXPECT_EQ(Coins(), 10);
  Tick(76);  // 1.1875 s
  EXPECT_EQ(lobby.m_iLobbyGold, 1000);
  Tick(2);
  EXPECT_GT(lobby.m_iLobbyGold, 1000);
  Tick(64);
  EXPECT_EQ(Coins(), 0) << "every coin lands within 1.3 s";
  EXPECT_EQ(LabelOf("UI Root/BasicPanel/Goods/Gold"), "2000");
}

}  // namespace
}  // namespace lobbytest
