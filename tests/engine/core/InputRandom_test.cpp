// Input delivery per frame, and the global random source's ranges.

#include <set>
#include <vector>

#include "CoreTestSupport.h"

namespace coretest {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::Random;

// Adds one sample per Update to each list, so index i in every list belongs to the same frame and
// a whole sequence can be compared at once.
class Sampler : public engine::Component {
 public:
  void Update() override {
    down.push_back(Input::GetMouseButtonDown(0));
    held.push_back(Input::GetMouseButton(0));
    up.push_back(Input::GetMouseButtonUp(0));
    back.push_back(Input::GetKeyDown(KeyCode::Escape));
  }
  std::vector<bool> down, held, up, back;
};

TEST_F(CoreTest, PointerAndKeyEventsAreValidDuringTheFrameTheyArriveIn) {
  auto& s = engine::GameObject::Create("S").AddComponent<Sampler>();
  // Each event is queued between frames and seen in the next one: down in frame 1, the move in
  // frame 2, up and Escape in frame 3. Frames 4 and 5 show that the down and up flags last a
  // single frame.
  Input::QueuePointerDown({540.0f, 960.0f});
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // nothing before the input step
  Tick();
  Input::QueuePointerMove({600.0f, 900.0f});
  Tick();
  Input::QueuePointerUp({610.0f, 905.0f});
  Input::PressKey(KeyCode::Escape);
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(s.down, (std::vector<bool>{true, false, false, false, false}));
  EXPECT_EQ(s.held, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(s.up, (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(s.back, (std::vector<bool>{false, false, true, false, false}));
  // The position stays at the last pointer event even after the button is up.
  EXPECT_EQ(Input::MousePosition(), (engine::Vector2{610.0f, 905.0f}));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // PressKey released it a frame later

  // A press and release within one frame must both be reported, or a quick tap would be lost.
  Input::QueuePointerDown({1.0f, 2.0f});
  Input::QueuePointerUp({1.0f, 2.0f});
  Tick();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::GetFramePointerEvents().size(), 2u);
  EXPECT_FALSE(Input::GetMouseButtonDown(7));
}

TEST_F(CoreTest, IntegerRangeExcludesItsEndAndFloatRangeIncludesBoth) {
  struct Case {
    int a, b;
  };
  // The last case spans the whole int range. Its lower end is written as a subtraction because
  // 2147483648 does not fit in an int, so negating it would not give an int.
  for (const Case c : {Case{0, 3}, Case{-2, 2}, Case{5, 6}, Case{-2147483647 - 1, 2147483647}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      seen.insert(v);
    }
    // Widened first, since the difference overflows an int in the full-range case. Only ranges of
    // up to 4 values are checked for completeness; with 2000 draws, missing one of them is
    // practically impossible.
    if (c.b - static_cast<long long>(c.a) <= 4) {
      EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.b - c.a));
    }
  }
  // An empty or reversed range gives back its first argument.
  EXPECT_EQ(Random::Range(4, 4), 4);
  EXPECT_EQ(Random::Range(4, 1), 4);
  for (int i = 0; i < 2000; ++i) {
    const float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
  EXPECT_EQ(Random::Range(3.0f, 3.0f), 3.0f);
}

TEST_F(CoreTest, RandomIsSeedableAndResettable) {
  Random::InitState(1234);
  std::vector<int> first;
  for (int i = 0; i < 10; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(1234);
  std::vector<int> second;
  for (int i = 0; i < 10; ++i) second.push_back(Random::Range(0, 1000));
  EXPECT_EQ(first, second);
  Random::Reset();
  // The first draw after a reset, so the first draw after Engine::Reset must equal it.
  const float a = Random::Value();
  engine::Engine::Reset();  // reseeds to the default
  EXPECT_EQ(Random::Value(), a);
}

}  // namespace
}  // namespace coretest
