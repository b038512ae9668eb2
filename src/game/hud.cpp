// The two canvases and the HUD: the mage's health bar and count, the wave number, the boss bar
// with its name, the automatic-fire mark and, on a touch screen, the two sticks.
#include <fmt/format.h>

#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "game/touch_sticks_view.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "input/on_screen_stick.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sw::game {
namespace {

constexpr Color kHealth{0.92f, 0.22f, 0.3f, 1};
constexpr Color kBoss{0.72f, 0.3f, 1, 1};

void Health(SceneContext& ctx, GameObject* hud) {
  Scene& s = ctx.scene;
  ui::Image* frame =
      ui::CreatePanel(s, hud, "Health", {28, 24, 600, 76}, {0.03f, 0.03f, 0.1f, 0.55f});
  frame->raycastTarget = false;
  ui::Image* heart =
      ui::CreatePanel(s, frame->gameObject(), "Heart", {10, 8, 60, 60}, Color::White(), "ui_heart");
  heart->raycastTarget = false;
  ui::Slider* bar = Bar(s, frame->gameObject(), "HealthBar", {84, 18, 500, 40}, kHealth);
  Rect count_box{84, 18, 500, 40};
  ui::Text* count = Label(s, frame->gameObject(), "HealthCount", "100/100", 30, count_box);
  count->bold = true;
  ctx.player_stats->hp_bar = bar;
  ctx.player_stats->hp_count = count;
}

// The wave being fought (in the shop, the one that comes next).
class WaveCounter : public ComponentT<WaveCounter> {
 public:
  Ref<WaveManager> wave_manager;
  Ref<ui::Text> number;
  void Update() override {
    const WaveManager* waves = wave_manager.get();
    ui::Text* t = number.get();
    if (!waves || !t || waves->wave_number == shown_) return;
    shown_ = waves->wave_number;
    t->text = std::to_string(shown_);
  }

 private:
  int shown_ = -1;
};

// While the shop is open: "Wave N cleared", N being the wave cycle's label of the wave just
// finished.
class ClearedBanner : public ComponentT<ClearedBanner> {
 public:
  Ref<WaveManager> wave_manager;
  Ref<GameObject> banner;
  void Update() override {
    const WaveManager* waves = wave_manager.get();
    GameObject* b = banner.get();
    const bool shown = waves && waves->state == "shop" && waves->wave_number > 1;
    if (b && b->activeSelf() != shown) b->SetActive(shown);
  }
};

// The banner's line in the selected language around the number the wave cycle writes.
class WaveClearedText : public ComponentT<WaveClearedText> {
 public:
  Ref<ui::Text> number;
  Ref<ui::Text> label;
  void Update() override {
    const ui::Text* n = number.get();
    ui::Text* l = label.get();
    if (!n || !l) return;
    const std::string line = Localization::GetText("Game", "wave_cleared");
    l->text = fmt::format(fmt::runtime(line), n->text);
  }
};

void WaveNumber(SceneContext& ctx, GameObject* hud) {
  Scene& s = ctx.scene;
  Rect word_box{810, 14, 300, 40};
  ui::Text* word = Label(s, hud, "WaveWord", "", 30, word_box);
  Localize(word, "Game", "wave");
  word->color = {0.8f, 0.85f, 1, 0.9f};
  Rect number_box{810, 48, 300, 80};
  ui::Text* number = Label(s, hud, "WaveNumber", "0", 68, number_box);
  number->bold = true;
  auto* counter = hud->AddComponent<WaveCounter>();
  counter->wave_manager = ctx.wave_manager;
  counter->number = number;

  GameObject* banner = ui::CreateRect(s, hud, "WaveCleared", {560, 130, 800, 70});
  ui::Text* cleared = Label(s, banner, "Text", "", 44, {0, 0, 800, 70});
  cleared->bold = true;
  cleared->color = {1, 0.86f, 0.42f, 1};
  // The number alone, as the wave cycle writes it; the line above shows it.
  ui::Text* finished = Label(s, banner, "Number", "", 10, {0, 0, 10, 10});
  finished->SetEnabled(false);
  auto* format = banner->AddComponent<WaveClearedText>();
  format->label = cleared;
  format->number = finished;
  ctx.wave_manager->wave_number_text = finished;
  banner->SetActive(false);
  auto* show = hud->AddComponent<ClearedBanner>();
  show->wave_manager = ctx.wave_manager;
  show->banner = banner;
}

void BossBar(SceneContext& ctx, GameObject* hud) {
  Scene& s = ctx.scene;
  GameObject* group = ui::CreateRect(s, hud, "BossBar", {520, 138, 880, 96});
  Rect name_box{0, 0, 880, 44};
  ui::Text* name = Label(s, group, "BossName", "", 36, name_box);
  name->bold = true;
  name->font = "serif-bold";
  name->color = {0.95f, 0.8f, 1, 1};
  ui::Slider* bar = Bar(s, group, "BossHealth", {40, 50, 800, 30}, kBoss);
  group->SetActive(false);
  WaveManager* w = ctx.wave_manager;
  w->boss_ui = group;
  w->boss_name_ui = name;
  w->boss_hp_ui = bar;
}

void AutoFire(SceneContext& ctx, GameObject* hud) {
  Scene& s = ctx.scene;
  ui::Image* mark =
      ui::CreatePanel(s, hud, "AutoFire", {1522, 28, 370, 64}, {0.1f, 0.3f, 0.42f, 0.7f});
  mark->raycastTarget = false;
  ui::Image* spark = ui::CreatePanel(s, mark->gameObject(), "Spark", {10, 8, 48, 48},
                                     {0.6f, 0.95f, 1, 1}, "particle_spark");
  spark->raycastTarget = false;
  // Room for the longest of the three languages ("Disparo automático").
  Rect text_box{62, 0, 298, 64};
  ui::Text* text = Label(s, mark->gameObject(), "Label", "", 27, text_box);
  Localize(text, "Game", "auto_fire");
  text->bold = true;
  // Hidden until the controller turns automatic fire on before the first frame.
  mark->gameObject()->SetActive(false);
  ctx.player_controller->autoattack_icon = mark->gameObject();
}

TouchSticksView::Stick StickView(Scene& s, GameObject* hud, const char* name, Rect box,
                                 OnScreenStick* stick) {
  ui::Image* base = ui::CreatePanel(s, hud, name, box, {1, 1, 1, 0.35f}, "ui_stick_base");
  base->raycastTarget = false;
  const float k = box.w * 0.38f;
  ui::Image* knob =
      ui::CreatePanel(s, base->gameObject(), "Knob", {(box.w - k) / 2, (box.h - k) / 2, k, k},
                      {1, 1, 1, 0.7f}, "ui_stick_knob");
  knob->raycastTarget = false;
  auto* rt = knob->GetComponent<ui::RectTransform>();
  rt->Anchor({0.5f, 0.5f}, {}, {k, k});
  base->gameObject()->SetActive(false);
  return {stick, base->gameObject(), rt};
}

}  // namespace

void BuildCanvases(SceneContext& ctx) {
  Scene& s = ctx.scene;
  ctx.hud_canvas = ui::CreateCanvas(s, "HUD", 0);
  // The HUD never takes the pointer: clicks and touches go to the arena and the menus.
  ctx.hud_canvas->GetComponent<ui::CanvasGroup>()->blocksRaycasts = false;
  ctx.main_canvas = ui::CreateCanvas(s, "Canvas", 10);
  ctx.main_canvas->SetTag("MainCanvas");
  Ref<ui::CanvasGroup> group = ctx.main_canvas->GetComponent<ui::CanvasGroup>();
  if (auto* input = s.FindObjectOfType<InputManager>())
    input->_mainCanvas = [group](bool takes_pointer_hits) {
      if (ui::CanvasGroup* g = group.get()) g->blocksRaycasts = takes_pointer_hits;
    };
  ctx.look = ScreenLook();
}

void BuildHud(SceneContext& ctx) {
  GameObject* hud = ctx.hud_canvas;
  Health(ctx, hud);
  WaveNumber(ctx, hud);
  BossBar(ctx, hud);
  AutoFire(ctx, hud);
  auto* sticks = hud->AddComponent<TouchSticksView>();
  sticks->move = StickView(ctx.scene, hud, "MoveStickView", {110, 700, 300, 300}, ctx.move_stick);
  sticks->aim = StickView(ctx.scene, hud, "AimStickView", {1510, 700, 300, 300}, ctx.aim_stick);
  sticks->reach = 95;
}

}  // namespace sw::game
