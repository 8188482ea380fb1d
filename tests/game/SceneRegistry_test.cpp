// The scene registry: every scene of the game is registered and builds its controller
// object; the lobby hand-over reaches the lobby's builder; the ending scene and the
// fade-out route reach their scenes through the fader.

#include "game/SceneRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/UiDriver.h"
#include "frame/AutoFade.h"
#include "frame/EndingScene_Controller.h"
#include "frame/LoadingScene_Controller.h"
#include "frame/SceneControllers.h"
#include "frame/SceneTransManager.h"
#include "game/SceneBuilders.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using ViewPoint = SceneTransManager::ViewPoint;

class SceneRegistryTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
    SceneRegistry::RegisterScenes();
  }
  /// Runs frames until `scene` is active (at most `limit`); returns the frames run.
  static int RunUntil(std::string_view scene, int limit = 1000) {
    int frames = 0;
    while (SceneManager::GetActiveSceneName() != scene && frames < limit) {
      Tick();
      ++frames;
    }
    return frames;
  }
};

TEST_F(SceneRegistryTest, EverySceneIsRegisteredAndBuildsItsControllerObject) {
  for (std::string_view name : SceneRegistry::kSceneNames) {
    ASSERT_TRUE(SceneManager::HasScene(name)) << name;
    SceneManager::LoadScene(name);
    Tick();
    EXPECT_EQ(SceneManager::GetActiveSceneName(), name);
    EXPECT_NE(GameObject::Find(SceneControllers::kObjectName), nullptr) << name;
  }
  SceneManager::LoadScene(SceneRegistry::kEndingScene);
  Tick();
  EXPECT_NE(GameObject::Find(SceneControllers::kObjectName)->GetComponent<EndingScene_Controller>(), nullptr);
  SceneManager::LoadScene(SceneRegistry::kLoadingScene);
  Tick();
  EXPECT_NE(GameObject::Find(SceneControllers::kObjectName)->GetComponent<LoadingScene_Controller>(), nullptr);
}

TEST_F(SceneRegistryTest, HandOverRecordReachesTheLobbyBuilder) {
  struct Seen {
    int builds = 0;
    ViewPoint view = ViewPoint::ePlayerView;
    RoomManager::RoomFloorDataListPtr floors;
    CharacterManager::CharacterOwnListPtr citizens;
    CharacterManager::CharacterOwnListPtr raiders;
    int gateHp = -1;
  };
  auto seen = std::make_shared<Seen>();
  SceneManager::RegisterScene(std::string(SceneRegistry::kLobbyScene), [seen] {
    BuildLobbyScene();
    const SceneTransManager& record = SceneTransManager::GetInst();
    ++seen->builds;
    seen->view = record.GetLobbyViewPoint();
    seen->floors = record.GetRoomFloorDataList();
    seen->citizens = record.GetCharacterOwnList();
    seen->raiders = record.GetBattleUnitList();
    seen->gateHp = record.GetGateHp();
  });
  // Leaving an expedition scene (the login scene would rebuild the managers at its start).
  SceneManager::LoadScene(SceneRegistry::kPlayScene);
  Tick();

  // The login's touch to start: the own shelter, twice (the second touch is ignored).
  PlayerManager& player = PlayerManager::GetInst();
  player.m_iGateHP = 300;
  RoomManager& rooms = RoomManager::GetInst();
  for (int touch = 0; touch < 2; ++touch) {
    SceneTransManager::GetInst().GoToLobbyScene(ViewPoint::ePlayerView, rooms.m_lRoomFloorData,
                                                player.m_lCharacterList, nullptr, player.m_iGateHP);
    Tick();
  }
  EXPECT_EQ(RunUntil(SceneRegistry::kLobbyScene), kFadeFrames - 2);
  EXPECT_EQ(seen->builds, 1);
  EXPECT_EQ(seen->view, ViewPoint::ePlayerView);
  EXPECT_EQ(seen->floors, rooms.m_lRoomFloorData);
  EXPECT_EQ(seen->citizens, player.m_lCharacterList);
  EXPECT_EQ(seen->raiders, nullptr);
  EXPECT_EQ(seen->gateHp, 300);

  // A raid: the opponent's shelter with the raiding units.
  Tick(kFadeFrames);
  auto floors = std::make_shared<RoomManager::RoomFloorDataList>();
  auto raiders = std::make_shared<CharacterManager::CharacterOwnList>(1);
  SceneTransManager::GetInst().GoToLobbyScene(ViewPoint::eAttackerView, floors,
                                              std::make_shared<CharacterManager::CharacterOwnList>(),
                                              raiders, 80);
  Tick(kFadeFrames);
  EXPECT_EQ(seen->builds, 2);
  EXPECT_EQ(seen->view, ViewPoint::eAttackerView);
  EXPECT_EQ(seen->floors, floors);
  EXPECT_EQ(seen->raiders, raiders);
  EXPECT_EQ(seen->gateHp, 80);
}

TEST_F(SceneRegistryTest, EndingSceneReturnsToTheLobby) {
  PlayerManager::GetInst().m_isAllClear = true;
  AutoFade::LoadLevel(SceneRegistry::kEndingScene);
  ASSERT_EQ(RunUntil(SceneRegistry::kEndingScene), kFadeFrames);
  engine::ui::UiDriver driver(kDt);
  const char* close = "UI Root/EndingPanel/CloseBtn";
  int frames = 0;
  while (!driver.CanTap(close) && frames < 1000) {
    Tick();
    ++frames;
  }
  // At 1/64 s frames the close button shows at the earliest 4 s after the scene starts.
  EXPECT_GE(frames, 4 * 64);
  driver.TapOrThrow(close);
  EXPECT_FALSE(PlayerManager::GetInst().m_isAllClear);
  EXPECT_EQ(RunUntil(SceneRegistry::kLobbyScene), kFadeFrames - 1);
  EXPECT_NE(GameObject::Find(SceneControllers::kObjectName), nullptr);
}

TEST_F(SceneRegistryTest, FadeOutRouteReachesThePlaySceneThroughTheLoadingScene) {
  AutoFade& fader = AutoFade::Instance();
  fader.m_LevelName = std::string(SceneRegistry::kPlayScene);
  fader.FadeOutStart();
  EXPECT_EQ(RunUntil(SceneRegistry::kLoadingScene), kFadeFrames);
  RunUntil(SceneRegistry::kPlayScene);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), SceneRegistry::kPlayScene);
  EXPECT_NE(GameObject::Find(SceneControllers::kObjectName), nullptr);
}

}  // namespace
