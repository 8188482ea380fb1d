// Scroll views and the recycling grid.
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ReuseGrid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiDriver.h"

namespace engine::ui {
namespace {

using testing::UiFixture;

// These tests scroll content inside a clipped view and check which records the grid shows, how
// many row objects it holds and how far the content has moved. The fixture builds a 600 x 500
// view, and MakeGrid fills a grid below it with named records. The grid hands each visible record
// to a NameRow, which writes the name into its label and adds to a shared redraw count. Input or
// Scroll calls then move the content, and Visible, Offset and the count tell whether rows were
// reused or redrawn.
struct NameData : ReuseCellData {
  explicit NameData(std::string n) : name(std::move(n)) {}
  std::string name;
};

/// A row that writes its record's name into its label and counts redraws.
class NameRow : public ReuseCell {
 public:
  // One counter for all rows, so a test sees the total however the records are spread over the row
  // objects. Being static, it outlives a test, so SetUp sets it back to zero.
  static inline int s_updates = 0;
  void UpdateData(const std::shared_ptr<ReuseCellData>& data) override {
    ReuseCell::UpdateData(data);
    ++s_updates;
    auto* d = dynamic_cast<NameData*>(data.get());
    // Child 0 must be the label, which MakeGrid's template creates as the row's first child. Null
    // data or a record of another type clears the text, so a reused row does not keep its former
    // name.
    GetGameObject().GetChild(0).GetComponent<Label>()->SetText(d != nullptr ? d->name : "");
  }
};

class ScrollTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    NameRow::s_updates = 0;
    root = &engine::GameObject::Create("UI Root");
    view = &MakeWidget("Scroll View", root, 0, 0, 600, 500, 0, true);
    // The clip is centred on the view, so it runs from y 250 at the top to -250 at the bottom.
    view->AddComponent<Panel>().SetClipping({0, 0}, {600, 500});
    scroll = &view->AddComponent<ScrollView>();
  }
  // A positive y means the content has moved up, towards later records.
  static Vec2 Offset(ScrollView& s) { return s.GetScrollOffset(); }
  static engine::Vector2 Screen(float x, float y) {
    const Vec2 s = UiToScreen({x, y});
    return {s.x, s.y};
  }
  /// The grid at the view's top: its first row fills the top 100 pixels.
  ReuseGrid& MakeGrid(int records) {
    engine::GameObject& g = engine::GameObject::Create("Grid", view);
    // Row 0 is centred on the grid's origin, so 250 - 50 = 200 puts its upper edge on the clip's
    // top.
    g.GetTransform().SetLocalPosition({0, 200, 0});
    ReuseGrid& grid = g.AddComponent<ReuseGrid>();
    grid.SetCellSize(600, 100);
    grid.SetTemplate(engine::Prefab("Row", [](engine::GameObject& row) {
      row.AddComponent<Widget>(600.0f, 100.0f);
      row.AddComponent<Button>();
      engine::GameObject::Create("Label", &row).AddComponent<Label>();
      row.AddComponent<NameRow>();
    }));
    // With false, the records are only collected; the single UpdateAllCellData below fills the
    // rows. The recycling test counts on this when it expects 5 updates for 100 records.
    for (int i = 0; i < records; ++i) grid.AddItem(std::make_shared<NameData>("n" + std::to_string(i)), false);
    grid.UpdateAllCellData();
    return grid;
  }
  static std::vector<int> Visible(const ReuseGrid& grid) {
    std::vector<int> out;
    // Order matters to the callers, which compare the result with an ascending list of indices.
    for (const auto& [index, row] : grid.GetVisibleRows()) out.push_back(index);
    return out;
  }
  engine::GameObject* root = nullptr;
  engine::GameObject* view = nullptr;
  ScrollView* scroll = nullptr;
};

TEST_F(ScrollTest, AFillCallbackThatShortensTheListEndsThePassWithinIt) {
  ReuseGrid& grid = MakeGrid(3);
  std::vector<int> filled;
  grid.SetFillCallback([&](engine::GameObject&, int index) {
    filled.push_back(index);
    if (index == 0) {
      // Removing from the back keeps index 1 valid for the second call. The pass started with
      // three records and must not go on to 1 and 2, which no longer exist.
      grid.RemoveItemAt(2);
      grid.RemoveItemAt(1);
    }
  });
  grid.UpdateAllCellData();
  EXPECT_EQ(filled, (std::vector<int>{0}));
  EXPECT_EQ(grid.GetDataCount(), 1);
  // The callback would ask for the removal of records 2 and 1 again on a list of one, so it goes
  // before the next pass.
  grid.SetFillCallback(nullptr);
  grid.UpdateAllCellData();
  EXPECT_EQ(Visible(grid), (std::vector<int>{0}));
}

TEST_F(ScrollTest, RecyclingGridKeepsOnlyVisibleRowsWhileScrolling) {
  ReuseGrid& grid = MakeGrid(100);
  Tick();
  EXPECT_EQ(Visible(grid), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(grid.GetRowObjects().size(), 5u);
  EXPECT_EQ(NameRow::s_updates, 5);
  // Drag the list up by 30, then by 100 more.
  engine::Input::QueuePointerDown(Screen(0, 0));
  engine::Input::QueuePointerMove(Screen(0, 30));
  Tick();
  // The whole 30 counts; nothing is held back for a drag threshold.
  EXPECT_EQ(Offset(*scroll).y, 30.0f);
  EXPECT_EQ(Visible(grid), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  engine::Input::QueuePointerMove(Screen(0, 130));
  engine::Input::QueuePointerUp(Screen(0, 130));
  Tick();
  // At 130 the view covers 130 to 630 of the content, which cuts through row 1 (100 to 200) and
  // row 6 (600 to 700).
  EXPECT_EQ(Visible(grid), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(grid.GetRowObjects().size(), 6u);  // the row of record 0 now shows record 6
  EXPECT_EQ(NameRow::s_updates, 7);            // only rows that got a new record redrew
  for (const auto& [index, row] : grid.GetVisibleRows()) {
    EXPECT_EQ(row->GetChild(0).GetComponent<Label>()->GetText(), "n" + std::to_string(index));
    // Rows keep their place in the grid whatever the scroll offset: record 6 sits at -600.
    EXPECT_EQ(row->GetTransform().GetLocalPosition().y, -100.0f * static_cast<float>(index));
  }
  // To the far end: clamped at content height - view height.
  scroll->Scroll({0, 100000});
  EXPECT_EQ(Offset(*scroll).y, 9500.0f);
  EXPECT_EQ(Visible(grid), (std::vector<int>{95, 96, 97, 98, 99}));
  // Only five rows are needed here, but the sixth object is kept.
  EXPECT_EQ(grid.GetRowObjects().size(), 6u);
  scroll->ResetPosition();
  EXPECT_EQ(Offset(*scroll).y, 0.0f);
  EXPECT_EQ(Visible(grid), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ScrollTest, RemovingAndClearingRecords) {
  ReuseGrid& grid = MakeGrid(8);
  // Sharing ownership keeps the record alive after its removal, so the second RemoveItem still
  // gets a valid reference and fails only because the list no longer holds it.
  const std::shared_ptr<ReuseCellData> first = grid.GetDataList()[0];
  scroll->Scroll({0, 300});  // the end: 800 - 500
  EXPECT_EQ(Offset(*scroll).y, 300.0f);
  EXPECT_TRUE(grid.RemoveItem(*first));
  EXPECT_FALSE(grid.RemoveItem(*first));
  ASSERT_EQ(grid.GetDataCount(), 7);
  EXPECT_EQ(grid.GetDataList()[0]->GetIndex(), 0);
  EXPECT_EQ(dynamic_cast<NameData&>(*grid.GetDataList()[0]).name, "n1");
  EXPECT_EQ(Offset(*scroll).y, 200.0f);  // the shorter list is clamped back
  // Seven records are 700 high, so the end is 700 - 500 = 200 and the view starts at row 2. That
  // row shows n3, as each record moved down one index.
  EXPECT_EQ(Visible(grid), (std::vector<int>{2, 3, 4, 5, 6}));
  const auto rows = grid.GetVisibleRows();
  EXPECT_EQ(rows.front().second->GetChild(0).GetComponent<Label>()->GetText(), "n3");
  grid.ClearItem();
  EXPECT_TRUE(grid.GetVisibleRows().empty());
  EXPECT_EQ(grid.GetDataCount(), 0);
  grid.AddItem(std::make_shared<NameData>("again"));
  EXPECT_EQ(Visible(grid), (std::vector<int>{0}));
  EXPECT_EQ(Offset(*scroll).y, 0.0f);
}

TEST_F(ScrollTest, RowsClippedByTheViewCannotBeTapped) {
  ReuseGrid& grid = MakeGrid(100);
  // Naming rows by index lets the driver find a record by path, and the name follows the record
  // when a row object is reused.
  grid.SetFillCallback([](engine::GameObject& row, int index) { row.SetName("Row" + std::to_string(index)); });
  grid.UpdateAllCellData();
  Tick();
  UiDriver driver;
  EXPECT_TRUE(driver.Tap("UI Root/Scroll View/Grid/Row0"));
  // Scroll so that row 1's centre is above the view's top edge.
  scroll->Scroll({0, 160});
  const UiDriver::Result clipped = driver.Tap("UI Root/Scroll View/Grid/Row1");
  EXPECT_FALSE(clipped);
  EXPECT_NE(clipped.error.find("clipped"), std::string::npos) << clipped.error;
  EXPECT_TRUE(driver.Tap("UI Root/Scroll View/Grid/Row2"));
  EXPECT_EQ(UiSystem::Get().GetLastTapObject()->GetName(), "Row2");
  EXPECT_FALSE(driver.Tap("UI Root/Scroll View/Grid/Row0"));  // its row object now shows another record
}

TEST_F(ScrollTest, PlainContentScrollsAndResets) {
  engine::GameObject& table = engine::GameObject::Create("Table", view);
  // The table grows right and down from its origin, here the view's top left corner. The rows are
  // all created at 0, 0 and only stack up in Reposition.
  table.GetTransform().SetLocalPosition({-300, 250, 0});
  Table& t = table.AddComponent<Table>(1);
  for (int i = 0; i < 10; ++i) MakeWidget("Row" + std::to_string(i), &table, 0, 0, 600, 80);
  t.Reposition();
  scroll->RestrictWithinBounds();
  EXPECT_EQ(Offset(*scroll).y, 0.0f);
  scroll->Scroll({0, -50});  // pulling down past the top is not allowed
  EXPECT_EQ(Offset(*scroll).y, 0.0f);
  scroll->Scroll({40, 120});  // vertical only
  EXPECT_EQ(Offset(*scroll).y, 120.0f);
  EXPECT_EQ(Offset(*scroll).x, 0.0f);
  scroll->SetDragAmount(0, 1);
  EXPECT_EQ(Offset(*scroll).y, 300.0f);  // 800 of rows in a view of 500
  // Widgets scrolled past the clip are not hit; the view itself stays in place.
  EXPECT_FALSE(UiSystem::Get().IsOverUi({0, 300}));
  scroll->ResetPosition();
  EXPECT_EQ(Offset(*scroll).y, 0.0f);
  EXPECT_EQ(view->GetComponent<Panel>()->GetClipRectWorld().yMax, 250.0f);
}

}  // namespace
}  // namespace engine::ui
