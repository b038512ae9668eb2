// The interface's work in one frame with the shop open (collecting the shown graphics, layout,
// the pointer's hit test and drawing through a painter that only records), over a world of 60
// and of 6,000 plain sprite objects. The world is not the interface's business: the frame with
// the larger world should cost no more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/loop/engine.h"
#include "platform/render/painter.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/widget_factory.h"

namespace {

using namespace sw;

// Keeps each call as a small record, so drawing costs what the toolkit does, not a backend.
class RecordingPainter : public Painter {
 public:
  struct Call {
    int kind;
    Rect r;
    Color c;
  };
  std::vector<Call> calls;
  int width() const override { return 1920; }
  int height() const override { return 1080; }
  void FillRect(Rect r, Color c) override { calls.push_back({0, r, c}); }
  void StrokeRect(Rect r, Color c, float) override { calls.push_back({1, r, c}); }
  void Line(Vec2, Vec2, Color c, float) override { calls.push_back({2, {}, c}); }
  void Sprite(std::string_view, Rect r, Color c, float) override { calls.push_back({3, r, c}); }
  void Text(std::string_view, Rect r, const TextStyle& s) override {
    calls.push_back({4, r, s.color});
  }
  Vec2 MeasureText(std::string_view t, const TextStyle& s) override {
    return {static_cast<float>(t.size()) * s.size * 0.5f, s.size};
  }
  void PushClip(Rect r) override { calls.push_back({5, r, {}}); }
  void PopClip() override { calls.push_back({6, {}, {}}); }
};

void BuildWorld(Scene& s, int objects) {
  for (int i = 0; i < objects; ++i) {
    GameObject* g = s.CreateObject("Prop");
    g->transform().SetPosition(Vec2{static_cast<float>(i % 100) * 0.2f - 10, (i / 100) * 0.1f});
    g->AddComponent<SpriteRenderer>("enemy_slime", 5);
  }
}

// A panel of ten cards in a grid (an image, a name, a price and a buy button each) and an
// inventory strip of forty small cards in a row.
void BuildShop(Scene& s) {
  s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  GameObject* canvas = ui::CreateCanvas(s, "ShopCanvas", 5);
  ui::Image* panel =
      ui::CreatePanel(s, canvas, "ShopPanel", {160, 60, 1600, 760}, {0.1f, 0.1f, 0.15f, 0.95f});
  GameObject* cards = ui::CreateRect(s, panel->gameObject(), "Cards", {20, 20, 1560, 720});
  auto* grid = cards->AddComponent<ui::GridLayoutGroup>();
  grid->cellSize = {290, 350};
  grid->spacing = {20, 20};
  grid->constraint = ui::GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 5;
  for (int i = 0; i < 10; ++i) {
    ui::Image* card = ui::CreatePanel(s, cards, "ShopCard", {0, 0, 290, 350}, {0.2f, 0.2f, 0.3f, 1},
                                      "card_frame");
    GameObject* c = card->gameObject();
    ui::CreatePanel(s, c, "Icon", {95, 20, 100, 100}, Color::White(), "icon_staff");
    Rect name{10, 130, 270, 60}, price{10, 200, 270, 50};
    ui::CreateLabel(s, c, "Name", "Card " + std::to_string(i), 30, &name);
    ui::CreateLabel(s, c, "Price", std::to_string(100 + 10 * i), 26, &price);
    ui::CreateButton<ui::Button>(s, c, "Buy", {45, 270, 200, 60}, "Buy");
  }
  ui::Image* strip =
      ui::CreatePanel(s, canvas, "Inventory", {160, 900, 1600, 120}, {0, 0, 0, 0.6f});
  auto* row = strip->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  row->spacing = 4;
  row->padding = {8, 8, 10, 10};
  for (int i = 0; i < 40; ++i) {
    ui::Image* item = ui::CreatePanel(s, strip->gameObject(), "Item", {0, 0, 34, 100},
                                      {0.3f, 0.3f, 0.4f, 1}, "card_frame");
    ui::CreatePanel(s, item->gameObject(), "Icon", {2, 30, 30, 30}, Color::White(), "icon_hat");
  }
}

// The fastest frame of each world size: on a shared machine the minimum is what the code
// costs, the mean also carries whatever else ran meanwhile.
std::map<int, double> g_best_us;

void BM_ShopFrame(benchmark::State& state) {
  Time::Reset();
  Devices::Reset();
  Devices::SetScreenSize(1920, 1080);
  const int world = static_cast<int>(state.range(0));
  Engine engine;
  engine.RegisterScene("Shop", [world](Scene& s) {
    BuildWorld(s, world);
    BuildShop(s);
  });
  engine.LoadScene("Shop");
  engine.Frame(1.0f / 60);  // Starts, first layout
  Scene& scene = *engine.scene();
  auto* events = ui::EventSystem::current();
  Devices::MoveMouse({700, 420});  // over a card's buy button
  RecordingPainter painter;
  painter.calls.reserve(1024);
  size_t drawn = 0;
  double& best = g_best_us[world];
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Time::BeginFrame(1.0f / 60);
    events->ProcessPointer();
    painter.calls.clear();
    ui::DrawCanvases(scene, painter);
    drawn = painter.calls.size();
    double us =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    if (best == 0 || us < best) best = us;
  }
  state.counters["drawn"] = static_cast<double>(drawn);
  state.counters["objects"] = static_cast<double>(scene.objectCount());
  Devices::Reset();
}

BENCHMARK(BM_ShopFrame)->Arg(60)->Arg(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  double small = g_best_us[60], large = g_best_us[6000];
  if (small > 0 && large > 0)
    std::printf(
        "interface frame with the shop open, fastest of each run: 60 world objects %.1f us, "
        "6,000 world objects %.1f us, ratio %.3f (target: at most 1.1) %s\n",
        small, large, large / small, large / small <= 1.1 ? "ok" : "OVER TARGET");
  return 0;
}
