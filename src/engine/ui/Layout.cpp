/*
 * Places child objects on fixed cells (Grid) or on cells sized by their content (Table), and
 * measures widget bounds in an object's own space. Grid needs only a child's index, while Table
 * first measures its children with LocalWidgetBounds, then derives column widths and row heights,
 * and only then moves anything. Both filter through IsLaidOut, so a skipped child leaves no empty
 * cell.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

/// Whether a layout places `child`: not on its way out, and shown unless hidden ones count.
bool IsLaidOut(const engine::GameObject& child, bool hideInactive) {
  return !child.IsDestroyRequested() && (!hideInactive || child.IsActiveSelf());
}

std::vector<engine::GameObject*> Children(const engine::GameObject& object, bool hideInactive) {
  std::vector<engine::GameObject*> out;
  for (engine::GameObject* child : object.GetChildren()) {
    if (IsLaidOut(*child, hideInactive)) out.push_back(child);
  }
  return out;
}

// Walks the tree below `object` while `root` stays fixed as the space all rectangles are converted
// to. `any` records whether `out` holds a rectangle yet: the first one replaces the caller's
// value, which would otherwise stretch the bounds. An inactive object ends its whole branch.
void Collect(const engine::GameObject& root, const engine::GameObject& object, bool include, bool& any, Rect& out) {
  if (!object.IsActiveSelf()) return;
  if (include) {
    for (const auto& c : object.GetAllComponents()) {
      const auto* w = dynamic_cast<const Widget*>(c.get());
      if (w == nullptr) continue;
      const Rect world = w->GetWorldRect();
      const engine::Vector3 a = root.GetTransform().InverseTransformPoint({world.xMin, world.yMin, 0.0f});
      const engine::Vector3 b = root.GetTransform().InverseTransformPoint({world.xMax, world.yMax, 0.0f});
      // The corners are sorted again because a negative scale swaps them in local space.
      const Rect local{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      out = any ? out.Union(local) : local;
      any = true;
    }
  }
  for (const engine::GameObject* child : object.GetChildren()) {
    // Passes true, so that only the starting object can be left out of the bounds.
    if (!child->IsDestroyRequested()) Collect(root, *child, true, any, out);
  }
}

}  // namespace

bool LocalWidgetBounds(const engine::GameObject& object, Rect& out, bool includeSelf) {
  bool any = false;
  Collect(object, object, includeSelf, any, out);
  return any;
}

// ---------------------------------------------------------------------------
// Grid
// ---------------------------------------------------------------------------

std::vector<engine::GameObject*> Grid::GetChildList() const { return Children(GetGameObject(), m_isHideInactive); }

void Grid::Reposition() {
  // Walks the children in place (the same ones GetChildList gives): laying out allocates nothing.
  int index = -1;
  for (engine::GameObject* child : GetGameObject().GetChildren()) {
    if (!IsLaidOut(*child, m_isHideInactive)) continue;
    ++index;
    int column = 0;
    int row = 0;
    if (m_eArrangement == Arrangement::Horizontal) {
      // With 3 per line, index 7 lands in column 1, row 2.
      column = m_iMaxPerLine > 0 ? index % m_iMaxPerLine : index;
      row = m_iMaxPerLine > 0 ? index / m_iMaxPerLine : 0;
    } else {
      row = m_iMaxPerLine > 0 ? index % m_iMaxPerLine : index;
      column = m_iMaxPerLine > 0 ? index / m_iMaxPerLine : 0;
    }
    engine::Transform& t = child->GetTransform();
    const float z = t.GetLocalPosition().z;
    t.SetLocalPosition({static_cast<float>(column) * m_fCellWidth, -static_cast<float>(row) * m_fCellHeight, z});
  }
}

// ---------------------------------------------------------------------------
// Table
// ---------------------------------------------------------------------------

std::vector<engine::GameObject*> Table::GetChildList() const { return Children(GetGameObject(), m_isHideInactive); }

void Table::Reposition() {
  const std::vector<engine::GameObject*> children = GetChildList();
  const std::size_t n = children.size();
  // Kept at 1 or more even without children, because it is a divisor below.
  const std::size_t columns = m_iColumns > 0 ? static_cast<std::size_t>(m_iColumns) : std::max<std::size_t>(n, 1);
  std::vector<Rect> bounds(n);
  for (std::size_t i = 0; i < n; ++i) {
    // A child without widgets still takes a cell, which then adds nothing but its padding.
    if (!LocalWidgetBounds(*children[i], bounds[i])) bounds[i] = Rect{};
  }
  // Rounds up: 7 children in 3 columns need 3 rows.
  const std::size_t rows = (n + columns - 1) / columns;
  std::vector<float> widths(columns, 0.0f);
  std::vector<float> heights(rows, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    widths[i % columns] = std::max(widths[i % columns], bounds[i].Width() + 2.0f * m_vPadding.x);
    heights[i / columns] = std::max(heights[i / columns], bounds[i].Height() + 2.0f * m_vPadding.y);
  }
  float y = 0.0f;
  for (std::size_t r = 0; r < rows; ++r) {
    float x = 0.0f;
    for (std::size_t c = 0; c < columns; ++c) {
      const std::size_t i = r * columns + c;
      if (i >= n) break;
      // Put the cell's top-left corner at (x + padding, y - padding).
      engine::Transform& t = children[i]->GetTransform();
      const float z = t.GetLocalPosition().z;
      // Subtracting xMin and yMax places the visible corner, not the child's origin. With x = 0,
      // padding 5 and bounds from -50 to 50, the child moves to 55 and its left edge is at 5; the
      // column is at least 110 wide.
      t.SetLocalPosition({x + m_vPadding.x - bounds[i].xMin, y - m_vPadding.y - bounds[i].yMax, z});
      x += widths[c];
    }
    y -= heights[r];
  }
}

}  // namespace engine::ui
