#pragma once

// The recycling grid for long lists: only the rows that can be seen exist as
// objects; scrolling hands the same row objects new data.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class ScrollView;

/// One record of a recycling grid's data list; its index is its position in
/// the list (kept current by the grid).
class ReuseCellData {
 public:
  virtual ~ReuseCellData() = default;
  int GetIndex() const { return m_iIndex; }
  void SetIndex(int index) { m_iIndex = index; }

 private:
  int m_iIndex = 0;
};

/// Base of a row component: the grid calls UpdateData whenever the row object
/// is given a record (a fresh row, a scroll that reuses it, a redraw).
class ReuseCell : public engine::Component {
 public:
  /// Index of the record the row shows (-1: none).
  virtual int GetIndex() const { return m_pData ? m_pData->GetIndex() : -1; }
  /// Draws the row for `data`; the base keeps the record.
  virtual void UpdateData(const std::shared_ptr<ReuseCellData>& data) { m_pData = data; }
  const std::shared_ptr<ReuseCellData>& GetData() const { return m_pData; }

 private:
  std::shared_ptr<ReuseCellData> m_pData;
};

/// A grid of `columns` cells of fixed size per line, lines going down, inside
/// a ScrollView (an ancestor with a clipping panel). Record i sits on line
/// i / columns and column i % columns at local position
/// (column x cell width, -line x cell height). Only the lines that overlap the
/// view have row objects (at most the lines that fit in the view plus one),
/// instantiated from the row template as children of the grid; rows without a
/// record are deactivated. Filling a row calls the fill callback (when set)
/// and UpdateData of every ReuseCell on the row.
class ReuseGrid : public engine::Component {
 public:
  using FillFn = std::function<void(engine::GameObject& row, int index)>;

  void SetTemplate(engine::Prefab rowTemplate) { m_pTemplate = std::move(rowTemplate); }
  void SetCellSize(float width, float height);
  float GetCellWidth() const { return m_fCellWidth; }
  float GetCellHeight() const { return m_fCellHeight; }
  void SetColumns(int columns);
  int GetColumns() const { return m_iColumns; }
  /// Called for each row given a record (before UpdateData of its cells).
  void SetFillCallback(FillFn fill) { m_fnFill = std::move(fill); }

  /// Appends a record (its index is set); redraws the rows when `redraw`.
  void AddItem(std::shared_ptr<ReuseCellData> data, bool redraw = true);
  /// Removes the record (by identity); later records move up. False when absent.
  bool RemoveItem(const ReuseCellData& data);
  bool RemoveItemAt(int index);
  /// Empties the list and returns the scroll view to its start.
  void ClearItem();
  /// Gives every visible row its record again.
  void UpdateAllCellData();
  /// Lays the rows out for the current scroll position (only rows whose
  /// record changed are filled); the scroll view calls it after each move.
  void Refresh() { Layout(false); }

  const std::vector<std::shared_ptr<ReuseCellData>>& GetDataList() const { return m_lDataList; }
  int GetDataCount() const { return static_cast<int>(m_lDataList.size()); }
  /// Row objects that exist (active or not), in creation order.
  std::vector<engine::GameObject*> GetRowObjects() const;
  /// Active rows with their record index, in index order.
  std::vector<std::pair<int, engine::GameObject*>> GetVisibleRows() const;

  /// The virtual bounds of all records, in the grid's space; none when empty.
  bool GetContentBounds(Rect& out) const;

  void Start() override;
  void OnDestroy() override;

 private:
  struct Row {
    engine::Ref<engine::GameObject> object;
    int index = -1;
  };
  void Layout(bool redrawAll);
  void Fill(Row& row, int index);
  ScrollView* FindScrollView();

  std::optional<engine::Prefab> m_pTemplate;
  float m_fCellWidth = 100.0f;
  float m_fCellHeight = 100.0f;
  int m_iColumns = 1;
  FillFn m_fnFill;
  std::vector<std::shared_ptr<ReuseCellData>> m_lDataList;
  std::vector<Row> m_lRows;
  bool m_isLayingOut = false;
};

}  // namespace engine::ui
