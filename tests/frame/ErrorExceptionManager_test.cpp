// The crash handler: the first error or exception becomes the one quit popup through the
// scene controller, later ones are ignored, the game runs on, and the handler survives
// scene changes.

#include "frame/ErrorExceptionManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/SceneManager.h"
#include "frame/AutoFade.h"
#include "frame/UI_FeedbackPanel.h"
#include "support/RecordingSceneController.h"
#include "support/SceneFrameFixture.h"

namespace {

using engine::GameObject;
using engine::LogHub;
using engine::LogType;
using engine::SceneManager;
using testsupport::RecordingSceneController;

/// Throws from Update while `m_isThrowing`; counts its updates.
class Thrower : public engine::Component {
 public:
  // The count goes up before the throw, so it also includes the updates that fail. That lets a
  // test prove that the component is still updated after an exception.
  void Update() override {
    ++m_iUpdates;
    if (m_isThrowing) throw std::runtime_error("bad cell " + std::to_string(m_iUpdates));
  }
  bool m_isThrowing = true;
  int m_iUpdates = 0;
};

/// A scene as the four server scenes have it: "UI Root/FeedbackPanel" (with its "Error"
/// overlay) and a controller on "SceneController".
void BuildServerScene(bool withOverlay, bool withController) {
  // Both switches leave the named objects in place and drop just what hangs on them:
  // "FeedbackPanel" without its "Error" overlay, or "SceneController" without a controller
  // component. The handler thus meets a half-equipped scene, not one where the lookup by name
  // fails.
  GameObject& uiRoot = GameObject::Create("UI Root");
  if (withOverlay) {
    BuildFeedbackPanel(uiRoot);
  } else {
    GameObject::Create("FeedbackPanel", &uiRoot);
  }
  GameObject& holder = GameObject::Create("SceneController");
  if (withController) holder.AddComponent<RecordingSceneController>(SceneControllerKind::Lobby);
}

class ErrorExceptionManagerTest : public testsupport::SceneFrameTest {
 protected:
  void SetUp() override {
    SceneFrameTest::SetUp();
    // The "#1" in this text is where the nickname goes. The base language is Japanese unless
    // another was stored, so the popup shows the second of the two texts.
    LanguageManager::GetInst().AddText("ERROR_EXCEPTION", "k #1 error", "Sorry #1, something went wrong");
    PlayerManager::GetInst().SetNickName("Hero");
    SceneManager::RegisterScene("Full", [] { BuildServerScene(true, true); });
    SceneManager::RegisterScene("NoOverlay", [] { BuildServerScene(false, true); });
    SceneManager::RegisterScene("NoController", [] { BuildServerScene(true, false); });
    // The same content as "Full" under another name, so that a test can change scenes and tell
    // from the active name that it happened.
    SceneManager::RegisterScene("Full2", [] { BuildServerScene(true, true); });
  }

  static void Load(const char* scene) {
    SceneManager::LoadScene(scene);
    Tick();
  }
  // Looks the controller up anew on each call, because a scene change replaces it and an old
  // reference would dangle. The scene must have a controller: the result is not checked for null.
  static RecordingSceneController& Controller() {
    return *GameObject::Find("SceneController")->GetComponent<RecordingSceneController>();
  }
  // A scene built without the overlay counts as not shown, so this can be asked in any of the test
  // scenes.
  static bool OverlayShown() {
    GameObject* overlay = GameObject::FindIncludingInactive("UI Root/FeedbackPanel/Error");
    return overlay != nullptr && overlay->IsActiveInHierarchy();
  }
  static const std::string kExpected;
};

const std::string ErrorExceptionManagerTest::kExpected = "51 (106)\nSorry Hero, something went wrong";

TEST_F(ErrorExceptionManagerTest, ThrownErrorBecomesExactlyOneQuitPopupAndTheGameRunsOn) {
  Load("Full");
  ErrorExceptionManager::Instance().InitHandler();
  // This call is recorded as entry 0 of m_lCalls, which is why the handler's own calls are checked
  // at 1 and 2.
  Controller().OpenLoadingPanel("loading");
  Thrower& thrower = GameObject::Create("Stage").AddComponent<Thrower>();

  Tick();
  RecordingSceneController& controller = Controller();
  ASSERT_EQ(controller.OkPopups().size(), 1u);
  EXPECT_EQ(controller.OkPopups()[0].m_strText, kExpected);
  EXPECT_EQ(controller.OkPopups()[0].m_eOkState, UI_Ok::State::GameExit);
  EXPECT_FALSE(controller.m_isLoadingOpen);
  // The loading panel is closed before the popup opens.
  ASSERT_GE(controller.m_lCalls.size(), 3u);
  EXPECT_EQ(controller.m_lCalls[1].m_eKind, RecordingSceneController::CallKind::CloseLoading);
  EXPECT_EQ(controller.m_lCalls[2].m_eKind, RecordingSceneController::CallKind::Ok);
  EXPECT_TRUE(OverlayShown());
  EXPECT_TRUE(ErrorExceptionManager::Instance().m_isError);

  // Later errors, exceptions and logged errors change nothing; the frames go on.
  Tick(10);
  LogHub::LogError("another failure");
  EXPECT_EQ(controller.OkPopups().size(), 1u);
  EXPECT_EQ(controller.m_lCalls.size(), 3u);
  // One update before the popup and ten after it: the component threw every time and was still
  // updated in each frame.
  EXPECT_EQ(thrower.m_iUpdates, 11);
}

TEST_F(ErrorExceptionManagerTest, OnlyErrorsAndExceptionsWithTextAndStackCount) {
  struct Case {
    const char* condition;
    const char* stack;
    LogType type;
    bool shown;
  };
  const Case cases[] = {
      {"boom", "at Foo", LogType::Error, true},     {"boom", "at Foo", LogType::Exception, true},
      {"boom", "at Foo", LogType::Warning, false},  {"boom", "at Foo", LogType::Assert, false},
      {"boom", "at Foo", LogType::Log, false},      {"boom", "", LogType::Error, false},
      {"", "at Foo", LogType::Exception, false},
  };
  // The handler reacts to one error in its lifetime, so each case needs a fresh one; without the
  // reset, the first row would silence the rest.
  for (const Case& c : cases) {
    ResetAll();
    SetUp();
    Load("Full");
    // Creating the instance is what makes it listen, so this has to come before the report.
    ErrorExceptionManager& handler = ErrorExceptionManager::Instance();
    LogHub::Report(c.condition, c.stack, c.type);
    EXPECT_EQ(handler.m_isError, c.shown) << engine::LogTypeName(c.type) << " '" << c.condition << "'";
    EXPECT_EQ(Controller().OkPopups().size(), c.shown ? 1u : 0u) << engine::LogTypeName(c.type);
    EXPECT_EQ(OverlayShown(), c.shown) << engine::LogTypeName(c.type);
  }
}

// The downloaded table version, 240, must not turn up in the popup's first line, which stays the
// same as in kExpected.
TEST_F(ErrorExceptionManagerTest, FirstLineIsTheBuildVersionWhateverTablesWereDownloaded) {
  PlayerManager::GetInst().m_iAssetBundleVer = 240;
  PlayerManager::GetInst().m_strNickName.reset();
  Load("Full");
  ErrorExceptionManager::Instance();
  // Entries with an empty stack are ignored, so this popup also relies on LogError supplying a
  // stack text.
  LogHub::LogError("x");
  ASSERT_EQ(Controller().OkPopups().size(), 1u);
  // Without a nickname "#1" stays as it is.
  EXPECT_EQ(Controller().OkPopups()[0].m_strText, "51 (106)\nSorry #1, something went wrong");
}

// The first error uses up the handler even if nothing could be displayed. It is not kept back for
// a later scene that could show it.
TEST_F(ErrorExceptionManagerTest, SceneWithoutOverlayOrControllerShowsNothingAndTheErrorStillCounts) {
  for (const char* scene : {"NoOverlay", "NoController"}) {
    ResetAll();
    SetUp();
    Load(scene);
    ErrorExceptionManager& handler = ErrorExceptionManager::Instance();
    LogHub::LogError("first");
    EXPECT_TRUE(handler.m_isError) << scene;
    // Only "NoOverlay" has a controller to ask; it must have received no call at all, so a missing
    // overlay also suppresses the popup. In "NoController" the pointer is null and the check is
    // skipped.
    if (auto* controller = GameObject::Find("SceneController")->GetComponent<RecordingSceneController>()) {
      EXPECT_TRUE(controller->m_lCalls.empty()) << scene;
    }
    // A later error in a scene that has everything is ignored as well.
    SceneManager::LoadScene("Full");
    Tick();
    LogHub::LogError("second");
    // Controller() now returns the one of the newly loaded "Full" scene, so an empty call list
    // means that the second error never reached it.
    EXPECT_TRUE(Controller().m_lCalls.empty()) << scene;
    EXPECT_FALSE(OverlayShown()) << scene;
  }
}

TEST_F(ErrorExceptionManagerTest, SurvivesSceneChangesAndKeepsListening) {
  Load("Full");
  ErrorExceptionManager& handler = ErrorExceptionManager::Instance();
  AutoFade::LoadLevel("Full2");
  // Long enough for the fade-out and the fade-in, kFadeFrames each.
  Tick(2 * kFadeFrames);
  ASSERT_EQ(SceneManager::GetActiveSceneName(), "Full2");
  ASSERT_TRUE(ErrorExceptionManager::HasInstance());
  EXPECT_EQ(&ErrorExceptionManager::Instance(), &handler);
  EXPECT_EQ(handler.GetGameObject().GetName(), "ErrorExceptionHandler");

  GameObject::Create("Stage").AddComponent<Thrower>();
  Tick();
  // The popup is on the controller of "Full2", so the handler finds the current scene's controller
  // when the error arrives instead of keeping the one it was created with.
  EXPECT_EQ(Controller().OkPopups().size(), 1u);
}

TEST_F(ErrorExceptionManagerTest, DisabledHandlerDoesNotListen) {
  Load("Full");
  ErrorExceptionManager& handler = ErrorExceptionManager::Instance();
  // Other listeners may be registered too, so the test compares with this count instead of with a
  // fixed number.
  const std::size_t listening = LogHub::ListenerCount();
  handler.SetEnabled(false);
  EXPECT_EQ(LogHub::ListenerCount(), listening - 1);
  LogHub::LogError("while disabled");
  EXPECT_FALSE(handler.m_isError);
  handler.SetEnabled(true);
  LogHub::LogError("while enabled");
  EXPECT_TRUE(handler.m_isError);
  EXPECT_EQ(Controller().OkPopups().size(), 1u);
}

}  // namespace
