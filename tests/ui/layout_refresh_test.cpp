// Layout groups arrange again exactly when something they arrange from changed.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/canvas_drawer.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::RectTransform;

/// A layout group that counts its arrangements.
template <class Group>
class Counted : public ComponentT<Counted<Group>, Group> {
 public:
  // The main test sets this back to zero before each change, so it counts from there.
  int arranged = 0;
  void Arrange(const std::vector<RectTransform*>& children, Vec2 inner) override {
    ++arranged;
    // The real arrangement still runs, so counting does not alter where the boxes go.
    Group::Arrange(children, inner);
  }
};
using CountedColumn = Counted<ui::VerticalLayoutGroup>;
using CountedRow = Counted<ui::HorizontalLayoutGroup>;

// Builds a layout of two levels: a column holds a spacer and a row, and the row holds three items,
// the first with a text inside. This lets a test see a change reach one group and not the other.
class LayoutRefreshTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Devices::SetScreenSize(1920, 1080);
    GameObject* canvas = MakeCanvas();
    // A column filling the screen less a margin, its width handed to a row of three items.
    GameObject* col = scene().CreateObject("Column", canvas);
    col->AddComponent<RectTransform>()->Stretch(100);
    column = col->AddComponent<CountedColumn>();
    column->spacing = 10;
    // The column sets the row's width, 1920 less 100 on both sides, so the 0 in the row's own
    // sizeDelta.x has no say.
    column->childControlWidth = true;
    spacer = scene().CreateObject("Spacer", col);
    spacer->AddComponent<RectTransform>()->sizeDelta = {0, 40};
    GameObject* r = scene().CreateObject("Row", col);
    r->AddComponent<RectTransform>()->sizeDelta = {0, 60};
    row = r->AddComponent<CountedRow>();
    row->spacing = 10;
    row->childAlignment = ui::TextAnchor::UpperCenter;
    for (int i = 0; i < 3; ++i) AddItem();
    GameObject* label = scene().CreateObject("Label", items[0]->gameObject());
    label->AddComponent<RectTransform>()->Stretch();
    text = label->AddComponent<ui::Text>();
    text->text = "Buy";
  }

  RectTransform* AddItem() {
    GameObject* g = scene().CreateObject("Item", row->gameObject());
    auto* rt = g->AddComponent<RectTransform>();
    rt->sizeDelta = {100, 50};
    g->AddComponent<ui::Image>();
    items.push_back(rt);
    return rt;
  }
  std::vector<std::string> Draw() {
    Vec2 s = Devices::screenSize();
    RecordingPainter p(static_cast<int>(s.x), static_cast<int>(s.y));
    // Layouts are applied as part of the draw, so the arrangement counts can go up here.
    ui::DrawCanvases(scene(), p);
    return p.calls;
  }
  /// Every box under the column, in canvas units.
  std::vector<Rect> Boxes() {
    std::vector<Rect> out;
    Vec2 s = Devices::screenSize();
    for (auto* rt : column->gameObject()->GetComponentsInChildren<RectTransform>(true))
      out.push_back(rt->CanvasRect(s));
    return out;
  }

  CountedColumn* column = nullptr;
  CountedRow* row = nullptr;
  GameObject* spacer = nullptr;
  // The scene owns the items. Destroying one leaves its pointer in this list, so nothing may use
  // items[2] after the case that destroys it.
  std::vector<RectTransform*> items;
  ui::Text* text = nullptr;
};

// The comparison is exact, with no tolerance: a kept layout and a repeated one must give the very
// same numbers.
bool SameBoxes(const std::vector<Rect>& a, const std::vector<Rect>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].w != b[i].w || a[i].h != b[i].h) return false;
  return true;
}

TEST_F(LayoutRefreshTest, GroupsArrangeOnlyWhenWhatTheyArrangeFromChanges) {
  Draw();
  ASSERT_EQ(column->arranged, 1);
  ASSERT_EQ(row->arranged, 1);
  // Three items of 100 with 10 between, centred in the 1720-wide row at x 100.
  EXPECT_FLOAT_EQ(items[0]->CanvasRect({1920, 1080}).x, 100 + (1720 - 320) / 2.0f);

  struct Case {
    const char* name;
    std::function<void()> change;
    // How often each group must arrange for the change, counted over the frame and the draw that
    // follow it.
    int column_arranges, row_arranges;
    const char* shown_text = nullptr;  // a text the draw must show
  };
  // The cases run in this order on one scene and build on each other: an item is hidden before it
  // is shown again, and the spacer stays hidden for the cases after its own. Moving a case can
  // change the counts expected of others.
  const Case cases[] = {
      {"nothing changed", [] {}, 0, 0},
      {"an item hidden", [&] { items[1]->gameObject()->SetActive(false); }, 0, 1},
      {"the item shown again", [&] { items[1]->gameObject()->SetActive(true); }, 0, 1},
      {"an item resized", [&] { items[0]->sizeDelta.x = 150; }, 0, 1},
      {"an item moved by hand",
       [&] {
         items[2]->anchoredPosition = {5, 5};
       },
       0, 1},
      {"the items reordered",
       [&] {
         Transform& t = items[0]->transform();
         // Leaving the row and joining it again puts the item last among the row's children.
         t.SetParent(nullptr);
         t.SetParent(&row->transform());
       },
       0, 1},
      {"an item added", [&] { AddItem(); }, 0, 1},
      {"an item destroyed", [&] { scene().Destroy(items[2]->gameObject()); }, 0, 1},
      {"the row's spacing changed", [&] { row->spacing = 20; }, 0, 1},
      // The row moves up but keeps its size: its items move with it, nothing to arrange.
      {"the spacer above the row hidden", [&] { spacer->SetActive(false); }, 1, 0},
      {"the row's padding changed", [&] { row->padding.left = 30; }, 0, 1},
      {"a text in an item changed", [&] { text->text = "Sold"; }, 0, 0, "Text Sold"},
      // The column stretches with the canvas and hands its new width to the row.
      {"the screen resized", [&] { Devices::SetScreenSize(2560, 1080); }, 1, 1},
      {"the row disabled and enabled",
       [&] {
         // Both calls come before the next draw, so the row ends up enabled as before and must
         // still arrange once.
         row->SetEnabled(false);
         row->SetEnabled(true);
       },
       0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before the change, so an arrangement set off by the change itself would be counted
    // too.
    column->arranged = row->arranged = 0;
    c.change();
    Frame();
    std::vector<std::string> drawn = Draw();
    EXPECT_EQ(column->arranged, c.column_arranges);
    EXPECT_EQ(row->arranged, c.row_arranges);
    // Whatever was skipped, the boxes are those a full layout gives.
    std::vector<Rect> kept = Boxes();
    // Marking both groups dirty forces a full layout, which is then compared with the boxes from
    // the draw under test. An arrangement that was wrongly skipped shows up as a difference.
    column->SetDirty();
    row->SetDirty();
    Draw();
    EXPECT_TRUE(SameBoxes(kept, Boxes()));
    if (c.shown_text) {
      // A match at position 0 means the call starts with the wanted text; the box and font size
      // after it are left open.
      EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                              [&](const std::string& s) { return s.rfind(c.shown_text, 0) == 0; }));
    }
  }
}

TEST_F(UiTest, GridArrangesAgainWhenItsCellsOrColumnsChange) {
  GameObject* g = scene().CreateObject("Grid", MakeCanvas());
  g->AddComponent<RectTransform>()->SetRect(0, 0, 1000, 1000);
  auto* grid = g->AddComponent<ui::GridLayoutGroup>();
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i)
    cells.push_back(scene().CreateObject("Cell", g)->AddComponent<RectTransform>());
  ui::ApplyLayouts(scene(), {1920, 1080});
  // Index 3 in two columns is the second cell of the second row, so one cell width of 100 lies to
  // its left.
  EXPECT_FLOAT_EQ(cells[3]->CanvasRect({1920, 1080}).x, 100);
  grid->cellSize = {150, 80};
  ui::ApplyLayouts(scene(), {1920, 1080});
  EXPECT_FLOAT_EQ(cells[3]->CanvasRect({1920, 1080}).x, 150);
  EXPECT_FLOAT_EQ(cells[3]->CanvasRect({1920, 1080}).h, 80);
  grid->constraintCount = 4;  // one row
  ui::ApplyLayouts(scene(), {1920, 1080});
  // With four columns, three cells of 150 lie to its left.
  EXPECT_FLOAT_EQ(cells[3]->CanvasRect({1920, 1080}).x, 450);
  EXPECT_FLOAT_EQ(cells[3]->CanvasRect({1920, 1080}).y, 0);
}

}  // namespace
}  // namespace sw::test
