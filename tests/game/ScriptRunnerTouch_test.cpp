// The touch commands of the headless input script: their syntax, the frames they run, the
// touches they feed, and fingers in the wrong state.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "game/ScriptRunner.h"
#include "game/Trace.h"

namespace {

// Drives the script's finger commands twice over: through the parser alone, where a bad line must
// throw an error that names it, and through whole runs, where a component in the engine writes
// down the touches it sees. The fixture's runner calls back once per frame to count it and tick
// the engine by 1/60 s, so the frame count and the touch log can be held against the script. The
// engine's state is static, which is why it is reset before and after a test.
class ScriptTouchRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  // The runner dies with this call, so its error text is copied out first. The frame count is not
  // cleared here: a second run in one test adds to it unless the test zeroes it.
  ScriptRunner::Outcome Run(const std::string& script) {
    ScriptRunner runner(
        [this] {
          ++m_iFrames;
          engine::Engine::Tick(1.0f / 60.0f);
        },
        1.0f / 60.0f, m_kTrace, [] { return false; });
    const ScriptRunner::Outcome outcome = runner.Run(ScriptRunner::Parse(script));
    m_strError = runner.GetError();
    return outcome;
  }

  // Must stay above the trace, which is built from it: members are initialised in the order they
  // are declared.
  std::ostringstream m_kOut;
  Trace m_kTrace{m_kOut};
  int m_iFrames = 0;
  std::string m_strError;
};

TEST(ScriptTouchParseTest, TouchCommandsTakeFingersPixelsAndSeconds) {
  const std::vector<ScriptCommand> commands = ScriptRunner::Parse(
      "press 0 540 960\n"
      "move 0 540.5 1000\n"
      "release 0\n"
      "release 1 -20 2000\n"
      "drag 540 1200 540 400 0.25\n");
  ASSERT_EQ(commands.size(), 5u);
  EXPECT_EQ(commands[4].m_lArgs, (std::vector<std::string>{"540", "1200", "540", "400", "0.25"}));
  const char* bad[] = {
      "press 0 540",          // no y
      "press 10 1 1",         // finger out of range
      "press a 1 1",          // not a finger
      "move 0 x 1",           // not a pixel
      "move 0",               // move needs a place
      "release 0 5",          // half a place
      "press 0 1e9 1",        // far off any screen
      "drag 1 2 3 4",         // no time
      "drag 1 2 3 nan 0.5",   // not a pixel
      "drag 1 2 3 4 -1",      // negative time
  };
  for (const char* line : bad) {
    try {
      ScriptRunner::Parse(std::string("wait 1\n") + line);
      ADD_FAILURE() << "parsed: " << line;
    } catch (const ScriptError& e) {
      // rfind with position 0 can match at the very start only, so this is a prefix test; the
      // wording after the line number is left open.
      EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
    }
  }
}

/// Records the touches of every frame.
class TouchLog : public engine::Component {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  void Update() override {
    for (const engine::Touch& t : engine::Input::GetTouches()) {
      // Indexed by the phase's number, so the words must stand in the order of the enum's values.
      static const char* const kPhases[] = {"began", "moved", "stationary", "ended", "canceled"};
      Log().push_back(std::to_string(t.fingerId) + " " + kPhases[static_cast<int>(t.phase)] + " " +
                      std::to_string(static_cast<int>(t.position.x)) + "," +
                      std::to_string(static_cast<int>(t.position.y)));
    }
  }
};

TEST_F(ScriptTouchRunTest, TouchCommandsFeedFingersFrameByFrame) {
  TouchLog::Log().clear();
  engine::GameObject::Create("Log").AddComponent<TouchLog>();
  EXPECT_EQ(Run("press 0 100 200\n"
                "press 1 900 900\n"
                "move 0 150 200\n"
                "release 1\n"
                "release 0 160 210\n"),
            ScriptRunner::Outcome::Done)
      << m_strError;
  EXPECT_EQ(m_iFrames, 5);
  // One command takes one frame, and a finger that is down but not named is logged as stationary.
  // Finger 1 is released without a place and so ends where it was pressed; it is gone from the
  // fifth frame.
  EXPECT_EQ(TouchLog::Log(), (std::vector<std::string>{"0 began 100,200", "0 stationary 100,200", "1 began 900,900",
                                                       "0 moved 150,200", "1 stationary 900,900", "0 stationary 150,200",
                                                       "1 ended 900,900", "0 ended 160,210"}));

  TouchLog::Log().clear();
  m_iFrames = 0;
  EXPECT_EQ(Run("drag 540 1200 540 900 0.05"), ScriptRunner::Outcome::Done) << m_strError;
  // 0.05 s is three frames, so the 300 pixels are covered in steps of 100. The release has a frame
  // of its own, at the last position.
  EXPECT_EQ(m_iFrames, 5);  // down, three moves at 1/60 s, up
  EXPECT_EQ(TouchLog::Log(), (std::vector<std::string>{"0 began 540,1200", "0 moved 540,1100", "0 moved 540,1000",
                                                       "0 moved 540,900", "0 ended 540,900"}));
}

TEST_F(ScriptTouchRunTest, TouchCommandsFailOnFingersInTheWrongState) {
  EXPECT_EQ(Run("move 2 5 5"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError, "line 1: move \"2\" \"5\" \"5\": finger 2 is not down");
  EXPECT_EQ(Run("release 0"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError, "line 1: release \"0\": finger 0 is not down");
  EXPECT_EQ(Run("press 3 1 1\npress 3 2 2"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError, "line 2: press \"3\" \"2\" \"2\": finger 3 is already down");
  engine::Engine::Reset();
  // A drag names no finger: it uses finger 0, which the press before it still holds down.
  EXPECT_EQ(Run("press 0 1 1\ndrag 1 1 2 2 0.1"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError, "line 2: drag \"1\" \"1\" \"2\" \"2\" \"0.1\": finger 0 is already down");
}

}  // namespace
