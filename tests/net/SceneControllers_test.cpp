// Finding the scene controller that the server client's loading panel and popups go to.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "frame/SceneControllers.h"
#include "support/RecordingSceneController.h"

namespace {

using testsupport::RecordingSceneController;

// Controllers are looked up by the name of their object in the one global engine, so an object
// left over from another test would be found too. Hence the reset on both sides.
class SceneControllersTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(SceneControllersTest, PicksTheFirstKindInLoginLobbyPlayInvasionOrder) {
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  // The kinds are added in the reverse of their priority. If the search went by the order of
  // adding, Invasion would win, whereas Play wins here, and Lobby takes over as soon as it exists.
  auto& invasion = holder.AddComponent<RecordingSceneController>(SceneControllerKind::Invasion);
  auto& play = holder.AddComponent<RecordingSceneController>(SceneControllerKind::Play);
  EXPECT_EQ(SceneControllers::FindFirst(), &play);
  auto& lobby = holder.AddComponent<RecordingSceneController>(SceneControllerKind::Lobby);
  EXPECT_EQ(SceneControllers::FindFirst(), &lobby);

  SceneControllers::OpenOkPanel("hello", UI_Ok::State::Normal);
  // A popup goes to the one controller that FindFirst picks, and the others record no call.
  EXPECT_EQ(lobby.OkPopups().size(), 1u);
  EXPECT_TRUE(play.m_lCalls.empty());
  EXPECT_TRUE(invasion.m_lCalls.empty());
}

TEST_F(SceneControllersTest, WithoutAControllerNothingIsShownAndNothingFails) {
  EXPECT_EQ(SceneControllers::FindFirst(), nullptr);
  // With no controller to take them, the panel calls must return quietly, so code that runs
  // between scenes can make them without checking first.
  SceneControllers::OpenLoadingPanel("x");
  SceneControllers::CloseLoadingPanel();

  // A controller on another object does not count, nor one on an inactive holder.
  engine::GameObject::Create("Elsewhere").AddComponent<RecordingSceneController>();
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  auto& login = holder.AddComponent<RecordingSceneController>();
  holder.SetActive(false);
  EXPECT_EQ(SceneControllers::FindFirst(), nullptr);
  // Reactivating the holder is enough for its controller to be found again, so the lookup reflects
  // the current state of the object.
  holder.SetActive(true);
  EXPECT_EQ(SceneControllers::FindFirst(), &login);
}

}  // namespace
