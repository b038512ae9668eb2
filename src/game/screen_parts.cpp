/*
 * Makes the shared pieces of the game's screens and two components that react to screens being
 * shown. The helpers wrap the widget factory and adjust what it returns. HideHudBehind and
 * HideWithHud feed one HudBehindScreens on the HUD canvas, whose Update decides whether the HUD is
 * visible. SelectOnShow works apart from it, moving the selection when its object is enabled.
 */
#include "game/screen_parts.h"

#include "game/scene_context.h"
#include "gameplay/wave_manager.h"
#include "interface/better_button.h"
#include "interface/localize_text.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sw::game {

ui::WidgetLook ScreenLook() {
  ui::WidgetLook look;
  // Tints over the interface sprites, which carry their own colours.
  look.panel = {1, 1, 1, 0.96f};
  look.widget = {0.92f, 0.92f, 1, 1};
  look.accent = {0.45f, 0.85f, 1, 1};
  look.text = Color::White();
  look.widgetSprite = "ui_button";
  look.fontSize = 34;
  return look;
}

ui::Text* Label(Scene& s, GameObject* parent, const std::string& name, const std::string& text,
                float size, Rect box) {
  ui::Text* t = ui::CreateLabel(s, parent, name, text, size, &box);
  t->wrap = false;
  t->outline = true;
  return t;
}

void Localize(ui::Text* label, const std::string& table, const std::string& entry) {
  auto* l = label->gameObject()->AddComponent<Core::LocalizeText>();
  l->_localString = {table, entry};
  l->_text = label;
}

ui::Slider* Bar(Scene& s, GameObject* parent, const std::string& name, Rect box, Color fill) {
  ui::WidgetLook look;
  look.widget = {0.08f, 0.06f, 0.16f, 0.85f};
  look.accent = fill;
  ui::Slider* bar = ui::CreateSlider<ui::Slider>(s, parent, name, box, look);
  bar->interactable = false;
  // Keeps the non-interactable state from changing the bar's look.
  bar->transition = ui::Selectable::Transition::None;
  bar->navigation.mode = ui::Navigation::Mode::None;
  bar->focusOutline = false;
  // The background and fill images let the pointer through, so a bar does not block what lies
  // under it.
  if (auto* bg = bar->GetComponent<ui::Image>()) bg->raycastTarget = false;
  if (auto* fill_rt = bar->fillRect.get())
    if (auto* img = fill_rt->GetComponent<ui::Image>()) img->raycastTarget = false;
  // A bar has no handle to grab.
  if (auto* handle = bar->handleRect.get()) handle->gameObject()->SetActive(false);
  // Starts full, without telling change listeners.
  bar->SetValueWithoutNotify(bar->maxValue);
  return bar;
}

Core::BetterButton* MenuButton(Scene& s, GameObject* parent, const std::string& name, Rect box,
                               const std::string& table, const std::string& entry,
                               const ui::WidgetLook& look) {
  // Made with empty text because Localize ties the label to its string table entry.
  auto* button = ui::CreateButton<Core::BetterButton>(s, parent, name, box, "", look);
  if (auto* label = button->gameObject()->GetComponentInChildren<ui::Text>(true)) {
    label->bold = true;
    label->wrap = false;
    Localize(label, table, entry);
  }
  return button;
}

GameObject* ScreenRoot(Scene& s, GameObject* canvas, const std::string& name, Color backdrop) {
  GameObject* root = s.CreateObject(name, canvas);
  root->AddComponent<ui::RectTransform>()->Stretch();
  root->AddComponent<ui::Image>()->color = backdrop;
  return root;
}

void HudBehindScreens::Update() {
  const WaveManager* waves = wave_manager.get();
  // Covered while wave_number is 0, before a run, or while a listed screen is active; without a
  // wave manager only the screens count.
  bool covered = waves && waves->wave_number == 0;
  for (const Ref<GameObject>& r : screens)
    if (const GameObject* screen = r.get(); screen && screen->activeSelf()) covered = true;
  // Made transparent rather than deactivated: this component sits on the HUD canvas, and an
  // inactive object would get no Update to show it again.
  if (ui::CanvasGroup* g = hud.get()) g->alpha = covered ? 0 : 1;
  for (const Ref<ui::CanvasGroup>& r : others)
    if (ui::CanvasGroup* g = r.get()) {
      g->alpha = covered ? 0 : 1;
      // Hidden, its widgets take neither the pointer nor the focus.
      g->interactable = g->blocksRaycasts = !covered;
    }
}

namespace {

// One component per HUD canvas, created on first use. The canvas, its CanvasGroup and the wave
// manager must exist by then, because they are looked up only once.
HudBehindScreens* Hider(SceneContext& ctx) {
  auto* hide = ctx.hud_canvas->GetComponent<HudBehindScreens>();
  if (!hide) {
    hide = ctx.hud_canvas->AddComponent<HudBehindScreens>();
    hide->hud = ctx.hud_canvas->GetComponent<ui::CanvasGroup>();
    hide->wave_manager = ctx.wave_manager;
  }
  return hide;
}

}  // namespace

void HideHudBehind(SceneContext& ctx, GameObject* screen) {
  Hider(ctx)->screens.push_back(screen);
}

void HideWithHud(SceneContext& ctx, GameObject* part) {
  auto* group = part->GetComponent<ui::CanvasGroup>();
  // HudBehindScreens writes this group's alpha on every Update, so a fade set on it elsewhere
  // would be lost.
  if (!group) group = part->AddComponent<ui::CanvasGroup>();
  Hider(ctx)->others.push_back(group);
}

void SelectOnShow::Start() {
  ui::EventSystem* events = ui::EventSystem::current();
  const GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // A selection that is still visible is left alone; one on a hidden object counts as none.
  if (!selected || !selected->activeInHierarchy()) OnEnable();
}

void SelectOnShow::OnEnable() {
  ui::EventSystem* events = ui::EventSystem::current();
  GameObject* t = target.get();
  if (!events || !t) return;
  // Clearing first makes the next call a change even if the target was already selected.
  events->SetSelectedGameObject(nullptr);
  events->SetSelectedGameObject(t);
  if (edit)
    if (auto* field = t->GetComponent<ui::InputField>()) field->ActivateInputField();
}

}  // namespace sw::game
