// The canvas drawer, through a Painter that records its calls.
#include <gtest/gtest.h>

#include "platform/ui/canvas_drawer.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace sw::test {
namespace {

TEST_F(UiTest, DrawerPaintsLayersInOrderScaledFadedTintedAndFramesTheFocus) {
  // This is half of the 1920 by 1080 units the canvas is laid out in, so positions and sizes come
  // out halved: the button at 200,100,400,100 is painted at 100,50,200,50.
  Devices::SetScreenSize(960, 540);
  GameObject* top = MakeCanvas(10);
  GameObject* back = MakeCanvas(0);  // made later, drawn first
  GameObject* bg = scene().CreateObject("Background", back);
  bg->AddComponent<ui::RectTransform>()->Stretch();
  bg->AddComponent<ui::Image>()->color = {0, 0, 0.5f, 1};

  GameObject* panel = scene().CreateObject("Panel", top);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  panel->AddComponent<ui::CanvasGroup>()->alpha = 0.5f;
  auto* b = Make<ui::Button>(panel, "Play", {200, 100, 400, 100});
  b->GetComponent<ui::Image>()->sprite = "button_frame";
  GameObject* label = scene().CreateObject("Label", b->gameObject());
  label->AddComponent<ui::RectTransform>()->Stretch();
  auto* text = label->AddComponent<ui::Text>();
  text->text = "Jogar";
  text->fontSize = 40;
  GameObject* bar = scene().CreateObject("Bar", panel);
  bar->AddComponent<ui::RectTransform>()->SetRect(0, 1000, 1000, 20);
  auto* fill = bar->AddComponent<ui::Image>();
  fill->type = ui::Image::Type::Filled;
  // Filling clips the image and does not shrink it: the bar is 500 pixels wide when painted, so a
  // clip of 125 is set and the whole bar is drawn inside it.
  fill->fillAmount = 0.25f;
  GameObject* hidden = scene().CreateObject("Hidden", panel);
  hidden->AddComponent<ui::RectTransform>()->Stretch();
  hidden->AddComponent<ui::Image>();
  hidden->SetActive(false);
  // Selection tints the button and adds a frame 1.5 pixels outside its box: 100 less 1.5 is 98.5,
  // and 200 plus twice 1.5 is 203.
  b->Select();

  RecordingPainter p(960, 540);
  ui::DrawCanvases(scene(), p);
  // The selected colour of the button multiplies in; the group halves the alpha of all three.
  const std::vector<std::string> want = {
      "Fill 0,0,960,540 (0,0,0.5,1)",
      "Sprite button_frame 100,50,200,50 (1,0.84,0.32,0.5)",
      "Stroke 98.5,48.5,203,53 (1,0.84,0.32,0.5) 1.5",
      "Text Jogar 100,50,200,50 size 20",
      "Clip 0,500,125,10",
      "Fill 0,500,500,10 (1,1,1,0.5)",
      "Unclip",
  };
  // The order counts as much as the values, since later calls paint over earlier ones.
  EXPECT_EQ(p.calls, want);

  // Fully faded or unselected: no frame, nothing drawn at alpha 0.
  panel->GetComponent<ui::CanvasGroup>()->alpha = 0;
  events->SetSelectedGameObject(nullptr);
  // A painter keeps adding to its calls, so the second draw gets a fresh one.
  RecordingPainter q(960, 540);
  ui::DrawCanvases(scene(), q);
  EXPECT_EQ(q.calls, std::vector<std::string>{want[0]});
}

TEST_F(UiTest, TextsPassTheirFontFaceToThePainter) {
  GameObject* canvas = MakeCanvas();
  auto label = [&](const char* words, const char* font) {
    GameObject* g = scene().CreateObject("Label", canvas);
    g->AddComponent<ui::RectTransform>()->SetRect(0, 0, 400, 100);
    auto* t = g->AddComponent<ui::Text>();
    t->text = words;
    t->fontSize = 40;
    // With a null font the component keeps its default, and the recorded call then has no font
    // part.
    if (font) t->font = font;
  };
  label("Plain", nullptr);
  label("Title", "serif-bold");
  // At this size a canvas unit is one pixel, so the font size stays 40.
  RecordingPainter p(1920, 1080);
  ui::DrawCanvases(scene(), p);
  const std::vector<std::string> want = {"Text Plain 0,0,400,100 size 40",
                                         "Text Title 0,0,400,100 size 40 font serif-bold"};
  EXPECT_EQ(p.calls, want);
}

}  // namespace
}  // namespace sw::test
