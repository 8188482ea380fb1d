#pragma once

// Layout components that place their children: Grid (fixed cells) and Table
// (cells sized by their content). Both act when Reposition() is called.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

/// Places children on fixed-size cells in child order: child i goes to cell
/// (column, row) and local position (column x cell width, -row x cell height).
/// Horizontal fills a row first (up to `maxPerLine` columns, 0: one row);
/// Vertical fills a column first (up to `maxPerLine` rows, 0: one column).
/// Inactive children are skipped unless `hideInactive` is off.
class Grid : public engine::Component {
 public:
  enum class Arrangement { Horizontal, Vertical };

  Grid() = default;
  Grid(Arrangement arrangement, float cellWidth, float cellHeight, int maxPerLine = 0)
      : m_eArrangement(arrangement), m_fCellWidth(cellWidth), m_fCellHeight(cellHeight), m_iMaxPerLine(maxPerLine) {}

  Arrangement GetArrangement() const { return m_eArrangement; }
  void SetArrangement(Arrangement arrangement) { m_eArrangement = arrangement; }
  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  void SetCellSize(float width, float height) {
    m_fCellWidth = width;
    m_fCellHeight = height;
  }
  int GetMaxPerLine() const { return m_iMaxPerLine; }
  void SetMaxPerLine(int maxPerLine) { m_iMaxPerLine = maxPerLine < 0 ? 0 : maxPerLine; }
  bool GetHideInactive() const { return m_isHideInactive; }
  void SetHideInactive(bool hide) { m_isHideInactive = hide; }

  /// Places the children now (z of each is kept).
  void Reposition();
  /// The children that Reposition places, in order.
  std::vector<engine::GameObject*> GetChildList() const;

 private:
  Arrangement m_eArrangement = Arrangement::Horizontal;
  float m_fCellWidth = 200.0f;
  float m_fCellHeight = 200.0f;
  int m_iMaxPerLine = 0;
  bool m_isHideInactive = true;
};

/// Places children in rows of `columns` cells (0: one row), each cell as
/// large as the bounds of its child's widgets, columns as wide as their widest
/// cell and rows as high as their highest; `padding` is added around each
/// cell. The first cell's top-left corner is at the table's origin.
class Table : public engine::Component {
 public:
  Table() = default;
  explicit Table(int columns, Vec2 padding = {}) : m_iColumns(columns), m_vPadding(padding) {}

  int GetColumns() const { return m_iColumns; }
  void SetColumns(int columns) { m_iColumns = columns < 0 ? 0 : columns; }
  Vec2 GetPadding() const { return m_vPadding; }
  void SetPadding(Vec2 padding) { m_vPadding = padding; }
  bool GetHideInactive() const { return m_isHideInactive; }
  void SetHideInactive(bool hide) { m_isHideInactive = hide; }

  void Reposition();
  std::vector<engine::GameObject*> GetChildList() const;

 private:
  int m_iColumns = 0;
  Vec2 m_vPadding{};
  bool m_isHideInactive = true;
};

/// Bounds of every active widget of `object` and its descendants, in the
/// object's own space (unscaled, unrotated parents assumed); none when it has
/// no widget.
bool LocalWidgetBounds(const engine::GameObject& object, Rect& out, bool includeSelf = true);

}  // namespace engine::ui
