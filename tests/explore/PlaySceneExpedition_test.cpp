// A whole expedition played headless: a scripted joystick steers the citizen through every
// stage of the run; the monsters of each stage detect and trace it and fall to its companion
// bot's shots, each drops gold and an item which the citizen picks up within its bag limit,
// a box in the first stage opens while the citizen stands at it, the last death clears the
// stage and opens its exit door, the next stage loads, the last exit walks the citizen home,
// and the result screen's OK sends "explore/exit" whose body matches the run; the same run
// twice from the same seed leaves the same trace.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/MonsterManager.h"
#include "data/StageManager.h"
#include "engine/core/Random.h"
#include "frame/ResourcesManager.h"
#include "frame/SubUtill.h"
#include "explore/BoxObj.h"
#include "explore/Bot.h"
#include "explore/ItemObj.h"
#include "explore/Monster.h"
#include "explore/MonsterFixture.h"
#include "explore/PlayScene_WebRequest.h"
#include "model/ItemManager.h"
#include "explore/StageWalkFixture.h"
#include "frame/LanguageManager.h"
#include "json/JsonText.h"
#include "frame/PanelUi.h"
#include "services/AdManager.h"

namespace {

/// Records what the stage would post instead of posting it.
class RecordingExplore : public PlayScene_WebRequest {
 public:
  void SendRequest(std::string api, Request data) override {
    m_lSent.emplace_back(std::move(api), TolvyJson::WritePlainJson(TolvyJson::PlainValue(std::move(data))));
  }
  std::vector<std::pair<std::string, std::string>> m_lSent;
};

constexpr const char* kResult = "UI Root/ResultPanel";
constexpr int kFrameLimit = 64 * 120;

struct Outcome {
  std::vector<std::string> trace;
  std::vector<std::pair<std::string, std::string>> sent;
  std::string expectedBody;
  int stagesCleared = 0;
  int doorsOpened = 0;
  int detected = 0;
  int killed = 0;
  int goldDropped = 0;
  int itemsDropped = 0;
  bool resultShown = false;
};

class PlaySceneExpeditionTest : public stagetest::StageWalkTest {
 protected:
  /// Steers toward a point with the stick held at full tilt (pressed once, then moved).
  void SteerTo(engine::Vector2 target) {
    const engine::Vector2 d = SafeNormalized(target - Pos());
    if (!m_isHeld) {
      engine::Input::QueuePointerDown(kPress);
      m_isHeld = true;
      return;
    }
    engine::Input::QueuePointerMove({kPress.x + d.x * 48.0f, kPress.y + d.y * 48.0f});
  }

  /// The stage's monsters and the citizen's bot, placed as the population step places them:
  /// two tracing monsters of a test row in each stage, 1.2 units left and right of its centre.
  void Populate() {
    auto row = std::make_shared<MonsterManager::MonsterData>(*MonsterManager::GetInst().GetMonsterData(1));
    row->m_iId = monstertest::kMonsterId;
    row->m_iHp = 12;
    row->m_iSpeed = 64;
    row->m_iCollisionDamage = 1;
    row->m_iExp = 11;
    MonsterManager::GetInst().m_lMonsterDataList.push_back(row);
    // Every kill drops gold and one scrap; the bag holds three items.
    for (const auto& [n, stage] : scene->GetStageMap()) {
      const auto stageRow = StageManager::GetInst().GetStageById(stage->m_iId);
      stageRow->m_iGoldRate = 100;
      stageRow->m_iMinGold = 5;
      stageRow->m_iMaxGold = 9;
      stageRow->m_fRubyRate = 0.0f;
      stageRow->m_aMonsterItemCntRate = SubUtill::GetIntTwoArrayStr("[[1,100]]", 2);
      stageRow->m_aMonsterItemSetRate = SubUtill::GetIntTwoArrayStr("[[101,100]]", 2);
      // The box of stage 1 throws out gold only.
      stageRow->m_aBoxItemCntRate = SubUtill::GetIntTwoArrayStr("[[0,100]]", 2);
    }
    c->m_iItemMaxCnt = 3;
    Monster::Behaviour tracer;
    tracer.standByMove = Monster::StandByMove::Stop;
    tracer.detectionRange = 6.0f;
    tracer.detectionAfterMove = Monster::DetectionAfterMove::Trace;
    tracer.detectionStopRange = 16.0f;
    for (const auto& [n, stage] : scene->GetStageMap()) {
      const PlayScene_MapGenerator& gen = *stage->m_pMapGenerator;
      const engine::Vector2 mid{0.32f * static_cast<float>(gen.m_iMapWidthSellSzie / 2),
                                0.32f * static_cast<float>(gen.m_iMapHeightSellSize / 2)};
      for (const float dx : {-1.2f, 1.2f}) {
        engine::GameObject* parent = stage->m_pMap->FindChild("Object");
        engine::GameObject& obj = monstertest::MonsterObject()->Instantiate(parent != nullptr ? parent : stage->m_pMap.Get());
        obj.GetTransform().SetPosition({mid.x + dx, mid.y, 0.1f * mid.y});
        Monster& m = *obj.GetComponent<Monster>();
        m.SetBehaviour(tracer);
        m.SetId(monstertest::kMonsterId);
        m.SetPlayScene(scene);
        m.m_lBuffList.clear();
        stage->m_pMonsters.emplace_back(m);
      }
      // An item box where the citizen waits in stage 1: it opens while the fight goes on.
      if (n == 1) {
        engine::GameObject* parent = stage->m_pMap->FindChild("Object");
        engine::GameObject& obj =
            ResourcesManager::GetInst().GetItemBoxResources("1")->Instantiate(parent != nullptr ? parent : stage->m_pMap.Get());
        obj.GetTransform().SetPosition({mid.x, mid.y, 0.1f * mid.y});
        BoxObj* box = obj.GetComponent<BoxObj>();
        box->SetOpenTime(1.0f);
        stage->m_pItemBoxObjs.emplace_back(box);
        m_pBox = box;
      }
    }
    engine::GameObject& botObject = BotTemplate("drone")->Instantiate();
    botObject.GetTransform().SetPosition(c->GetTransform().GetPosition());
    Bot& bot = *botObject.GetComponent<Bot>();
    bot.Init(*c, ItemManager::GetInst().GetBotItemDataByItemId(401));
    scene->m_pBot = bot;
    Tick(2);
  }

  static bool Holds(const std::vector<engine::Ref<ItemObj>>& refs, const ItemObj* item) {
    for (const auto& ref : refs) {
      if (ref.Get() == item) return true;
    }
    return false;
  }

  /// Counts each pickup of the current stage once, when it first lies there; gives the
  /// nearest one the citizen has not walked over yet.
  ItemObj* ScanPickups(Outcome& out) {
    ItemObj* best = nullptr;
    float bestDistance = 1.0e9f;
    engine::GameObject& map = *scene->GetNowStage()->m_pMap;
    for (std::size_t i = 0; i < map.GetChildCount(); ++i) {
      ItemObj* item = map.GetChild(i).GetComponent<ItemObj>();
      if (item == nullptr || !item->IsAlive()) continue;
      if (!Holds(m_lSeen, item)) {
        m_lSeen.emplace_back(item);
        if (item->m_pItemData.m_iType == ItemObj::Type::Gold) out.goldDropped += item->m_pItemData.m_iRef;
        if (item->m_pItemData.m_iType == ItemObj::Type::Items) ++out.itemsDropped;
      }
      if (Holds(m_lTried, item)) continue;
      const engine::Vector3 p = item->GetTransform().GetPosition();
      const float d = Magnitude(engine::Vector2{p.x, p.y} - Pos());
      if (d < bestDistance) {
        best = item;
        bestDistance = d;
      }
    }
    return best;
  }

  int AliveMonsters() const {
    int alive = 0;
    for (const auto& ref : scene->GetNowStage()->m_pMonsters) {
      if (const Monster* m = ref.Get(); m != nullptr && !m->IsDead()) ++alive;
    }
    return alive;
  }

  /// Plays the run from the start button to the result screen and its OK.
  Outcome Play() {
    Outcome out;
    m_lTried.clear();
    m_lSeen.clear();
    Populate();
    auto& requests = scene->GetGameObject().AddComponent<RecordingExplore>();
    requests.m_pPlayScene = scene;
    scene->m_pPlayWebRequest = &requests;
    int stage = scene->GetNowStageNum();
    bool entered = false;
    for (int frame = 0; frame < kFrameLimit && !ui.IsShown(kResult); ++frame) {
      PlayScene_Controller::Stage& now = *scene->GetNowStage();
      const PlayScene_MapGenerator& gen = *now.m_pMapGenerator;
      if (scene->GetNowStageNum() != stage) {
        stage = scene->GetNowStageNum();
        entered = false;
        m_lTried.clear();
        m_lSeen.clear();
      }
      if (scene->IsStart()) entered = true;
      ItemObj* pickup = ScanPickups(out);
      float x = 0.0f;
      float y = 0.0f;
      if (!entered) {
        // Off the entry door into the room.
        now.GetStartPos(x, y);
        const engine::Vector2 in = stagetest::Inward(gen.m_ePrevEdgePos);
        SteerTo({x + in.x * 2.0f, y + in.y * 2.0f});
      } else if (!now.m_isClear || !scene->GetUpdate()) {
        // Wait in the middle of the room for the monsters to come and the bot to shoot.
        const engine::Vector2 mid{0.32f * static_cast<float>(gen.m_iMapWidthSellSzie / 2),
                                  0.32f * static_cast<float>(gen.m_iMapHeightSellSize / 2)};
        if (Magnitude(mid - Pos()) > 0.3f && scene->GetUpdate()) {
          SteerTo(mid);
        } else if (m_isHeld) {
          engine::Input::QueuePointerUp(kPress);
          m_isHeld = false;
        }
      } else if (pickup != nullptr) {
        // The drops first: walk over each once (a full bag leaves an item lying).
        const engine::Vector3 at = pickup->GetTransform().GetPosition();
        if (Magnitude(engine::Vector2{at.x, at.y} - Pos()) < 0.05f) m_lTried.emplace_back(pickup);
        SteerTo({at.x, at.y});
      } else {
        now.GetEndPos(x, y);
        SteerTo({x, y});
      }
      const int aliveBefore = AliveMonsters();
      Tick();
      if (scene->GetNowStageNum() == stage) out.killed += aliveBefore - AliveMonsters();
      for (const auto& ref : scene->GetNowStage()->m_pMonsters) {
        if (const Monster* m = ref.Get(); m != nullptr && m->GetMonsterState() == Monster::MonsterState::Detect) ++out.detected;
      }
      if (!gen.m_isLock && out.doorsOpened < stage) out.doorsOpened = stage;
      const engine::Vector2 p = Pos();
      out.trace.push_back(std::to_string(frame) + " s" + std::to_string(scene->GetNowStageNum()) + " " +
                          std::to_string(std::bit_cast<std::uint32_t>(p.x)) + " " +
                          std::to_string(std::bit_cast<std::uint32_t>(p.y)) + (scene->IsStart() ? " run" : " stop") +
                          " g" + std::to_string(scene->m_iGetGold) + " i" + std::to_string(scene->m_dGetItemList.size()) +
                          " m" + std::to_string(AliveMonsters()) + " hp" +
                          std::to_string(std::bit_cast<std::uint32_t>(c->GetHp())));
    }
    if (m_isHeld) {
      engine::Input::QueuePointerUp(kPress);
      m_isHeld = false;
      Tick();
    }
    out.resultShown = ui.IsShown(kResult);
    for (const auto& [n, s] : scene->GetStageMap()) out.stagesCleared += s->m_isClear ? 1 : 0;
    out.expectedBody =
        TolvyJson::WritePlainJson(TolvyJson::PlainValue(PlayScene_WebRequest::BuildExploreExitBody(*scene)));
    if (out.resultShown) ui.TapOrThrow(std::string(kResult) + "/OkBtn");
    out.sent = requests.m_lSent;
    return out;
  }

  engine::Ref<BoxObj> m_pBox;
  std::vector<engine::Ref<ItemObj>> m_lTried;
  std::vector<engine::Ref<ItemObj>> m_lSeen;
};

TEST_F(PlaySceneExpeditionTest, AWholeRunFromTheStartToTheExitReportAndTheSameSeedGivesTheSameTrace) {
  const Outcome first = Play();
  ASSERT_TRUE(first.resultShown);
  EXPECT_EQ(first.stagesCleared, 2);
  EXPECT_EQ(first.doorsOpened, 2);
  EXPECT_GT(first.detected, 0);
  EXPECT_EQ(first.killed, 4);
  EXPECT_EQ(scene->m_lKillMonsterList, std::vector<int>{monstertest::kMonsterId});
  // The box opened: its experience on top of the kills', its gold among the drops.
  ASSERT_NE(m_pBox.Get(), nullptr);
  EXPECT_TRUE(m_pBox->GetIsOpen());
  EXPECT_EQ(scene->m_iGetBoxCnt, 1);
  const int boxExp = StageManager::GetInst().GetStageById(scene->GetStageMap().at(1)->m_iId)->m_iBoxExp;
  EXPECT_EQ(scene->m_iGetExp, 4 * 11 + boxExp);
  // Every drop was walked over: all the gold is taken, the items up to the bag's three.
  EXPECT_EQ(first.itemsDropped, 4);
  EXPECT_EQ(scene->m_iGetGold, first.goldDropped);
  EXPECT_GE(first.goldDropped, 4 * 5);
  EXPECT_EQ(scene->m_dGetItemList, (std::map<int, int>{{101, 3}}));
  EXPECT_NE(first.sent[0].second.find(R"("pickupGold":)" + std::to_string(first.goldDropped) + ","), std::string::npos);
  EXPECT_NE(first.sent[0].second.find(R"("pickupItems":[{"itemId":101,"cnt":3}])"), std::string::npos);
  EXPECT_EQ(scene->GetNowStageNum(), 2);
  EXPECT_EQ(c->GetUnitState(), UnitBase::UnitState::Normal);
  EXPECT_EQ(panelui::GetText(*scene->m_pResultPanel, "GameState"), LanguageManager::GetInst().GetText("EXPLORE_END"));
  ASSERT_EQ(first.sent.size(), 1u);
  EXPECT_EQ(first.sent[0].first, "explore/exit");
  EXPECT_EQ(first.sent[0].second, first.expectedBody);

  // The same run again from the same seed.
  TearDown();
  SetUp();
  const Outcome second = Play();
  EXPECT_EQ(second.trace, first.trace);
  EXPECT_EQ(second.sent, first.sent);
}

}  // namespace
