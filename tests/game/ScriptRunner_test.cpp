// The headless input script: its syntax, and how waits count frames, give up and stop.

#include "game/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/Trace.h"

namespace {

// Takes the input script from text to outcome: first the parser, which yields commands or an error
// naming the bad line, then the runner, whose frame callback ticks the engine by 1/60 s. The
// number of frames run serves as the clock, so a wait is checked by its count and an instant
// command by a count of zero. The static engine is reset around the tests that run scripts.
// Trace's quoting and state names are checked on their own at the end.
TEST(ScriptRunnerParseTest, CommandsAndTheirArguments) {
  const std::vector<ScriptCommand> commands = ScriptRunner::Parse(
      "# comment\n"
      "\n"
      "wait 2.5\n"
      "  wait shown \"UI Root/A B/C\" 10\r\n"
      "wait scene LobbyScene\n"
      "wait idle\n"
      "tap \"UI Root/Btn\"\n"
      "type \"UI Root/Input\" \"say \\\"hi\\\" \\\\ there\"\n"
      "back\n"
      "label x");
  ASSERT_EQ(commands.size(), 8u);
  EXPECT_EQ(commands[0].m_iLine, 3);
  EXPECT_EQ(commands[0].m_lArgs, (std::vector<std::string>{"2.5"}));
  // The quotes keep the blanks of the path together, and the carriage return at the end of the
  // line does not become part of the 10.
  EXPECT_EQ(commands[1].m_lArgs, (std::vector<std::string>{"shown", "UI Root/A B/C", "10"}));
  EXPECT_EQ(commands[2].m_lArgs, (std::vector<std::string>{"scene", "LobbyScene"}));
  EXPECT_EQ(commands[3].m_lArgs, (std::vector<std::string>{"idle"}));
  EXPECT_EQ(commands[5].m_strVerb, "type");
  EXPECT_EQ(commands[5].m_lArgs[1], "say \"hi\" \\ there");
  EXPECT_EQ(commands[6].m_strVerb, "back");
  EXPECT_EQ(commands[7].m_iLine, 10);
}

TEST(ScriptRunnerParseTest, BadLinesNameTheirLine) {
  const char* bad[] = {
      "jump",                    // unknown command
      "wait",                    // nothing to wait for
      "wait -1",                 // negative time
      "wait soon",               // not a number
      "wait shown",              // no path
      "wait shown p 1 2",        // too many arguments
      "wait idle x",             // bad maximum
      "tap",                     // no path
      "tap a b",                 // two paths (a path with blanks needs quotes)
      "type \"UI Root/Input\"",  // no text
      "back now",                // back takes nothing
      "seed",                    // no seed
      "seed -1",                 // not a whole number
      "seed 4294967296",         // beyond 32 bits
      "seed 0x10",               // decimal only
      "tap \"UI Root/open",      // quote not closed
  };
  for (const char* line : bad) {
    try {
      ScriptRunner::Parse(std::string("wait 1\n") + line);
      ADD_FAILURE() << "parsed: " << line;
    } catch (const ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind("line 2: ", 0), 0u) << e.what();
    }
  }
}

class ScriptRunnerRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override { engine::Engine::Reset(); }

  // Frames add up over the runs of one test, and the stop check compares against that running
  // total, not against the frames of the current script.
  ScriptRunner::Outcome Run(const std::string& script) {
    ScriptRunner runner(
        [this] {
          ++m_iFrames;
          engine::Engine::Tick(1.0f / 60.0f);
        },
        1.0f / 60.0f, m_kTrace, [this] { return m_iStopAtFrame >= 0 && m_iFrames >= m_iStopAtFrame; });
    const ScriptRunner::Outcome outcome = runner.Run(ScriptRunner::Parse(script));
    m_strError = runner.GetError();
    return outcome;
  }

  std::ostringstream m_kOut;
  Trace m_kTrace{m_kOut};
  int m_iFrames = 0;
  // Negative means the game does not quit by itself.
  int m_iStopAtFrame = -1;
  std::string m_strError;
};

TEST_F(ScriptRunnerRunTest, WaitRunsWholeFramesOfGameTime) {
  EXPECT_EQ(Run("wait 1\nwait 0.5"), ScriptRunner::Outcome::Done);
  // 60 frames for the first wait and 30 for the second, with none lost or added between commands.
  EXPECT_EQ(m_iFrames, 90);
}

TEST_F(ScriptRunnerRunTest, BoundedWaitGivesUpWithTheReason) {
  EXPECT_EQ(Run("wait shown \"UI Root/Nothing\" 0.5\nwait 10"), ScriptRunner::Outcome::Failed);
  // 0.5 s is 30 frames. The second wait would add 600 more, so the count also shows that a failed
  // command ends the script.
  EXPECT_EQ(m_iFrames, 30);
  EXPECT_EQ(m_strError, "line 1: wait \"shown\" \"UI Root/Nothing\" \"0.5\": gave up waiting");
}

TEST_F(ScriptRunnerRunTest, WaitWithoutMaximumGivesUpAfterThirtySeconds) {
  EXPECT_EQ(Run("wait scene Nowhere"), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_iFrames, 1800);
}

TEST_F(ScriptRunnerRunTest, TapAndLabelOfMissingObjectsFail) {
  EXPECT_EQ(Run("tap \"UI Root/Nothing\""), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError.rfind("line 1: tap \"UI Root/Nothing\": ", 0), 0u) << m_strError;
  // A missing object fails at once; tap does not wait for it to appear.
  EXPECT_EQ(m_iFrames, 0);
  EXPECT_EQ(Run("label \"UI Root/Nothing\""), ScriptRunner::Outcome::Failed);
  EXPECT_EQ(m_strError, "line 1: label \"UI Root/Nothing\": no label there");
}

TEST_F(ScriptRunnerRunTest, SeedRestartsTheRandomSourceWithoutAFrame) {
  // The expected numbers are drawn from the same generator beforehand, so the test does not depend
  // on its algorithm.
  engine::Random::InitState(11);
  const int first = engine::Random::Range(0, 1 << 30);
  const int second = engine::Random::Range(0, 1 << 30);
  EXPECT_EQ(Run("seed 11"), ScriptRunner::Outcome::Done);
  EXPECT_EQ(m_iFrames, 0);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), first);
  // The first seed is the largest the parser takes, one below the refused 4294967296. The second
  // must replace it entirely, leaving the same two numbers as before.
  EXPECT_EQ(Run("seed 4294967295\nseed 11"), ScriptRunner::Outcome::Done);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), first);
  EXPECT_EQ(engine::Random::Range(0, 1 << 30), second);
}

TEST_F(ScriptRunnerRunTest, SeedAlsoRestartsTheFixedStepsFromHere) {
  // Fixed steps of 0.02 s in frames of 1/60 s: after two frames 1/75 s is left towards the
  // next step, which would come in the next frame; after the seed it comes a step later.
  engine::Time::SetFixedDeltaTime(0.02f);
  int steps = 0;
  const engine::HookHandle hook = engine::Engine::AddHook(engine::FramePhase::FixedStep, [&steps] { ++steps; });
  // The waits here are 1.998 and 1.002 frames long and must run as two frames and one; a frame
  // more or less would shift the step counts below.
  EXPECT_EQ(Run("wait 0.0333"), ScriptRunner::Outcome::Done);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Run("seed 3\nwait 0.0167"), ScriptRunner::Outcome::Done);
  // Without the seed the third frame would bring the time left over to 0.03 s and cause a step.
  // Counted from the seed it is 0.0167 s, short of 0.02, and the fourth frame makes it 0.0333.
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(Run("wait 0.0167"), ScriptRunner::Outcome::Done);
  EXPECT_EQ(steps, 2);
  // The hook refers to the local counter, so it has to go before the counter does.
  engine::Engine::RemoveHook(hook);
}

TEST_F(ScriptRunnerRunTest, GameThatQuitsStopsTheScript) {
  m_iStopAtFrame = 10;
  // The first wait alone would take 300 frames; the quit at frame 10 cuts it short and is reported
  // as Stopped, not as Failed.
  EXPECT_EQ(Run("wait 5\nwait 5"), ScriptRunner::Outcome::Stopped);
  EXPECT_EQ(m_iFrames, 10);
}

TEST(TraceTest, QuotesEscapeWhatWouldBreakALine) {
  // Quote, backslash and newline each become two characters, so the quoted text stays on one line.
  EXPECT_EQ(Trace::Quote("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
  EXPECT_EQ(Trace::OkStateName(3), "Update");
  EXPECT_EQ(Trace::OkStateName(1), "GameExit");
  EXPECT_EQ(Trace::OkStateName(99), "Unknown");
}

}  // namespace
