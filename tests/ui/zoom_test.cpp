// Zoomed boxes: drawn, pressed, navigated and opened where they show, while their layout stays.
#include <gtest/gtest.h>

#include "platform/ui/dropdown.h"
#include "platform/ui/graphic_list.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::Button;
using ui::RectTransform;

constexpr Vec2 kScreen{1920, 1080};

const ui::GraphicEntry* EntryOf(const std::vector<ui::GraphicEntry>& list, GameObject* g) {
  for (const ui::GraphicEntry& e : list)
    if (e.graphic->gameObject() == g) return &e;
  return nullptr;
}

void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.w, want.w, 1e-3);
  EXPECT_NEAR(got.h, want.h, 1e-3);
}

TEST_F(UiTest, AZoomedBoxIsDrawnAndPressedWhereItShowsAndItsLayoutStays) {
  GameObject* canvas = MakeCanvas();
  GameObject* panel = scene().CreateObject("Panel", canvas);
  auto* prt = panel->AddComponent<RectTransform>();
  prt->SetRect(100, 100, 400, 200);
  prt->zoom = 2;
  prt->zoomPivot = {0, 0};  // grows from its top left corner
  Button* b = Make<Button>(panel, "B", {50, 50, 100, 40});
  auto* brt = b->GetComponent<RectTransform>();

  ExpectRect(brt->CanvasRect(kScreen), {150, 150, 100, 40});
  ExpectRect(brt->ScreenRect(kScreen), {200, 200, 200, 80});
  const std::vector<ui::GraphicEntry> list = ui::CollectGraphics(scene(), kScreen);
  const ui::GraphicEntry* e = EntryOf(list, b->gameObject());
  ASSERT_NE(e, nullptr);
  ExpectRect(e->box, {200, 200, 200, 80});
  EXPECT_FLOAT_EQ(e->scale, 2);  // texts under it are drawn twice as large

  Counter n;
  b->onClick.Add(&n, &Counter::Hit);
  Click({160, 160});  // inside the layout box, outside what is drawn
  EXPECT_EQ(n.hits, 0);
  Click({380, 270});  // inside what is drawn only
  EXPECT_EQ(n.hits, 1);

  // Zooms compose: one of a half inside cancels the panel's, about the inner box's middle.
  GameObject* inner = scene().CreateObject("Inner", b->gameObject());
  auto* irt = inner->AddComponent<RectTransform>();
  irt->SetRect(0, 0, 100, 40);
  irt->zoom = 0.5f;
  EXPECT_FLOAT_EQ(irt->ZoomOf(kScreen).factor, 1);
  ExpectRect(irt->ScreenRect(kScreen), {250, 220, 100, 40});
}

TEST_F(UiTest, ADropDownInAZoomedBoxOpensItsListUnderWhatIsDrawnAndAsLarge) {
  struct Case {
    const char* name;
    bool zoom_canvas;  // the zoom sits on the canvas itself, so the list is inside it too
  };
  for (const Case c : {Case{"zoomed panel", false}, Case{"zoomed canvas", true}}) {
    SCOPED_TRACE(c.name);
    GameObject* canvas = MakeCanvas();
    GameObject* panel = scene().CreateObject("Panel", canvas);
    auto* prt = panel->AddComponent<RectTransform>();
    prt->SetRect(200, 100, 600, 400);
    RectTransform* zoomed = prt;
    if (c.zoom_canvas) {
      zoomed = canvas->AddComponent<RectTransform>();
      zoomed->Stretch();
    }
    zoomed->zoom = 1.5f;
    auto* d = Make<ui::Dropdown>(panel, "D", {20, 20, 300, 50});
    d->itemHeight = 40;
    d->AddOptions({"one", "two"});
    d->Show();
    ASSERT_TRUE(d->IsExpanded());
    Transform* list = d->list()->transform().Find("Panel");
    ASSERT_NE(list, nullptr);
    const Rect drawn = d->GetComponent<RectTransform>()->ScreenRect(kScreen);
    const Rect opened = list->gameObject()->GetComponent<RectTransform>()->ScreenRect(kScreen);
    ExpectRect(opened, {drawn.x, drawn.y + drawn.h, drawn.w, 2 * 40 * 1.5f});
    d->Hide();
    scene().Destroy(canvas);
    Frames(1);
  }
}

}  // namespace
}  // namespace sw::test
