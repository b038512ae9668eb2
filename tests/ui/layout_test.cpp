// Boxes through the parent chain, the canvas scaling, and the layout groups.
#include <gtest/gtest.h>

#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::RectTransform;

TEST_F(UiTest, BoxesFollowAnchorsPivotAndParentsAndScaleToTheScreen) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = scene().CreateObject("Panel", canvas);
  auto* prt = panel->AddComponent<RectTransform>();
  prt->Anchor({0.5f, 0.5f}, {0, 0}, {800, 400});  // centred 800 x 400
  GameObject* child = scene().CreateObject("Child", panel);
  auto* crt = child->AddComponent<RectTransform>();

  struct Case {
    const char* name;
    Vec2 screen;
    std::function<void()> set;
    Rect want;  // screen pixels
  };
  const Case cases[] = {
      {"top left corner",
       {1920, 1080},
       [&] {
         crt->Anchor({0, 0}, {10, 20}, {100, 50});
       },
       {570, 360, 100, 50}},
      {"bottom right, pivot at its corner",
       {1920, 1080},
       [&] {
         crt->Anchor({1, 1}, {-10, -10}, {100, 50});
       },
       {1250, 680, 100, 50}},
      {"stretched with an inset", {1920, 1080}, [&] { crt->Stretch(20); }, {580, 360, 760, 360}},
      {"half-size screen halves everything",
       {960, 540},
       [&] {
         crt->Anchor({0, 0}, {10, 20}, {100, 50});
       },
       {285, 180, 50, 25}},
      // A wider screen shows more canvas around the centred panel, not a stretched one.
      {"wide screen keeps proportions",
       {2560, 1080},
       [&] {
         crt->Anchor({0, 0}, {0, 0}, {100, 100});
       },
       {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set();
    Rect r = crt->ScreenRect(c.screen);
    if (c.want.w == 0) {
      float s = ui::Canvas::ScaleFor(c.screen, 0.5f);
      EXPECT_NEAR(r.w, 100 * s, 0.01);
      EXPECT_NEAR(r.h, 100 * s, 0.01);
      EXPECT_NEAR(r.x + 400 * s, c.screen.x / 2, 0.01);  // panel still centred
      continue;
    }
    EXPECT_FLOAT_EQ(r.x, c.want.x);
    EXPECT_FLOAT_EQ(r.y, c.want.y);
    EXPECT_FLOAT_EQ(r.w, c.want.w);
    EXPECT_FLOAT_EQ(r.h, c.want.h);
  }
}

TEST_F(UiTest, LayoutGroupsPlaceShownChildren) {
  GameObject* canvas = MakeCanvas();
  GameObject* col = scene().CreateObject("Column", canvas);
  col->AddComponent<RectTransform>()->SetRect(100, 100, 300, 500);
  auto* v = col->AddComponent<ui::VerticalLayoutGroup>();
  v->padding = {10, 10, 20, 0};
  v->spacing = 5;
  v->childControlWidth = true;
  std::vector<RectTransform*> rows;
  for (int i = 0; i < 3; ++i) {
    GameObject* r = scene().CreateObject("Row", col);
    rows.push_back(r->AddComponent<RectTransform>());
    rows.back()->sizeDelta = {50, 40};
  }
  rows[1]->gameObject()->SetActive(false);  // hidden rows take no room

  GameObject* grid = scene().CreateObject("Grid", canvas);
  grid->AddComponent<RectTransform>()->SetRect(1000, 0, 330, 1000);
  auto* g = grid->AddComponent<ui::GridLayoutGroup>();
  g->cellSize = {100, 60};
  g->spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i)
    cells.push_back(scene().CreateObject("Cell", grid)->AddComponent<RectTransform>());

  ui::ApplyLayouts(scene(), {1920, 1080});
  Rect r0 = rows[0]->CanvasRect({1920, 1080}), r2 = rows[2]->CanvasRect({1920, 1080});
  EXPECT_FLOAT_EQ(r0.x, 110);
  EXPECT_FLOAT_EQ(r0.y, 120);
  EXPECT_FLOAT_EQ(r0.w, 280);  // width controlled: fills the column less padding
  EXPECT_FLOAT_EQ(r0.h, 40);
  EXPECT_FLOAT_EQ(r2.y, 165);  // straight under row 0: the hidden row is skipped

  // 330 units hold three 100-unit cells with 10 between them: rows of three.
  Rect c2 = cells[2]->CanvasRect({1920, 1080}), c3 = cells[3]->CanvasRect({1920, 1080});
  EXPECT_FLOAT_EQ(c2.x, 1220);
  EXPECT_FLOAT_EQ(c2.y, 0);
  EXPECT_FLOAT_EQ(c3.x, 1000);
  EXPECT_FLOAT_EQ(c3.y, 70);
  EXPECT_FLOAT_EQ(c3.w, 100);
}

}  // namespace
}  // namespace sw::test

#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"

namespace sw::test {
namespace {

TEST_F(UiTest, ScrollRectScrollsByWheelAndKeepsTheSelectionInView) {
  GameObject* canvas = MakeCanvas();
  GameObject* view = scene().CreateObject("View", canvas);
  view->AddComponent<ui::RectTransform>()->SetRect(100, 100, 400, 300);
  view->AddComponent<ui::Image>();
  view->AddComponent<ui::RectMask2D>();
  auto* scroll = view->AddComponent<ui::ScrollRect>();
  GameObject* content = scene().CreateObject("Content", view);
  scroll->content = content->AddComponent<ui::RectTransform>();
  content->AddComponent<ui::VerticalLayoutGroup>()->padding.bottom = 20;
  std::vector<ui::Button*> rows;
  for (int i = 0; i < 10; ++i) {
    rows.push_back(Make<ui::Button>(content, "Row", {0, 0, 400, 100}));
    rows.back()->GetComponent<ui::RectTransform>()->sizeDelta = {400, 100};
  }
  Frame();
  EXPECT_FLOAT_EQ(scroll->MaxOffset(), 1020 - 300);  // ten rows and the bottom padding

  Frame({DeviceEvent::MouseMove({300, 250}), DeviceEvent::Wheel({0, -2})});  // two notches down
  EXPECT_FLOAT_EQ(scroll->offset(), 120);
  EXPECT_FLOAT_EQ(rows[0]->GetComponent<ui::RectTransform>()->ScreenRect().y, 100 - 120);
  Frame({DeviceEvent::Wheel({0, 50})});
  EXPECT_FLOAT_EQ(scroll->offset(), 0);  // not past the top

  rows[7]->Select();
  Frame();
  EXPECT_FLOAT_EQ(scroll->offset(), 800 - 300);  // row 7's bottom on the viewport's bottom
  // What is scrolled out is neither hit nor drawn outside the viewport.
  EXPECT_EQ(events->Raycast({300, 90}), nullptr);
  EXPECT_EQ(events->Raycast({300, 150}), rows[5]->gameObject());
  rows[0]->Select();
  Frame();
  EXPECT_FLOAT_EQ(scroll->offset(), 0);
}

}  // namespace
}  // namespace sw::test
