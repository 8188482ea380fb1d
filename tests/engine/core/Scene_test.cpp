// Scenes: loads at the end of the frame, survivors, last-wins, background loads.

#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::SceneManager;

// Registers three builder functions and then drives scene changes through the engine's Tick,
// checking the active scene name, object lookups and a shared journal of strings. Every builder
// writes a "build" line and creates an object called "Controller" whose Recorder carries the
// scene's name, so a journal entry tells which scene it came from. A load request is queued while
// the test runs and applied inside Tick, so the same question gets different answers before and
// after a tick.
class SceneTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    for (const char* name : {"TitleScene", "MenuScene", "LoaderScene"}) {
      SceneManager::RegisterScene(name, [n = std::string(name)] {
        Journal().push_back("build " + n);
        GameObject::Create("Controller").AddComponent<Recorder>(n);
      });
    }
  }
};

TEST_F(SceneTest, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
  SceneManager::LoadScene("TitleScene");
  EXPECT_TRUE(SceneManager::IsLoadPending());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "");
  Tick();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "TitleScene");
  GameObject& server = GameObject::Create("Service");
  engine::DontDestroyOnLoad(server);
  GameObject& child = GameObject::Create("Child", &server);
  Ref<GameObject> controller(GameObject::Find("Controller"));
  Ref<GameObject> serverRef(server);
  Take();

  SceneManager::LoadScene("MenuScene");
  EXPECT_TRUE(controller);
  Tick();
  EXPECT_FALSE(controller);
  EXPECT_TRUE(serverRef);
  // The child was never marked itself; it survives through its parent. Comparing addresses shows
  // it is the same object, not a rebuilt one.
  EXPECT_EQ(server.FindChild("Child"), &child);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "MenuScene");
  const auto journal = Take();
  const std::vector<std::string> tail(journal.end() - 5, journal.end());
  // The old scene is torn down completely before the new builder runs. Otherwise two objects named
  // "Controller" would exist at once.
  EXPECT_EQ(tail, (std::vector<std::string>{"TitleScene.OnDisable", "TitleScene.OnDestroy", "build MenuScene",
                                            "MenuScene.Awake", "MenuScene.OnEnable"}));
  ASSERT_NE(GameObject::Find("Controller"), nullptr);
  EXPECT_NE(GameObject::Find("Controller")->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneTest, TheLastLoadOfAFrameWinsAndUnknownNamesAreReported) {
  std::vector<std::string> errors;
  engine::LogHub::AddListener([&](std::string_view m, std::string_view, engine::LogType t) {
    if (t == engine::LogType::Error) errors.emplace_back(m);
  });
  SceneManager::LoadScene("TitleScene");
  SceneManager::LoadScene("NoSuchScene");
  SceneManager::LoadScene("MenuScene");
  Tick();
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "MenuScene");
  const auto journal = Take();
  // A count of zero shows that the replaced load never ran its builder, rather than being built
  // and then thrown away.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "build TitleScene"), 0);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoSuchScene"), std::string::npos);
  EXPECT_EQ(SceneManager::LoadSceneAsync("NoSuchScene"), nullptr);
}

class Loader : public engine::Component {
 public:
  engine::Coroutine Run() {
    op = SceneManager::LoadSceneAsync("MenuScene");
    // Set before the first co_await, so the load has no chance to activate while the coroutine is
    // suspended.
    op->SetAllowSceneActivation(false);
    co_await op;
    doneFrame = engine::Time::FrameCount();
  }
  std::shared_ptr<engine::AsyncSceneLoad> op;
  // Zero means the coroutine has not resumed yet.
  std::uint64_t doneFrame = 0;
};

TEST_F(SceneTest, ABackgroundLoadHoldsActivationUntilAllowed) {
  SceneManager::LoadScene("LoaderScene");
  Tick();
  GameObject& keeper = GameObject::Create("Fader");
  // The coroutine lives on this object, which must outlast LoaderScene for the code after co_await
  // to run.
  engine::DontDestroyOnLoad(keeper);
  auto& loader = keeper.AddComponent<Loader>();
  loader.StartCoroutine(loader.Run());
  EXPECT_EQ(loader.op->GetProgress(), 0.0f);
  Tick(3);
  EXPECT_EQ(loader.op->GetProgress(), 0.9f);
  EXPECT_FALSE(loader.op->IsDone());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LoaderScene");
  loader.op->SetAllowSceneActivation(true);
  Tick();  // frame 5: activates at its end
  EXPECT_TRUE(loader.op->IsDone());
  EXPECT_EQ(loader.op->GetProgress(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "MenuScene");
  // The load finished at the end of frame 5 (1 + 3 + 1 ticks), but the waiting coroutine resumes
  // only in frame 6.
  EXPECT_EQ(loader.doneFrame, 0u);
  Tick();
  EXPECT_EQ(loader.doneFrame, 6u);

  auto replaced = SceneManager::LoadSceneAsync("TitleScene");
  replaced->SetAllowSceneActivation(false);
  SceneManager::LoadScene("LoaderScene");  // a plain load replaces the held one
  Tick();
  // A cancelled load also counts as done, so only WasCancelled tells it from a successful one.
  EXPECT_TRUE(replaced->IsDone());
  EXPECT_TRUE(replaced->WasCancelled());
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "LoaderScene");
}

}  // namespace
}  // namespace coretest
