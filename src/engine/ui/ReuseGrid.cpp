/*
 * Shows a long data list through a small pool of row objects. Layout turns the scroll view's clip
 * rectangle into a range of record indices, frees rows outside it, and hands uncovered records to
 * free rows through Fill, instantiating the template only when no row is free. A row index of -1
 * marks a free row. FindScrollView also registers the grid with the view, which is how the view
 * learns the content size and whom to refresh after a move.
 */
#include "engine/ui/ReuseGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void ReuseGrid::SetCellSize(float width, float height) {
  // A size of zero or less would make VisibleLines report no lines.
  m_fCellWidth = width > 0.0f ? width : 1.0f;
  m_fCellHeight = height > 0.0f ? height : 1.0f;
}

// At least 1, because the column count is used as a divisor.
void ReuseGrid::SetColumns(int columns) { m_iColumns = columns < 1 ? 1 : columns; }

void ReuseGrid::Start() { Layout(false); }

void ReuseGrid::OnDestroy() { m_lRows.clear(); }

ScrollView* ReuseGrid::FindScrollView() {
  // The search starts at the parent, so a ScrollView on the grid's own object is not found.
  engine::GameObject* parent = GetGameObject().GetParent();
  ScrollView* view = parent != nullptr ? parent->GetComponentInParent<ScrollView>() : nullptr;
  if (view != nullptr) view->SetContentGrid(this);
  return view;
}

// ---------------------------------------------------------------------------
// Data list
// ---------------------------------------------------------------------------

void ReuseGrid::AddItem(std::shared_ptr<ReuseCellData> data, bool redraw) {
  if (!data) return;
  data->SetIndex(static_cast<int>(m_lDataList.size()));
  m_lDataList.push_back(std::move(data));
  if (redraw) Layout(false);
}

bool ReuseGrid::RemoveItem(const ReuseCellData& data) {
  for (std::size_t i = 0; i < m_lDataList.size(); ++i) {
    if (m_lDataList[i].get() == &data) return RemoveItemAt(static_cast<int>(i));
  }
  return false;
}

bool ReuseGrid::RemoveItemAt(int index) {
  if (index < 0 || index >= GetDataCount()) return false;
  m_lDataList.erase(m_lDataList.begin() + index);
  // Renumbered before Layout, so that cells filled there read their new index.
  for (std::size_t i = 0; i < m_lDataList.size(); ++i) m_lDataList[i]->SetIndex(static_cast<int>(i));
  // A full redraw is needed: a row holding index 4 would count as still valid although another
  // record has moved into that place.
  Layout(true);
  // A shorter list can leave a gap at the end of the view, which the clamp closes.
  if (ScrollView* view = FindScrollView()) view->RestrictWithinBounds();
  return true;
}

void ReuseGrid::ClearItem() {
  // Back to the start while the list still gives the content its size.
  if (ScrollView* view = FindScrollView()) view->ResetPosition();
  m_lDataList.clear();
  Layout(true);
}

void ReuseGrid::UpdateAllCellData() { Layout(true); }

std::vector<engine::GameObject*> ReuseGrid::GetRowObjects() const {
  std::vector<engine::GameObject*> out;
  for (const Row& row : m_lRows) {
    if (engine::GameObject* o = row.object.Get()) out.push_back(o);
  }
  return out;
}

std::vector<std::pair<int, engine::GameObject*>> ReuseGrid::GetVisibleRows() const {
  std::vector<std::pair<int, engine::GameObject*>> out;
  for (const Row& row : m_lRows) {
    engine::GameObject* o = row.object.Get();
    if (o != nullptr && row.index >= 0 && o->IsActiveSelf()) out.emplace_back(row.index, o);
  }
  // Rows are reused in any order, so the pool order says nothing about the record order.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

bool ReuseGrid::GetContentBounds(Rect& out) const {
  if (m_lDataList.empty()) return false;
  const int lines = (GetDataCount() + m_iColumns - 1) / m_iColumns;
  const float halfW = m_fCellWidth / 2.0f;
  const float halfH = m_fCellHeight / 2.0f;
  // Cells are centred on their positions, hence the half-cell shift: 3 columns of width 100 span
  // -50 to 250.
  out = Rect{-halfW, halfH - static_cast<float>(lines) * m_fCellHeight,
             static_cast<float>(m_iColumns) * m_fCellWidth - halfW, halfH};
  return true;
}

// ---------------------------------------------------------------------------
// Rows
// ---------------------------------------------------------------------------

void ReuseGrid::Fill(Row& row, int index) {
  engine::GameObject& object = *row.object;
  const int line = index / m_iColumns;
  const int column = index % m_iColumns;
  engine::Transform& t = object.GetTransform();
  t.SetLocalPosition({static_cast<float>(column) * m_fCellWidth, -static_cast<float>(line) * m_fCellHeight,
                      t.GetLocalPosition().z});
  row.index = index;
  if (!object.IsActiveSelf()) object.SetActive(true);
  if (m_fnFill) m_fnFill(object, index);
  if (index >= GetDataCount()) return;  // the fill callback shortened the list
  // The copied pointer keeps the record alive if a cell's UpdateData removes it from the list.
  const std::shared_ptr<ReuseCellData> data = m_lDataList[static_cast<std::size_t>(index)];
  for (ReuseCell* cell : object.GetComponents<ReuseCell>()) {
    cell->UpdateData(data);
  }
}

void ReuseGrid::Layout(bool redrawAll) {
  if (m_isLayingOut) return;  // a fill callback that changes the list: the outer pass finishes
  m_isLayingOut = true;
  // Clears the flag on every way out, exceptions included; a flag left set would block all later
  // layouts.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{m_isLayingOut};
  // Dead rows go first, since Fill dereferences the object of whichever row it is given.
  std::erase_if(m_lRows, [](const Row& r) { return r.object.Get() == nullptr || r.object->IsDestroyRequested(); });

  const int count = GetDataCount();
  const int lines = (count + m_iColumns - 1) / m_iColumns;
  // Without a clipping panel this range stands, and every line gets its rows.
  LineRange range{0, lines - 1};
  ScrollView* view = FindScrollView();
  const Panel* panel = view != nullptr ? view->GetComponent<Panel>() : nullptr;
  if (panel != nullptr && panel->IsClipping()) {
    // The clip is brought into the grid's own space, where line positions do not depend on
    // scrolling.
    const Rect clip = panel->GetClipRectWorld();
    const engine::Transform& t = GetGameObject().GetTransform();
    const engine::Vector3 a = t.InverseTransformPoint({clip.xMin, clip.yMin, 0.0f});
    const engine::Vector3 b = t.InverseTransformPoint({clip.xMax, clip.yMax, 0.0f});
    range = VisibleLines(std::min(a.y, b.y), std::max(a.y, b.y), m_fCellHeight, lines);
  }
  const int first = range.Count() > 0 ? range.first * m_iColumns : 0;
  const int last = range.Count() > 0 ? std::min(count - 1, (range.last + 1) * m_iColumns - 1) : -1;

  // Keep rows that still show a record in range; free the others.
  for (Row& row : m_lRows) {
    if (redrawAll || row.index < first || row.index > last) row.index = -1;
  }
  // A fill callback may shorten the list: the bound is read again for every record.
  for (int index = first; index <= last && index < GetDataCount(); ++index) {
    const bool held = std::any_of(m_lRows.begin(), m_lRows.end(), [&](const Row& r) { return r.index == index; });
    if (held) continue;
    Row* free = nullptr;
    for (Row& row : m_lRows) {
      if (row.index == -1) {
        free = &row;
        break;
      }
    }
    if (free == nullptr) {
      // Without a template no row can be added, but the loop below still hides the freed ones.
      if (!m_pTemplate) break;
      engine::GameObject& object = m_pTemplate->Instantiate(&GetGameObject());
      m_lRows.push_back(Row{engine::Ref<engine::GameObject>(object), -1});
      // Taken after push_back, which may move the rows in memory.
      free = &m_lRows.back();
    }
    Fill(*free, index);
  }
  // Hiding waits until the end, so a row freed and reused in the same pass is not switched off and
  // on.
  for (Row& row : m_lRows) {
    engine::GameObject* object = row.object.Get();  // a callback may have destroyed it
    if (row.index == -1 && object != nullptr && object->IsActiveSelf()) object->SetActive(false);
  }
}

}  // namespace engine::ui
