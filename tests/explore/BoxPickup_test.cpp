// Boxes open over time while the citizen stays at them and throw out their loot; leaving or
// touching another box starts again from 0; the ad box's popup is answered by taps; floor
// pickups give by their kind and items stop at the carry limit.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/fx/WorldSprite.h"
#include "engine/physics/PhysicsAll.h"
#include "engine/ui/Slider.h"
#include "explore/LootFixture.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "platform/sdk/SdkLog.h"
#include "platform/sdk/Sdks.h"
#include "services/AdManager.h"

namespace {

using loottest::LootTest;

std::string Text(const std::string& key) { return LanguageManager::GetInst().GetText(key); }

class BoxPickupTest : public LootTest {
 protected:
  /// Starts an empty open room whose row `edit` adjusts; the stage runs.
  void StartRoom(const std::function<void(Row&)>& edit = {}) {
    Start(1, [&](Row& row) {
      Empty(row);
      row.m_iGoldRate = 0;
      row.m_fRubyRate = 0.0f;
      row.m_aBoxItemCntRate = Grid({{0, 100}});
      if (edit) edit(row);
    }, {}, true);
    ASSERT_NE(c, nullptr);
    scene->SetStart(true);
    Tick();
  }

  /// An item or buff box of the sample theme at `at`, in the current stage's list.
  BoxObj& AddBox(engine::Vector2 at, float openTime, bool buff = false) {
    const Resource prefab = buff ? ResourcesManager::GetInst().GetBuffBoxResources("1")
                                 : ResourcesManager::GetInst().GetItemBoxResources("1");
    BoxObj* box = Put(*prefab, at).GetComponent<BoxObj>();
    box->SetOpenTime(openTime);
    scene->GetNowStage()->m_pItemBoxObjs.emplace_back(box);
    return *box;
  }

  /// Pickups lying on the current stage (in flight or landed).
  template <class T>
  std::vector<T*> Pickups() const {
    std::vector<T*> out;
    scene->GetNowStage()->m_pMap->GetComponentsInChildren<T>(out);
    return out;
  }

  static float Progress(const BoxObj& box) { return box.m_pProgress->GetValue(); }
  static bool ProgressShown(const BoxObj& box) { return box.m_pProgress->GetGameObject().IsActiveSelf(); }
};

TEST_F(BoxPickupTest, AnItemBoxOpensOverItsTimeAndThrowsOutItsLoot) {
  StartRoom([](Row& row) {
    row.m_iGoldRate = 100;
    row.m_iMinGold = 7;
    row.m_iMaxGold = 7;
    row.m_fRubyRate = 100.0f;
    row.m_iMinRuby = 2;
    row.m_iMaxRuby = 2;
    row.m_aBoxItemCntRate = Grid({{2, 100}});
    row.m_aBoxItemSetRate = Grid({{101, 100}});
  });
  BoxObj& box = AddBox(Centre(), 1.0f);
  Tick();
  EXPECT_FALSE(ProgressShown(box));
  Touch(Centre());
  ASSERT_TRUE(box.IsOpenStart());
  EXPECT_TRUE(ProgressShown(box));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Dig);
  EXPECT_EQ(c->GetNowBox(), &box);
  Tick(31);
  EXPECT_FALSE(box.GetIsOpen());
  EXPECT_NEAR(Progress(box), 0.5f, 0.02f);
  Tick(33);
  ASSERT_TRUE(box.GetIsOpen());
  EXPECT_FALSE(ProgressShown(box));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(scene->m_iGetBoxCnt, 1);
  EXPECT_EQ(scene->m_iGetExp, StageManager::GetInst().GetStageById(scene->GetNowStage()->m_iId)->m_iBoxExp);
  EXPECT_FALSE(box.GetGameObject().FindChild("Collider")->GetComponent<engine::physics::CircleCollider2D>()->IsEnabled());
  // Gold, rubies and two items fly out; they cannot be taken in flight.
  std::vector<std::pair<int, int>> loot;
  for (ItemObj* item : Pickups<ItemObj>()) {
    loot.emplace_back(static_cast<int>(item->m_pItemData.m_iType), item->m_pItemData.m_iRef);
    EXPECT_FALSE(item->GetComponent<engine::physics::BoxCollider2D>()->IsEnabled());
  }
  EXPECT_EQ(loot, (std::vector<std::pair<int, int>>{{1, 7}, {2, 2}, {0, 1}, {0, 1}}));
  Tick(40);
  for (ItemObj* item : Pickups<ItemObj>()) {
    EXPECT_TRUE(item->GetComponent<engine::physics::BoxCollider2D>()->IsEnabled());
    const engine::Vector3 p = item->GetTransform().GetPosition();
    const float d = std::hypot(p.x - Centre().x, p.y - Centre().y);
    EXPECT_GE(d, 0.79f);
    EXPECT_LE(d, 1.01f);
  }
  // The art fades after its "open" animation; the box stays in its list.
  Tick(64);
  EXPECT_FALSE(box.GetGameObject().IsActiveSelf());
  EXPECT_EQ(scene->GetNowStage()->m_pItemBoxObjs.size(), 1u);
}

TEST_F(BoxPickupTest, LeavingOrTouchingAnotherBoxStartsAgainFromZero) {
  StartRoom();
  const engine::Vector2 a = Centre();
  const engine::Vector2 b{a.x + 1.0f, a.y};
  BoxObj& boxA = AddBox(a, 1.0f);
  BoxObj& boxB = AddBox(b, 1.0f);
  // A's touch area reaches almost to B, so that the citizen can stand in both.
  boxA.GetComponent<engine::physics::BoxCollider2D>()->SetSize({1.0f, 1.0f});
  Tick();
  Touch(a);
  Tick(57);
  EXPECT_NEAR(Progress(boxA), 0.9f, 0.02f);
  Teleport({a.x, a.y + 1.5f});
  EXPECT_FALSE(boxA.IsOpenStart());
  EXPECT_FALSE(ProgressShown(boxA));
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(c->GetNowBox(), nullptr);
  // Back again: from 0.
  Touch(a);
  Tick(32);
  EXPECT_FALSE(boxA.GetIsOpen());
  EXPECT_NEAR(Progress(boxA), 0.5f, 0.02f);
  // Into B while A is opening: A is abandoned, B opens from 0.
  Teleport({a.x + 0.75f, a.y});
  EXPECT_FALSE(boxA.IsOpenStart());
  EXPECT_FALSE(ProgressShown(boxA));
  EXPECT_TRUE(boxB.IsOpenStart());
  EXPECT_EQ(c->GetNowBox(), &boxB);
  Tick(70);
  EXPECT_TRUE(boxB.GetIsOpen());
  EXPECT_FALSE(boxA.GetIsOpen());
}

TEST_F(BoxPickupTest, FocusStimulantShortensTheOpening) {
  struct Case {
    float value;
    int closedAfter;  // frames after the touch at which the box is still closed (-1: none)
    int openAfter;
  };
  // The touch arrives in a physics step, and the box's frame update of that same frame
  // already counts.
  for (const Case& k : {Case{30.0f, 42, 45}, Case{100.0f, -1, 0}, Case{250.0f, -1, 0}}) {
    SCOPED_TRACE(k.value);
    SetUp();
    StartRoom();
    auto focus = std::make_shared<BuffManager::buffData>();
    focus->m_eType = BuffManager::Type::FocusStimulant;
    focus->m_iConsumeType = 2;
    focus->m_iConditionValue = -1;
    c->AddBuff(focus, k.value);
    BoxObj& box = AddBox(Centre(), 1.0f);
    Tick();
    Touch(Centre());
    if (k.closedAfter >= 0) {
      Tick(k.closedAfter);
      EXPECT_FALSE(box.GetIsOpen());
    }
    Tick(k.openAfter - std::max(k.closedAfter, 0));
    EXPECT_TRUE(box.GetIsOpen());
    TearDown();
  }
}

TEST_F(BoxPickupTest, ABuffBoxThrowsBuffPickupsAndCountsNoBox) {
  StartRoom([](Row& row) {
    row.m_iGoldRate = 100;
    row.m_aBoxBuffCntRate = Grid({{2, 100}});
    row.m_aBoxBuffSetRate = Grid({{3, 100}});
  });
  BoxObj& box = AddBox(Centre(), 0.0f, true);
  Tick();
  Touch(Centre());
  Tick();
  ASSERT_TRUE(box.GetIsOpen());
  EXPECT_EQ(scene->m_iGetBoxCnt, 0);
  EXPECT_EQ(scene->m_iGetExp, 0);
  EXPECT_TRUE(Pickups<ItemObj>().empty());
  const std::vector<BuffObj*> buffs = Pickups<BuffObj>();
  ASSERT_EQ(buffs.size(), 2u);
  for (BuffObj* buff : buffs) {
    EXPECT_EQ(buff->GetBuffId(), 3);
    EXPECT_EQ(buff->m_pBuffImg->GetSpriteName(), "ingame_buff_item_pack_rush");
  }
  // Landed, a buff pickup grants its pack to the citizen that touches it.
  Tick(40);
  const std::size_t before = c->m_lBuffList.size();
  const engine::Vector3 p = buffs[0]->GetTransform().GetPosition();
  const engine::Ref<BuffObj> taken(buffs[0]);
  Teleport({p.x, p.y});
  EXPECT_FALSE(taken);
  EXPECT_GE(c->m_lBuffList.size(), before + 2);
}

TEST_F(BoxPickupTest, TheAdBoxAsksByPopupAndGivesItsPackAfterTheAdvertisement) {
  StartRoom();
  const MapManager::InGameAdBoxDataPtr row = MapManager::GetInst().GetInGameAdBoxData(1);
  engine::GameObject& object = Put(*ResourcesManager::GetInst().GetAdBoxResources(row->m_strResName), Centre());
  AdBoxObj& box = *object.GetComponent<AdBoxObj>();
  box.Init(row);
  const int pack = box.m_iAdBuffPackId;
  ASSERT_TRUE(pack == 1 || pack == 3);
  const std::string question = LanguageManager::GetInst().GetText("OPEN_AD_BOX", Text("BUFF_PACK_" + std::to_string(pack)));
  Tick();
  Touch(Centre());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(c->GetNowAdBox(), &box);
  EXPECT_EQ(c->GetNowSpeed(), 0.0f);
  ui.Step();
  ASSERT_TRUE(ui.IsShown("UI Root/FeedbackPanel/OkCancelBack"));
  EXPECT_EQ(ui.ReadLabel("UI Root/FeedbackPanel/OkCancelBack/Label").value_or(""), question);
  // Cancel: the clock runs again, the box waits and asks again at the next touch.
  ui.TapOrThrow("UI Root/FeedbackPanel/OkCancelBack/CancelBtn");
  ui.Step();
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(AdManager::Instance().GetPlayedAds().empty());
  Teleport({Centre().x, Centre().y + 1.5f});
  Touch(Centre());
  ui.Step();
  ASSERT_TRUE(ui.IsShown("UI Root/FeedbackPanel/OkCancelBack"));
  EXPECT_EQ(ui.ReadLabel("UI Root/FeedbackPanel/OkCancelBack/Label").value_or(""), question);
  // OK plays the advertisement; when it ends the pack is granted and the box goes.
  const std::size_t before = c->m_lBuffList.size();
  platform::sdk::FakeAd().SetReady(true);
  ui.TapOrThrow("UI Root/FeedbackPanel/OkCancelBack/OkBtn");
  ui.Step();
  ASSERT_EQ(AdManager::Instance().GetPlayedAds().size(), 1u);
  EXPECT_EQ(AdManager::Instance().GetPlayedAds()[0].m_eState, AdManager::AdState::AdBox);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
  // The video runs until the SDK reports it hidden.
  for (int i = 0; i < 2 * platform::sdk::FakeAdSdk::kWatchPolls && AdManager::Instance().IsPlaying(); ++i) Tick();
  ASSERT_FALSE(AdManager::Instance().IsPlaying()) << ::testing::PrintToString(platform::sdk::Calls());
  EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
  EXPECT_EQ(c->GetNowAdBox(), nullptr);
  EXPECT_EQ(c->m_fNowSpeed, c->GetMoveSpeed());
  EXPECT_EQ(c->m_lBuffList.size(), before + BuffManager::GetInst().GetBuffPackData(pack)->m_aBuffIds.size());
  EXPECT_FALSE(object.GetComponent<engine::physics::BoxCollider2D>()->IsEnabled());
  Tick(40);
  EXPECT_FALSE(object.IsActiveSelf());
}

TEST_F(BoxPickupTest, PickupsGiveByKind) {
  struct Case {
    ItemObj::Type type;
    int refId;
    int ref;
    const char* picture;
  };
  const Case cases[] = {
      {ItemObj::Type::Items, 101, 1, "Material_scrap_metal"},
      {ItemObj::Type::Gold, 0, 25, "Gold"},
      {ItemObj::Type::Ruby, 0, 3, "Ruby"},
      {ItemObj::Type::AdBox, 0, 0, "AdBox"},
      {ItemObj::Type::MasterKey, 0, 0, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.type));
    SetUp();
    StartRoom();
    engine::GameObject& object = Put(*scene->m_pInGameItem, Centre());
    const engine::Ref<engine::GameObject> taken(object);
    ItemObj& pickup = *object.GetComponent<ItemObj>();
    pickup.Init(ItemObj::Item(k.type, k.refId, k.ref));
    EXPECT_EQ(pickup.m_pItemImg->GetSpriteName(), k.picture);
    Tick();
    Teleport(Centre());
    EXPECT_FALSE(taken);
    EXPECT_EQ(scene->m_iGetGold, k.type == ItemObj::Type::Gold ? k.ref : 0);
    EXPECT_EQ(scene->m_iGetRuby, k.type == ItemObj::Type::Ruby ? k.ref : 0);
    EXPECT_EQ(scene->GetItemList()[101], k.type == ItemObj::Type::Items ? 1 : 0);
    EXPECT_EQ(scene->m_isGetAdBox, k.type == ItemObj::Type::AdBox);
    EXPECT_EQ(scene->m_iMasterKeyCount, k.type == ItemObj::Type::MasterKey ? 1 : 0);
    if (k.type == ItemObj::Type::AdBox) {
      EXPECT_EQ(scene->GetLastShowUpText(), Text("GET_AD_BOX"));
    }
    if (k.type == ItemObj::Type::MasterKey) {
      EXPECT_EQ(scene->GetLastShowUpText(), Text("GET_MASTER_KEY"));
    }
    TearDown();
  }
}

TEST_F(BoxPickupTest, AFullBagRefusesItemsButNotGold) {
  StartRoom();
  const int capacity = c->GetItemMaxCount();
  ASSERT_GT(capacity, 1);
  scene->GetItemList()[102] = capacity - 1;
  const auto put = [&](ItemObj::Type type, int id, int ref, float dy) {
    engine::GameObject& object = Put(*scene->m_pInGameItem, {Centre().x, Centre().y + dy});
    object.GetComponent<ItemObj>()->Init(ItemObj::Item(type, id, ref));
    return engine::Ref<engine::GameObject>(object);
  };
  const engine::Ref<engine::GameObject> first = put(ItemObj::Type::Items, 101, 1, 0.0f);
  const engine::Ref<engine::GameObject> second = put(ItemObj::Type::Items, 103, 1, 0.05f);
  const engine::Ref<engine::GameObject> gold = put(ItemObj::Type::Gold, 0, 9, -0.05f);
  Tick();
  Teleport(Centre());
  // One item fits; the other stays with the bag-full text; the gold is taken.
  EXPECT_NE(static_cast<bool>(first), static_cast<bool>(second));
  EXPECT_FALSE(gold);
  EXPECT_EQ(scene->m_iGetGold, 9);
  std::int64_t carried = 0;
  for (const auto& [id, count] : scene->GetItemList()) carried += count;
  EXPECT_EQ(carried, capacity);
  EXPECT_EQ(scene->GetLastShowUpText(), Text("STR_LACK") + "...");
  // Touching it again does not take it either.
  const engine::Ref<engine::GameObject> left = first ? first : second;
  Teleport({Centre().x, Centre().y + 1.5f});
  Teleport(Centre());
  ASSERT_TRUE(left);
  EXPECT_TRUE(left->IsActiveSelf());
}

TEST_F(BoxPickupTest, LootTotalsSaturate) {
  StartRoom();
  scene->GetGold(INT_MAX - 5);
  scene->GetGold(10);
  EXPECT_EQ(scene->m_iGetGold, INT_MAX);
  scene->GetRuby(INT_MAX);
  scene->GetRuby(1);
  EXPECT_EQ(scene->m_iGetRuby, INT_MAX);
  c->GetItem(101, INT_MAX);
  c->GetItem(101, 2);
  EXPECT_EQ(scene->GetItemList()[101], INT_MAX);
}

}  // namespace
