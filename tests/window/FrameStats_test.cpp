// The window's frame times: the run's figures (frames, late frames, median, 95th
// percentile), and the F3 overlay showing them, pressed through the front end's input.

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EngineCore.h"
#include "engine/render/RecordingTarget.h"
#include "engine/render/SceneRenderer.h"
#include "platform/window/FrameStats.h"
#include "platform/window/FrontEnd.h"

namespace {

using platform::window::FrameStats;

TEST(FrameStatsTest, CountsFramesLateFramesMedianAndPercentile) {
  struct Case {
    const char* name;
    std::vector<double> milliseconds;
    long long late;
    double median;
    double p95;
  };
  // Two slow frames in a hundred leave the 95th in order at 16.7, so they show in the late count
  // and not in the percentile.
  std::vector<double> steadyWithTwoSlow(98, 16.7);
  steadyWithTwoSlow.push_back(40.0);
  steadyWithTwoSlow.push_back(250.0);
  // With ten slow frames the 95th in order lies past the 90 fast ones, so the percentile becomes
  // 30.0.
  std::vector<double> tenPerCentSlow(90, 16.0);
  tenPerCentSlow.insert(tenPerCentSlow.end(), 10, 30.0);
  const std::vector<Case> cases = {
      {"none", {}, 0, 0.0, 0.0},
      {"one", {16.7}, 0, 16.7, 16.7},
      // 1/60 s and the 2 ms margin is 18.67 ms: 18.6 is on time, 18.7 late.
      {"at the margin", {18.6, 18.7}, 1, 18.6, 18.7},
      {"two slow of a hundred", steadyWithTwoSlow, 2, 16.7, 16.7},
      {"ten slow of a hundred", tenPerCentSlow, 10, 16.0, 30.0},
      // Longer than a second counts as a second; a negative time as none.
      {"beyond the range", {-5.0, 5000.0}, 1, 0.0, 1000.0},
  };
  for (const Case& c : cases) {
    FrameStats stats;
    // The cases are in milliseconds, while Add takes seconds.
    for (const double ms : c.milliseconds) stats.Add(ms / 1000.0);
    EXPECT_EQ(stats.GetFrames(), static_cast<long long>(c.milliseconds.size())) << c.name;
    EXPECT_EQ(stats.GetLateFrames(), c.late) << c.name;
    // For two frames the median is the lower one, 18.6 of 18.6 and 18.7, not their mean. The
    // tolerance lets a percentile be off by about 0.05 ms.
    EXPECT_NEAR(stats.Percentile(0.5) * 1000.0, c.median, 0.051) << c.name;
    EXPECT_NEAR(stats.Percentile(0.95) * 1000.0, c.p95, 0.051) << c.name;
  }
}

TEST(FrameStatsTest, SummaryNamesEveryFigureAndFitsItsBuffer) {
  FrameStats stats;
  for (const double ms : {16.0, 17.0, 30.0}) stats.Add(ms / 1000.0);
  char text[96];
  const std::size_t length = stats.Summary(text, sizeof text);
  EXPECT_EQ(std::string(text, length), "frames 3 late 1 median 17.0 ms p95 30.0 ms");
  char small[8];
  // Eight bytes hold seven characters and the terminating null. The result counts what was
  // written, not the length of the full summary.
  EXPECT_EQ(stats.Summary(small, sizeof small), 7u);
  EXPECT_EQ(std::string(small), "frames ");
}

class FrontEndFrameTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Reset(); }
  void TearDown() override {
    // The front end is destroyed before the engine is reset, so its destructor still meets the
    // engine state it ran with.
    m_pFrontEnd.reset();
    engine::Engine::Reset();
  }
  void Open(bool isFrameStats) {
    platform::window::FrontEndOptions options;
    options.m_kWindow.m_isHeadless = true;
    options.m_isFrameStats = isFrameStats;
    // When a test calls Open again, the new front end is built before the assignment destroys the
    // old one.
    m_pFrontEnd = std::make_unique<platform::window::FrontEnd>(options, m_kReport);
  }
  void PressF3() {
    // The event goes straight to HandleEvent, not through SDL's queue; zero-initialising it leaves
    // the repeat flag and modifiers unset.
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F3;
    event.key.keysym.scancode = SDL_SCANCODE_F3;
    m_pFrontEnd->HandleEvent(event);
  }
  /// The glyphs of what the renderer draws now, in order.
  std::string DrawnText() {
    engine::render::testing::RecordingTarget target;
    m_pFrontEnd->GetRenderer().Render(target);
    return target.GlyphText();
  }

  // Declared before the front end that writes to it, so it is destroyed after it.
  std::ostringstream m_kReport;
  std::unique_ptr<platform::window::FrontEnd> m_pFrontEnd;
};

TEST_F(FrontEndFrameTimeTest, F3ShowsTheFrameTimeAndTheRunsFiguresAndHidesThemAgain) {
  Open(false);
  // A frame time runs from one AfterFrame to the next, so the first call only starts the clock and
  // three calls give two times.
  for (int i = 0; i < 3; ++i) m_pFrontEnd->AfterFrame();
  EXPECT_EQ(DrawnText().find("frame "), std::string::npos);
  PressF3();
  m_pFrontEnd->AfterFrame();
  const std::string note = m_pFrontEnd->GetRenderer().GetOverlayNote();
  EXPECT_EQ(note.rfind("frame ", 0), 0u) << note;
  // This is the fourth AfterFrame, yet the note is expected to say 2: it shows the figures as they
  // stood before this call's own time was added.
  EXPECT_NE(note.find(" ms | frames 2 late "), std::string::npos) << note;
  EXPECT_NE(note.find(" p95 "), std::string::npos) << note;
  // Drawn glyph by glyph (spaces draw nothing).
  std::string inked = note;
  std::erase(inked, ' ');
  // Searching back from position 0 matches only at the start, so the note's glyphs must come first
  // in what is drawn.
  EXPECT_EQ(DrawnText().rfind(inked, 0), 0u) << DrawnText();
  PressF3();
  m_pFrontEnd->AfterFrame();
  EXPECT_EQ(DrawnText().find("frame"), std::string::npos);
  // Five AfterFrame calls give four times, so frames are counted whether or not the overlay is
  // shown.
  EXPECT_EQ(m_pFrontEnd->GetFrameStats().GetFrames(), 4);
}

TEST_F(FrontEndFrameTimeTest, TheReportLineComesOnlyWithTheOption) {
  for (const bool isFrameStats : {false, true}) {
    // Empties the stream between rounds, so each check sees only the text of its own front end.
    m_kReport.str("");
    Open(isFrameStats);
    for (int i = 0; i < 5; ++i) m_pFrontEnd->AfterFrame();
    m_pFrontEnd->ReportFrameStats();
    const std::string report = m_kReport.str();
    if (isFrameStats) {
      EXPECT_EQ(report.rfind("frame-stats frames 4 late ", 0), 0u) << report;
      EXPECT_NE(report.find(" median "), std::string::npos) << report;
      EXPECT_EQ(report.back(), '\n');
    } else {
      EXPECT_EQ(report, "");
    }
  }
}

}  // namespace
