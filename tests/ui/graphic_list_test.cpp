// The lists the interface walks instead of the scene: shown canvases and layout groups, and
// the one graphic list a frame that drawing and hit tests share.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/canvas_drawer.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

using ui::RectTransform;

template <class T>
bool Listed(const T* item) {
  const auto& items = RenderList<T>::items();
  return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_F(UiTest, ShownCanvasesAndLayoutGroupsAreListedUntilHiddenOrDestroyed) {
  const size_t canvases = RenderList<ui::Canvas>::items().size();
  const size_t groups = RenderList<ui::LayoutGroup>::items().size();
  GameObject* canvas = MakeCanvas();
  auto* cv = canvas->GetComponent<ui::Canvas>();
  GameObject* g = scene().CreateObject("Row", canvas);
  g->AddComponent<RectTransform>();
  ui::LayoutGroup* row = g->AddComponent<ui::HorizontalLayoutGroup>();
  EXPECT_TRUE(Listed(cv));
  EXPECT_TRUE(Listed(row));

  // A template is never shown; a copy of it is listed on its own.
  GameObject* popup = scene().CreateTemplate("Popup");
  popup->AddComponent<ui::Canvas>();
  EXPECT_EQ(RenderList<ui::Canvas>::items().size(), canvases + 1);
  GameObject* copy = scene().Instantiate(popup);
  EXPECT_TRUE(Listed(copy->GetComponent<ui::Canvas>()));
  EXPECT_EQ(RenderList<ui::Canvas>::items().size(), canvases + 2);

  canvas->SetActive(false);
  EXPECT_FALSE(Listed(cv));
  EXPECT_FALSE(Listed(row));
  canvas->SetActive(true);
  row->SetEnabled(false);
  EXPECT_TRUE(Listed(cv));
  EXPECT_FALSE(Listed(row));
  row->SetEnabled(true);
  EXPECT_TRUE(Listed(row));

  scene().Destroy(canvas);
  scene().Destroy(copy);
  Frame();
  EXPECT_EQ(RenderList<ui::Canvas>::items().size(), canvases);
  EXPECT_EQ(RenderList<ui::LayoutGroup>::items().size(), groups);
  RecordingPainter p(1920, 1080);
  ui::DrawCanvases(scene(), p);
  EXPECT_TRUE(p.calls.empty());
}

TEST_F(UiTest, CanvasesOfOneSortingOrderDrawInTheOrderTheyWereMade) {
  auto fill = [&](GameObject* canvas, Color c) {
    GameObject* g = scene().CreateObject("Fill", canvas);
    g->AddComponent<RectTransform>()->Stretch();
    g->AddComponent<ui::Image>()->color = c;
  };
  GameObject* first = MakeCanvas(3);
  fill(first, {1, 0, 0, 1});
  fill(MakeCanvas(3), {0, 0, 1, 1});
  auto colours = [&] {
    RecordingPainter p(192, 108);
    ui::DrawCanvases(scene(), p);
    std::string out;
    for (const std::string& c : p.calls) out += c.substr(c.find('(')) + " ";
    return out;
  };
  const std::string red_then_blue = "(1,0,0,1) (0,0,1,1) ";
  EXPECT_EQ(colours(), red_then_blue);
  // Shown again, the first keeps its place below the second.
  first->SetActive(false);
  first->SetActive(true);
  EXPECT_EQ(colours(), red_then_blue);
  // A copy is made later than both: it draws on top.
  scene().Instantiate(first);
  EXPECT_EQ(colours(), red_then_blue + "(1,0,0,1) ");
}

TEST_F(UiTest, HitTestsUseTheListLastDrawnUntilTheNextFrameEnds) {
  Devices::SetScreenSize(1920, 1080);
  auto* b = Make<ui::Button>(MakeCanvas(), "Play", {100, 100, 200, 100});
  auto* box = b->GetComponent<RectTransform>();
  RecordingPainter p(1920, 1080);
  Frame();
  ui::DrawCanvases(scene(), p);
  // Moved after the draw: the pointer finds it where the player still sees it.
  box->SetRect(1000, 100, 200, 100);
  EXPECT_EQ(events->Raycast({150, 150}), b->gameObject());
  EXPECT_EQ(events->Raycast({1050, 150}), nullptr);
  Frame();
  EXPECT_EQ(events->Raycast({150, 150}), b->gameObject());
  // A frame went by without a draw: the hit test looks at the interface as it is.
  Frame();
  EXPECT_EQ(events->Raycast({1050, 150}), b->gameObject());
  EXPECT_EQ(events->Raycast({150, 150}), nullptr);

  // A list drawn for another screen size is not used.
  box->SetRect(100, 100, 200, 100);
  ui::DrawCanvases(scene(), p);
  Devices::SetScreenSize(960, 540);
  EXPECT_EQ(events->Raycast({75, 75}), b->gameObject());
  EXPECT_EQ(events->Raycast({150, 150}), nullptr);

  // A graphic destroyed since the draw is passed over, never touched.
  Devices::SetScreenSize(1920, 1080);
  ui::DrawCanvases(scene(), p);
  scene().Destroy(b->gameObject());
  Frame();
  EXPECT_EQ(events->Raycast({150, 150}), nullptr);
}

}  // namespace
}  // namespace sw::test
