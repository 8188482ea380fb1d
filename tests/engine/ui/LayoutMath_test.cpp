#include "engine/ui/LayoutMath.h"

#include <gtest/gtest.h>

namespace engine::ui {
namespace {

TEST(LayoutMath, VisibleLinesOverlapTheViewOnly) {
  struct Case {
    float viewMin, viewMax;
    int count;
    int first, last;
  };
  // Lines of 100, line 0 spans [-50, 50].
  const Case cases[] = {
      {-250.0f, 50.0f, 10, 0, 2},   // line 3 only touches -250
      {-280.0f, 20.0f, 10, 0, 3},   // scrolled 30 down: line 3 peeks in
      {-450.0f, -150.0f, 10, 2, 4}, // line 1 only touches -150
      {-250.0f, 50.0f, 2, 0, 1},    // fewer lines than fit
      {-250.0f, 50.0f, 0, 0, -1},   // none
      {500.0f, 800.0f, 10, 0, -1},  // view above the content
  };
  for (const Case& c : cases) {
    const LineRange r = VisibleLines(c.viewMin, c.viewMax, 100.0f, c.count);
    if (c.last < c.first) {
      EXPECT_EQ(r.Count(), 0) << c.viewMin;
    } else {
      EXPECT_EQ(r.first, c.first) << c.viewMin;
      EXPECT_EQ(r.last, c.last) << c.viewMin;
    }
  }
  EXPECT_EQ(MaxVisibleLines(300.0f, 100.0f), 4);
  EXPECT_EQ(MaxVisibleLines(250.0f, 100.0f), 4);
}

TEST(LayoutMath, ClampAxisKeepsContentInTheView) {
  // Vertical view from 100 (top) to -100.
  EXPECT_EQ(ClampAxis(50.0f, -20.0f, 100.0f, -100.0f), 50.0f);     // short content: top aligned
  EXPECT_EQ(ClampAxis(80.0f, -400.0f, 100.0f, -100.0f), 20.0f);    // pulled down: back to top
  EXPECT_EQ(ClampAxis(600.0f, -50.0f, 100.0f, -100.0f), -50.0f);   // pushed past the end
  EXPECT_EQ(ClampAxis(300.0f, -300.0f, 100.0f, -100.0f), 0.0f);    // inside
  // Horizontal view from -100 (left) to 100.
  EXPECT_EQ(ClampAxis(-50.0f, 20.0f, -100.0f, 100.0f), -50.0f);
  EXPECT_EQ(ClampAxis(-500.0f, 50.0f, -100.0f, 100.0f), 50.0f);
}

}  // namespace
}  // namespace engine::ui
