#pragma once

// Pure layout arithmetic shared by grids, scroll views and the recycling
// grid, kept apart from the widget tree so it can be checked on its own.

#include "engine/ui/UiTypes.h"

namespace engine::ui {

/// Lines [first, last] of a recycling list that overlap a view.
struct LineRange {
  int first = 0;
  int last = -1;  // last < first: none
  int Count() const { return last >= first ? last - first + 1 : 0; }
};

/// Lines of height `lineHeight` stacked downwards, line l centred at
/// y = -l * lineHeight, that overlap (not only touch) the vertical band
/// [viewMin, viewMax]; `lineCount` lines exist.
LineRange VisibleLines(float viewMin, float viewMax, float lineHeight, int lineCount);

/// Most lines that can overlap a view of height `viewHeight` at once.
int MaxVisibleLines(float viewHeight, float lineHeight);

/// Offset to move content by, along one axis, so that it stays in the view.
/// Each span is given as (start, end): for a vertical axis start is the top
/// (start > end), for a horizontal axis the left edge (start < end).
/// Content no longer than the view aligns its start with the view's start;
/// longer content may leave no gap at either end. 0 when nothing to do.
float ClampAxis(float contentStart, float contentEnd, float viewStart, float viewEnd);

}  // namespace engine::ui
