// The frame order of Engine::Tick, fixed steps, time values, activity and hooks.

#include <map>
#include <string>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::Engine;
using engine::FramePhase;
using engine::GameObject;
using engine::Time;

engine::Coroutine StepScript(const Recorder* self) {
  self->Note("co.begin");
  co_await engine::NextFrame();
  self->Note("co.next");
  co_await engine::EndOfFrame();
  self->Note("co.end");
}

class Stepper : public Recorder {
 public:
  using Recorder::Recorder;
  void Start() override {
    Recorder::Start();
    StartCoroutine(StepScript(this));
  }
};

class Killer : public Recorder {
 public:
  using Recorder::Recorder;
  void LateUpdate() override {
    Recorder::LateUpdate();
    if (Time::FrameCount() == 2) {
      engine::Destroy(GetGameObject());
      engine::SceneManager::LoadScene("Next");
    }
  }
};

class FrameOrderTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    const std::vector<std::pair<FramePhase, std::string>> phases = {
        {FramePhase::FrameStart, "hook.FrameStart"}, {FramePhase::AfterInput, "hook.AfterInput"},
        {FramePhase::FixedStep, "hook.FixedStep"},   {FramePhase::Tween, "hook.Tween"},
        {FramePhase::AfterLateUpdate, "hook.AfterLateUpdate"}};
    for (const auto& [phase, name] : phases) {
      m_lHooks.push_back(Engine::AddHook(phase, [label = name] { Journal().push_back(label); }));
    }
  }
  void TearDown() override {
    for (auto h : m_lHooks) Engine::RemoveHook(h);  // hooks outlive Reset by design
    CoreTest::TearDown();
  }
  std::vector<engine::HookHandle> m_lHooks;
};

TEST_F(FrameOrderTest, ThreeFramesFollowTheContractOrder) {
  Time::SetFixedDeltaTime(kDt);  // exactly one fixed step per frame
  engine::SceneManager::RegisterScene("Next", [] {
    Journal().push_back("scene.build");
    GameObject::Create("N").AddComponent<Recorder>("N");
  });
  GameObject::Create("A").AddComponent<Recorder>("A");
  GameObject::Create("S").AddComponent<Stepper>("S");
  GameObject::Create("B").AddComponent<Killer>("B");
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Awake", "A.OnEnable", "S.Awake", "S.OnEnable", "B.Awake",
                                               "B.OnEnable"}));

  const std::vector<std::vector<std::string>> frames = {
      {"hook.FrameStart", "hook.AfterInput", "A.Start", "A.FixedUpdate", "S.Start", "S.co.begin", "S.FixedUpdate",
       "B.Start", "B.FixedUpdate", "hook.FixedStep", "A.Update", "S.Update", "B.Update", "hook.Tween",
       "A.LateUpdate", "S.LateUpdate", "B.LateUpdate", "hook.AfterLateUpdate"},
      {"hook.FrameStart", "hook.AfterInput", "A.FixedUpdate", "S.FixedUpdate", "B.FixedUpdate", "hook.FixedStep",
       "A.Update", "S.Update", "B.Update", "S.co.next", "hook.Tween", "A.LateUpdate", "S.LateUpdate",
       "B.LateUpdate", "hook.AfterLateUpdate", "S.co.end", "B.OnDisable", "B.OnDestroy", "A.OnDisable",
       "A.OnDestroy", "S.OnDisable", "S.OnDestroy", "scene.build", "N.Awake", "N.OnEnable"},
      {"hook.FrameStart", "hook.AfterInput", "N.Start", "N.FixedUpdate", "hook.FixedStep", "N.Update",
       "hook.Tween", "N.LateUpdate", "hook.AfterLateUpdate"},
  };
  for (std::size_t i = 0; i < frames.size(); ++i) {
    Tick();
    EXPECT_EQ(Take(), frames[i]) << "frame " << i + 1;
  }
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Next");
}

struct FixedCase {
  float dt;
  float timeScale;
  float fixedDelta;
  float maxDelta;
  std::vector<int> stepsPerFrame;
  float expectedDelta;
};

class FixedCounter : public engine::Component {
 public:
  void FixedUpdate() override {
    ++steps;
    deltaInFixed = Time::DeltaTime();
  }
  int steps = 0;
  float deltaInFixed = -1.0f;
};

TEST_F(CoreTest, FixedStepsComeFromAnAccumulatorOnScaledTime) {
  const std::vector<FixedCase> cases = {
      {kDt, 1.0f, kDt, 1.0f / 3.0f, {1, 1, 1}, kDt},
      {kDt, 1.0f, 1.0f / 32.0f, 1.0f / 3.0f, {0, 1, 0, 1}, kDt},
      {1.0f / 16.0f, 1.0f, kDt, 1.0f / 3.0f, {4, 4}, 1.0f / 16.0f},
      {kDt, 2.0f, kDt, 1.0f / 3.0f, {2, 2}, 2.0f * kDt},
      {kDt, 0.0f, kDt, 1.0f / 3.0f, {0, 0, 0}, 0.0f},
      {1.0f, 1.0f, kDt, 1.0f / 8.0f, {8, 8}, 1.0f / 8.0f},  // the cap bounds a long frame
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const FixedCase& c = cases[i];
    Engine::Reset();
    Time::SetTimeScale(c.timeScale);
    Time::SetFixedDeltaTime(c.fixedDelta);
    Time::SetMaximumDeltaTime(c.maxDelta);
    auto& counter = GameObject::Create("F").AddComponent<FixedCounter>();
    for (std::size_t f = 0; f < c.stepsPerFrame.size(); ++f) {
      counter.steps = 0;
      Engine::Tick(c.dt);
      EXPECT_EQ(counter.steps, c.stepsPerFrame[f]) << "case " << i << " frame " << f;
      EXPECT_EQ(Time::DeltaTime(), c.expectedDelta) << "case " << i;
      EXPECT_EQ(Time::UnscaledDeltaTime(), c.dt) << "case " << i;
      if (counter.steps > 0) {
        EXPECT_EQ(counter.deltaInFixed, c.fixedDelta) << "case " << i;
      }
    }
  }
}

TEST_F(CoreTest, TimeValuesAdvancePerFrame) {
  Tick(3);
  EXPECT_EQ(Time::FrameCount(), 3u);
  EXPECT_EQ(Time::GameTime(), 3.0f * kDt);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 3.0f * kDt);
  Time::SetTimeScale(0.5f);
  Tick();
  EXPECT_EQ(Time::DeltaTime(), kDt / 2.0f);
  EXPECT_EQ(Time::GameTime(), 3.5f * kDt);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 4.0f * kDt);
  Time::SetTimeScale(0.0f);
  Tick();
  EXPECT_EQ(Time::DeltaTime(), 0.0f);
  EXPECT_EQ(Time::GameTime(), 3.5f * kDt);
  Engine::Tick(-1.0f);  // a negative frame time counts as 0
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
  EXPECT_EQ(Time::FrameCount(), 6u);

  engine::Application::SetTargetFrameRate(60);
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  EXPECT_EQ(engine::Application::GetTargetFrameRate(), 60);
  EXPECT_EQ(engine::Application::GetSleepTimeout(), -1);
  Engine::Reset();
  EXPECT_EQ(engine::Application::GetTargetFrameRate(), -1);
  EXPECT_EQ(Time::FrameCount(), 0u);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
}

// Spawns one component in its first Update: a Recorder, which then follows R in the run of
// Recorders after it, or a Spawner, which follows it in its own run.
class Spawner : public Recorder {
 public:
  Spawner(std::string label, bool spawnsOwnClass) : Recorder(std::move(label)), m_isOwnClass(spawnsOwnClass) {}
  void Update() override {
    Recorder::Update();
    if (!spawned) {
      spawned = true;
      GameObject& late = GameObject::Create("Late");
      if (m_isOwnClass) {
        late.AddComponent<Spawner>("Late", true).spawned = true;
      } else {
        late.AddComponent<Recorder>("Late");
      }
    }
  }
  bool spawned = false;

 private:
  bool m_isOwnClass;
};

TEST_F(CoreTest, ComponentsAddedDuringUpdateJoinInTheNextFrame) {
  for (const bool ownClass : {false, true}) {
    Engine::Reset();
    Time::SetFixedDeltaTime(1.0f);  // no fixed step in these frames
    GameObject::Create("S").AddComponent<Spawner>("S", ownClass);
    GameObject::Create("R").AddComponent<Recorder>("R");
    Take();
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"S.Start", "S.Update", "Late.Awake", "Late.OnEnable", "R.Start",
                                                "R.Update", "S.LateUpdate", "R.LateUpdate"}))
        << ownClass;
    Tick();
    EXPECT_EQ(Take(), (std::vector<std::string>{"S.Update", "R.Update", "Late.Start", "Late.Update", "S.LateUpdate",
                                                "R.LateUpdate", "Late.LateUpdate"}))
        << ownClass;
  }
}

TEST_F(CoreTest, InactiveObjectsHoldAwakeUntilActivated) {
  Time::SetFixedDeltaTime(1.0f);
  GameObject& parent = GameObject::Create("P");
  parent.SetActive(false);
  GameObject& child = GameObject::Create("C", &parent);
  auto& rec = child.AddComponent<Recorder>("C");
  EXPECT_FALSE(child.IsActiveInHierarchy());
  EXPECT_TRUE(child.IsActiveSelf());
  Tick();
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(rec.IsAwake());

  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.Awake", "C.OnEnable"}));
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.Start", "C.Update", "C.LateUpdate"}));

  rec.SetEnabled(false);
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnDisable"}));
  rec.SetEnabled(true);
  parent.SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.OnEnable", "C.OnDisable"}));
  rec.SetEnabled(false);  // disabling while inactive calls nothing
  parent.SetActive(true);
  EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, HooksRunByOrderAndCanRemoveThemselves) {
  std::vector<std::string> seen;
  engine::HookHandle late;
  late = Engine::AddHook(FramePhase::Tween, [&] { seen.push_back("late"); }, 10);
  engine::HookHandle self;
  self = Engine::AddHook(FramePhase::Tween, [&] {
    seen.push_back("once");
    Engine::RemoveHook(self);
  });
  auto early = Engine::AddHook(FramePhase::Tween, [&] { seen.push_back("early"); }, -10);
  Tick(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"early", "once", "late", "early", "late"}));
  Engine::RemoveHook(late);
  Engine::RemoveHook(early);
  seen.clear();
  Tick();
  EXPECT_TRUE(seen.empty());
}

// Classes that leave callbacks to Component (the empty ones) are not called for them, and
// the rest is as before: Start runs in the first pass that reaches the component, in
// creation order among the others; a callback a class inherits from a base between it and
// Component, declares privately or overloads is called.
class StartOnly : public engine::Component {
 public:
  void Start() override { Journal().push_back("S.Start"); }
};
class UpdateBase : public engine::Component {
 public:
  void Update() override { Journal().push_back("I.Update"); }
};
class InheritsUpdate : public UpdateBase {};
class PrivateCallbacks : public engine::Component {
  void FixedUpdate() override { Journal().push_back("P.FixedUpdate"); }
  void LateUpdate() override { Journal().push_back("P.LateUpdate"); }
};
class OverloadedUpdate : public engine::Component {
 public:
  void Update() override { Journal().push_back("O.Update"); }
  void Update(int times) {
    for (int i = 0; i < times; ++i) Update();
  }
};

TEST_F(CoreTest, CallbacksAClassLeavesToComponentAreNotCalledAndStartKeepsItsPlace) {
  Time::SetFixedDeltaTime(kDt);  // exactly one fixed step per frame
  GameObject& s = GameObject::Create("S");
  s.AddComponent<StartOnly>();
  GameObject::Create("I").AddComponent<InheritsUpdate>();
  GameObject& p = GameObject::Create("P");
  p.AddComponent<PrivateCallbacks>();
  GameObject::Create("O").AddComponent<OverloadedUpdate>();
  GameObject::Create("R").AddComponent<Recorder>("R");
  Take();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"S.Start", "P.FixedUpdate", "R.Start", "R.FixedUpdate", "I.Update",
                                              "O.Update", "R.Update", "P.LateUpdate", "R.LateUpdate"}));
  // With the first one gone (the update list closes up) and the third deactivated and
  // active again, they go on as before.
  engine::Destroy(s);
  p.SetActive(false);
  Tick();
  p.SetActive(true);
  Take();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"P.FixedUpdate", "R.FixedUpdate", "I.Update", "O.Update", "R.Update",
                                              "P.LateUpdate", "R.LateUpdate"}));

  // Without a fixed step in the frame, Start of a new component runs in the update pass, in
  // its place (the last).
  Time::SetFixedDeltaTime(1.0f);
  GameObject::Create("S2").AddComponent<StartOnly>();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"I.Update", "O.Update", "R.Update", "S.Start", "P.LateUpdate",
                                              "R.LateUpdate"}));
}

TEST_F(CoreTest, FixedStepsWithNoFixedUpdateLeftStillStartNewComponentsAndReachLaterOnes) {
  Time::SetFixedDeltaTime(kDt);  // exactly one fixed step per frame
  GameObject::Create("I").AddComponent<InheritsUpdate>();
  GameObject& p = GameObject::Create("P");
  p.AddComponent<PrivateCallbacks>();
  Tick();
  engine::Destroy(p);
  Tick();
  Take();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"I.Update"}));
  // Start of a new component runs in the fixed step, before the update pass, though no
  // component left has a FixedUpdate; one added later has its FixedUpdate called.
  GameObject::Create("S").AddComponent<StartOnly>();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"S.Start", "I.Update"}));
  GameObject::Create("R").AddComponent<Recorder>("R");
  Take();
  Tick();
  EXPECT_EQ(Take(), (std::vector<std::string>{"R.Start", "R.FixedUpdate", "I.Update", "R.Update", "R.LateUpdate"}));
}


// Each pass keeps its own list of the components it calls; removals close the lists up and
// new components join at their ends, so every pass keeps creation order whatever was
// removed before, and a removed component is never reached again.
class Labelled : public engine::Component {
 public:
  explicit Labelled(std::string label) : m_strLabel(std::move(label)) {}

 protected:
  void Note(const char* callback) { Journal().push_back(m_strLabel + callback); }

 private:
  std::string m_strLabel;
};
class UpdateOnly : public Labelled {
 public:
  using Labelled::Labelled;
  void Update() override { Note(".Update"); }
};
class LateOnly : public Labelled {
 public:
  using Labelled::Labelled;
  void LateUpdate() override { Note(".LateUpdate"); }
};

TEST_F(CoreTest, PassesKeepCreationOrderAfterRemovalsAndNewComponents) {
  struct Case {
    std::vector<std::string> destroyed;       // at the end of a frame
    std::vector<std::string> thenImmediately;  // between frames, before N is added
    std::vector<std::string> frame;            // a frame after both
  };
  const std::vector<Case> cases = {
      {{"B"},
       {"D"},
       {"A.FixedUpdate", "C.FixedUpdate", "E.FixedUpdate", "N.FixedUpdate", "A.Update", "C.Update", "E.Update",
        "N.Update", "A.LateUpdate", "C.LateUpdate", "E.LateUpdate", "N.LateUpdate"}},
      {{"A"},
       {"E"},
       {"C.FixedUpdate", "N.FixedUpdate", "B.Update", "C.Update", "N.Update", "C.LateUpdate", "D.LateUpdate",
        "N.LateUpdate"}},
      {{"C", "D"},
       {"A", "B"},
       {"E.FixedUpdate", "N.FixedUpdate", "E.Update", "N.Update", "E.LateUpdate", "N.LateUpdate"}},
      {{},
       {"B", "C", "D"},
       {"A.FixedUpdate", "E.FixedUpdate", "N.FixedUpdate", "A.Update", "E.Update", "N.Update", "A.LateUpdate",
        "E.LateUpdate", "N.LateUpdate"}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    engine::Engine::Reset();
    Time::SetFixedDeltaTime(kDt);  // exactly one fixed step per frame
    std::map<std::string, GameObject*> objects;
    for (const char* label : {"A", "B", "C", "D", "E"}) objects[label] = &GameObject::Create(label);
    objects["A"]->AddComponent<Recorder>("A");
    objects["B"]->AddComponent<UpdateOnly>("B");
    objects["C"]->AddComponent<Recorder>("C");
    objects["D"]->AddComponent<LateOnly>("D");
    objects["E"]->AddComponent<Recorder>("E");
    Tick();
    for (const std::string& label : cases[i].destroyed) engine::Destroy(*objects[label]);
    Tick();
    for (const std::string& label : cases[i].thenImmediately) engine::DestroyImmediate(*objects[label]);
    GameObject::Create("N").AddComponent<Recorder>("N");
    Tick();
    Take();
    Tick();
    EXPECT_EQ(Take(), cases[i].frame) << "case " << i;
  }
}

}  // namespace
}  // namespace coretest
