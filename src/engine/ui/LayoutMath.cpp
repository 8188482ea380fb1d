#include "engine/ui/LayoutMath.h"

#include <cmath>

namespace engine::ui {

LineRange VisibleLines(float viewMin, float viewMax, float lineHeight, int lineCount) {
  LineRange range;
  if (lineCount <= 0 || lineHeight <= 0.0f || viewMax <= viewMin) {
    return range;
  }
  const float half = lineHeight / 2.0f;
  // Line l spans [-l*h - h/2, -l*h + h/2]; it overlaps when its bottom is
  // below viewMax and its top above viewMin.
  const int first = static_cast<int>(std::floor((half - viewMax) / lineHeight)) + 0;
  int firstVisible = first;
  // The line `first` ends exactly at viewMax when (half - viewMax) is a whole multiple: skip it.
  if (-static_cast<float>(firstVisible) * lineHeight - half >= viewMax) {
    ++firstVisible;
  }
  const int last = static_cast<int>(std::ceil((half - viewMin) / lineHeight)) - 1;
  range.first = firstVisible < 0 ? 0 : firstVisible;
  range.last = last >= lineCount ? lineCount - 1 : last;
  if (range.last < range.first) {
    range = LineRange{};
  }
  return range;
}

int MaxVisibleLines(float viewHeight, float lineHeight) {
  if (lineHeight <= 0.0f || viewHeight <= 0.0f) {
    return 0;
  }
  return static_cast<int>(std::ceil(viewHeight / lineHeight)) + 1;
}

float ClampAxis(float contentStart, float contentEnd, float viewStart, float viewEnd) {
  const bool downwards = viewStart > viewEnd;  // vertical: start is the top
  const float contentLength = downwards ? contentStart - contentEnd : contentEnd - contentStart;
  const float viewLength = downwards ? viewStart - viewEnd : viewEnd - viewStart;
  if (contentLength <= viewLength) {
    return viewStart - contentStart;
  }
  if (downwards) {
    if (contentStart < viewStart) return viewStart - contentStart;
    if (contentEnd > viewEnd) return viewEnd - contentEnd;
  } else {
    if (contentStart > viewStart) return viewStart - contentStart;
    if (contentEnd < viewEnd) return viewEnd - contentEnd;
  }
  return 0.0f;
}

}  // namespace engine::ui
