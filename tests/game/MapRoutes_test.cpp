// The map and automatic-expedition rows of the route table reach the map catalogue with
// the right half of the exchange: the reply's "ret" or the request that was sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "data/MapManager.h"
#include "data/RewardManager.h"
#include "engine/core/Engine.h"
#include "game/ApiRoutes.h"
#include "json/JsonObject.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "services/SocialManager.h"

namespace {

using Type = WebServer::RequestData::Type;

// Plants one map, one thema with one challenge reward and one citizen, and keeps pointers to them.
// Tests push exchanges through the route table and read the effect from those pointers.
class MapRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Reset();
    m_pMap = std::make_shared<MapManager::MapData>();
    m_pMap->m_iId = 100;
    MapManager::GetInst().m_lMapDataList->push_back(m_pMap);
    m_pThema = std::make_shared<MapManager::ThemaData>();
    m_pThema->m_iId = 1;
    auto reward = std::make_shared<MapManager::ChallengeRewardData>();
    reward->m_iId = 4;
    m_pThema->m_lChallengeRewardData.push_back(reward);
    MapManager::GetInst().m_lThemaDataList->push_back(m_pThema);
    m_pCitizen = std::make_shared<CharacterManager::CharacterOwn>();
    m_pCitizen->m_iId = 7;
    m_pCitizen->m_iHp = 40;
    PlayerManager::GetInst().m_lCharacterList->push_back(m_pCitizen);
  }
  void TearDown() override { Reset(); }
  // Run before and after a test, so rows planted by another test cannot be found by id here, and
  // these do not remain for the next.
  static void Reset() {
    engine::Engine::Reset();
    MapManager::Destroy();
    PlayerManager::Destroy();
    RoomManager::Destroy();
    RewardManager::Destroy();
    SocialManager::Destroy();
  }

  // Stands in for the web server: nothing is sent. The reply is parsed into the request by hand
  // and the route then gets both halves, so it can read what was asked as well as what came back.
  // Without retJson the reply is an empty object.
  void Parse(const std::string& api, TolvyJson::PlainMap req, const std::string& retJson = "{}") {
    WebServer::RequestData request(api, std::move(req), true, Type::Play);
    request.m_pRecvData = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(retJson));
    m_kRoutes.Parse(request, request.m_pRecvData);
  }

  // A reply describing one expedition of thema 1. It serves alone as a reply and also as an
  // element of the list that autoExplore/check reads.
  static std::string Block(int srl, int state) {
    return R"({"autoExplore":{"themaId":1,"characterSrl":)" + std::to_string(srl) + R"(,"characterState":)" +
           std::to_string(state) +
           R"(,"autoExploreStartTs":1,"autoExploreRefreshTs":2,"autoExploreReturnCompleteTs":3,)"
           R"("autoExploreTotalTs":4}})";
  }

  ApiRoutes m_kRoutes;
  MapManager::MapDataPtr m_pMap;
  MapManager::ThemaDataPtr m_pThema;
  CharacterManager::CharacterOwnPtr m_pCitizen;
};

TEST_F(MapRoutesTest, UnlockAndChallengeRewardApplyTheRequest) {
  // The reply is empty here, so the map id can only come from the request.
  Parse("explore/unlockMap", {{"mapId", 100}});
  EXPECT_FALSE(m_pMap->m_isLock);
  Parse("lobby/rewardChallenge", {{"themaId", 1}, {"challengeReward", 4}}, R"({"rewards":[]})");
  EXPECT_TRUE(m_pThema->m_lChallengeRewardData[0]->m_isGet);
}

TEST_F(MapRoutesTest, AutoExploreRowsReachTheirReaders) {
  Parse("autoExplore/start", {{"characterSrl", 7}}, Block(7, 1));
  EXPECT_EQ(m_pThema->m_iAECharacterState, 1);
  for (const char* api : {"autoExplore/return", "autoExplore/reExplore"}) {
    Parse(api, {}, Block(7, 2));
    EXPECT_EQ(m_pThema->m_iAECharacterState, 2) << api;
    // Both routes set state 2, so it is cleared in between. Otherwise the second would pass on the
    // first one's result.
    m_pThema->m_iAECharacterState = 0;
  }
  Parse("autoExplore/resurrection", {{"characterSrl", 7}}, Block(7, 1));
  EXPECT_EQ(m_pThema->m_iAECharacterState, 1);
  Parse("autoExplore/check", {}, R"({"autoExplores":[)" + Block(7, 3) + "]}");
  EXPECT_EQ(m_pThema->m_iAECharacterState, 3);

  for (const char* api : {"autoExplore/end", "autoExplore/fastReturn"}) {
    // Set again in each round because the route clears the serial and changes the wait type.
    m_pThema->m_iAECharacterSrl = 7;
    m_pCitizen->m_iExploreWaitType = 0;
    Parse(api, {{"characterSrl", 7}});
    EXPECT_EQ(m_pThema->m_iAECharacterSrl, 0) << api;
    EXPECT_EQ(m_pCitizen->m_iExploreWaitType, 2) << api;
  }
  Parse("autoExplore/giveup", {{"characterSrl", 7}});
  // Giving up costs the citizen all but one hit point: 40 before, 1 after.
  EXPECT_EQ(m_pCitizen->m_iHp, 1);
}

}  // namespace
