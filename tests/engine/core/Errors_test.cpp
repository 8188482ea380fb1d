// The engine boundary: exceptions from callbacks reach the LogHub and the frame goes on.

#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::GameObject;
using engine::LogHub;
using engine::LogType;

// Lets user code fail at the points where the engine calls it, and checks that each failure
// becomes a log message while the frame carries on. The fixture resets the engine and then adds a
// listener that copies text, stack and type into a list. Tests attach components, hooks, scene
// builders or listeners that throw, run some frames and compare that list with what was thrown.
// Update counters show that later calls still took place.
struct Message {
  std::string text;
  std::string stack;
  LogType type;
};

class ErrorsTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    LogHub::AddListener([this](std::string_view m, std::string_view s, LogType t) {
      // The views are copied into strings because the messages are read long after the callback
      // has returned.
      messages.push_back({std::string(m), std::string(s), t});
    });
  }
  std::vector<Message> messages;
};

class Thrower : public engine::Component {
 public:
  void Awake() override {
    if (throwInAwake) throw std::runtime_error("awake failed");
  }
  void Update() override {
    // Counted before the throws, so a call that fails still shows in the total.
    ++updates;
    if (updates == 2) throw std::out_of_range("missing key 'total'");
    if (updates == 3) throw 42;  // not a std::exception
  }
  int updates = 0;
  // Static because Awake runs inside AddComponent, before the caller has an object on which to set
  // a flag.
  static inline bool throwInAwake = false;
};

class Counter : public engine::Component {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST_F(ErrorsTest, AThrowingUpdateIsReportedAndTheFrameGoesOn) {
  GameObject& root = GameObject::Create("Canvas");
  auto& thrower = GameObject::Create("Panel", &root).AddComponent<Thrower>();
  auto& after = GameObject::Create("After").AddComponent<Counter>();
  Tick(4);
  // Calls 2 and 3 throw and call 4 still comes, so a component that throws stays enabled.
  EXPECT_EQ(thrower.updates, 4);
  EXPECT_EQ(after.updates, 4);  // components after the thrower still update
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].text, "missing key 'total'");
  EXPECT_EQ(messages[0].type, LogType::Exception);
  EXPECT_NE(messages[0].stack.find("std::out_of_range"), std::string::npos) << messages[0].stack;
  EXPECT_NE(messages[0].stack.find("Thrower.Update"), std::string::npos) << messages[0].stack;
  // The location is the path of object names from the root, joined by slashes.
  EXPECT_NE(messages[0].stack.find("at Canvas/Panel"), std::string::npos) << messages[0].stack;
  // A thrown int has no what() text, so a fixed text stands in for it.
  EXPECT_EQ(messages[1].text, "unknown exception");
  EXPECT_FALSE(messages[1].stack.empty());
}

TEST_F(ErrorsTest, AThrowingAwakeLeavesTheComponentAttached) {
  Thrower::throwInAwake = true;
  auto& t = GameObject::Create("A").AddComponent<Thrower>();
  // Cleared at once, because the static flag would otherwise reach throwers made by later tests.
  Thrower::throwInAwake = false;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].stack.find("Awake"), std::string::npos);
  EXPECT_TRUE(t.IsAwake());
  Tick();
  EXPECT_EQ(t.updates, 1);
}

class Logger : public engine::Component {
 public:
  void Update() override { LogHub::LogError("bad row"); }
};

TEST_F(ErrorsTest, LogCallsCarryTheirTypeAndANonEmptyStack) {
  LogHub::Log("plain");
  LogHub::LogWarning("careful");
  GameObject::Create("L").AddComponent<Logger>();
  Tick();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[0].type, LogType::Log);
  EXPECT_EQ(messages[1].type, LogType::Warning);
  EXPECT_EQ(messages[2].type, LogType::Error);
  for (const Message& m : messages) EXPECT_FALSE(m.stack.empty()) << m.text;
  // The stack names the running callback even though nothing was thrown.
  EXPECT_NE(messages[2].stack.find("Logger.Update"), std::string::npos);
  EXPECT_EQ(engine::LogTypeName(LogType::Exception), "Exception");
}

TEST_F(ErrorsTest, ListenersAreRemovedByHandleEvenFromInsideThemselves) {
  int calls = 0;
  engine::LogListenerHandle self;
  // The handle is known only after AddListener returns, so the listener captures the variable by
  // reference and reads it when called.
  self = LogHub::AddListener([&](std::string_view, std::string_view, LogType) {
    ++calls;
    LogHub::RemoveListener(self);
  });
  LogHub::AddListener([](std::string_view, std::string_view, LogType) { throw std::runtime_error("listener"); });
  const std::size_t before = LogHub::ListenerCount();
  LogHub::Log("one");
  LogHub::Log("two");
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(LogHub::ListenerCount(), before - 1);
  // One entry each for "one" and "two": the listener's own exception adds no message.
  EXPECT_EQ(messages.size(), 2u);  // a throwing listener does not stop the others
  // Removing a handle that names no listener must do nothing.
  LogHub::RemoveListener(engine::LogListenerHandle{9999});
}

TEST_F(ErrorsTest, ThrowingHooksAndBuildersAreReportedToo) {
  auto hook = engine::Engine::AddHook(engine::FramePhase::Tween, [] { throw std::runtime_error("hook"); });
  engine::SceneManager::RegisterScene("Bad", [] {
    GameObject::Create("Half");
    throw std::runtime_error("builder");
  });
  engine::SceneManager::LoadScene("Bad");
  Tick();
  // Removed before the last tick, or the hook would throw there again.
  engine::Engine::RemoveHook(hook);
  ASSERT_EQ(messages.size(), 2u);
  // The hook is reported first although LoadScene came before the tick, so the builder runs inside
  // the tick, after the Tween phase.
  EXPECT_EQ(messages[0].text, "hook");
  EXPECT_EQ(messages[1].text, "builder");
  EXPECT_NE(messages[1].stack.find("SceneBuilder"), std::string::npos);
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Bad");
  EXPECT_NE(GameObject::Find("Half"), nullptr);  // what was built stays
  Tick();
}

TEST_F(ErrorsTest, CallGuardedServesOtherLayers) {
  auto& c = GameObject::Create("Body").AddComponent<Counter>();
  const bool ok = engine::CallGuarded(&c, engine::CallbackKind::OnTriggerEnter2D,
                                      [] { throw std::runtime_error("contact"); });
  // False tells the calling layer that the function threw. The exception itself ends up in the
  // log.
  EXPECT_FALSE(ok);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].stack.find("OnTriggerEnter2D"), std::string::npos);
  // The component may be null when no object is involved. A function that returns normally gives
  // true.
  EXPECT_TRUE(engine::CallGuarded(nullptr, engine::CallbackKind::Hook, [] {}));
}

}  // namespace
}  // namespace coretest
