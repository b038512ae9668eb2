#include "game/comfort.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/sprite_names.h"
#include "game/options.h"
#include "game/scene_context.h"
#include "gameplay/player_stats.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace sw::game {
namespace {

using Core::Options;

Rect Union(Rect a, Rect b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// The largest zoom about `at` that keeps `box` inside `room` (no limit on a side the box does
// not reach past `at`).
float FitAbout(Vec2 at, Rect box, Rect room) {
  float z = std::numeric_limits<float>::max();
  const auto side = [&z](float reach, float free) {
    if (reach > 1e-3f) z = std::min(z, std::max(free, 0.0f) / reach);
  };
  side(at.x - box.x, at.x - room.x);
  side(box.x + box.w - at.x, room.x + room.w - at.x);
  side(at.y - box.y, at.y - room.y);
  side(box.y + box.h - at.y, room.y + room.h - at.y);
  return z;
}

// What a screen shows: its own box, or, for a box that fills the canvas (a backdrop, a screen
// root), the boxes of what it holds.
void Content(const GameObject* g, Vec2 screen, Rect all, Rect& out, bool& any, int depth) {
  auto* rt = g->GetComponent<ui::RectTransform>();
  const Rect b = rt ? rt->CanvasRect(screen) : all;
  const bool fills = b.w >= all.w - 1 && b.h >= all.h - 1;
  if (!fills || depth >= 3) {
    out = any ? Union(out, b) : b;
    any = true;
    return;
  }
  for (Transform* child : g->transform().children()) {
    const GameObject* c = child->gameObject();
    if (c->activeSelf()) Content(c, screen, all, out, any, depth + 1);
  }
}

// Whether two boxes come nearer than `gap` to each other.
bool Overlap(Rect a, Rect b, float gap) {
  return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
         b.y < a.y + a.h + gap;
}

bool IsFixed(const std::vector<Ref<GameObject>>& fixed, const GameObject* g) {
  return std::any_of(fixed.begin(), fixed.end(),
                     [g](const Ref<GameObject>& f) { return f.get() == g; });
}

// Which way an element grows: from the screen edge or corner it is nearest to.
float GrowFrom(float centre, float from, float length) {
  const float t = (centre - from) / length;
  return t < 1.0f / 3 ? 0.0f : t > 2.0f / 3 ? 1.0f : 0.5f;
}

}  // namespace

void CameraShake::AddTrauma(float amount) {
  if (!Options::ScreenShakeActivated) return;
  trauma = std::clamp(trauma + amount, 0.0f, 1.0f);
}

void CameraShake::Start() {
  rest_ = transform().position();
  if (const PlayerStats* p = player_stats.get()) {
    last_hp_ = p->hp;
    last_shield_ = p->shield_up;
  }
  started_ = true;
}

void CameraShake::LateUpdate() {
  if (!started_) return;
  if (const PlayerStats* p = player_stats.get()) {
    // A hard hit shakes harder: a tenth of the health lost gives a little under half.
    if (p->hp < last_hp_ - 1e-4f)
      AddTrauma(0.35f + 0.65f * (last_hp_ - p->hp) / std::max(p->max_hp, 1.0f));
    if (last_shield_ && !p->shield_up) AddTrauma(0.25f);
    last_hp_ = p->hp;
    last_shield_ = p->shield_up;
  }
  if (!Options::ScreenShakeActivated) trauma = 0;
  const float dt = Time::deltaTime();
  clock_ += dt;
  Vec3 at = rest_;
  if (trauma > 0) {
    // Two sines of unrelated rates: a shake with no pattern, drawn from no shared random source
    // (the run's randomness stays the same with the shake on or off).
    const float k = max_offset * trauma * trauma;
    at.x += k * std::sin(clock_ * 47.0f);
    at.y += k * std::sin(clock_ * 31.0f + 1.7f);
    trauma = std::max(0.0f, trauma - decay * dt);
  }
  transform().SetPosition(at);
}

void ShotPictures::Add(GameObject* shot_template, SpriteRenderer* picture) {
  looks_.push_back({shot_template->name, picture, picture->sprite,
                    content::SafeShotSprite(picture->sprite), picture->color});
}

void ShotPictures::Start() {
  Apply(Options::ColorBlindActivated);
}

void ShotPictures::LateUpdate() {
  if (Options::ColorBlindActivated != shown_safe_) Apply(Options::ColorBlindActivated);
}

void ShotPictures::Apply(bool safe_look) {
  shown_safe_ = safe_look;
  const auto show = [safe_look](SpriteRenderer* r, const Look& look) {
    r->sprite = safe_look ? look.safe : look.usual;
    // The safe pictures carry their own colours; a tint would dim them.
    r->color = safe_look ? Color::White() : look.tint;
  };
  for (const Look& look : looks_)
    if (SpriteRenderer* r = look.picture.get()) show(r, look);
  for (const char* tag : {"Projectile", "ProjectileEnemy"})
    for (GameObject* shot : scene()->FindGameObjectsWithTag(tag))
      for (const Look& look : looks_)
        if (look.shot == shot->name) {
          if (auto* r = shot->GetComponentInChildren<SpriteRenderer>()) show(r, look);
          break;
        }
}

void InterfaceScaler::LateUpdate() {
  auto* rt = GetComponent<ui::RectTransform>();
  auto* canvas = GetComponent<ui::Canvas>();
  if (!rt || !canvas) return;
  const Vec2 screen = Devices::screenSize();
  const Rect all = canvas->ReferenceRect(screen);
  const Rect room{all.x + margin, all.y + margin, all.w - 2 * margin, all.h - 2 * margin};
  const float want = Options::InterfaceScale();

  if (per_element) {
    // One zoom for every element, each growing from its own edge: the largest up to the chosen
    // one at which all stay on the screen and none runs into another it was clear of.
    struct Element {
      ui::RectTransform* rt;
      Rect box;
      Vec2 at;
      bool shown;
    };
    std::vector<Element> elements;
    for (Transform* child : gameObject()->transform().children()) {
      GameObject* g = child->gameObject();
      auto* e = g->GetComponent<ui::RectTransform>();
      if (!e || IsFixed(fixed, g)) continue;
      const Rect b = e->CanvasRect(screen);
      e->zoomPivot = {GrowFrom(b.x + b.w / 2, all.x, all.w), GrowFrom(b.y + b.h / 2, all.y, all.h)};
      elements.push_back(
          {e, b, {b.x + b.w * e->zoomPivot.x, b.y + b.h * e->zoomPivot.y}, g->activeSelf()});
    }
    const auto grown = [](const Element& e, float z) {
      return ui::Zoom{}.Then(z, e.at).Apply(e.box);
    };
    const auto fits = [&](float z) {
      for (size_t i = 0; i < elements.size(); ++i) {
        if (!elements[i].shown) continue;
        if (FitAbout(elements[i].at, elements[i].box, room) < z) return false;
        for (size_t j = i + 1; j < elements.size(); ++j)
          if (elements[j].shown && !Overlap(elements[i].box, elements[j].box, 0) &&
              Overlap(grown(elements[i], z), grown(elements[j], z), margin))
            return false;
      }
      return true;
    };
    float zoom = want;
    while (zoom > 1 && !fits(zoom)) zoom = std::max(1.0f, zoom - 0.05f);
    for (Element& e : elements) e.rt->zoom = zoom;
    applied_ = zoom;
    return;
  }

  float zoom = want;
  const Vec2 middle{all.x + all.w / 2, all.y + all.h / 2};
  if (zoom > 1) {
    Rect shown{};
    bool any = false;
    for (Transform* child : gameObject()->transform().children()) {
      const GameObject* g = child->gameObject();
      if (!g->activeSelf() || !Zoomed(g)) continue;
      Content(g, screen, all, shown, any, 0);
    }
    if (any) zoom = std::min(zoom, FitAbout(middle, shown, room));
  }
  zoom = std::max(1.0f, zoom);
  // Every screen about the same point, so screens shown together keep their places.
  for (Transform* child : gameObject()->transform().children()) {
    GameObject* g = child->gameObject();
    auto* e = g->GetComponent<ui::RectTransform>();
    if (!e || !Zoomed(g)) continue;
    const Rect b = e->CanvasRect(screen);
    if (b.w <= 0 || b.h <= 0) continue;
    e->zoom = zoom;
    e->zoomPivot = {(middle.x - b.x) / b.w, (middle.y - b.y) / b.h};
  }
  applied_ = zoom;
}

bool InterfaceScaler::Zoomed(const GameObject* g) const {
  // Layers of their own (an open drop-down's list) follow the widget that opened them.
  return !g->GetComponent<ui::Canvas>() && !IsFixed(fixed, g);
}

void BuildComfort(SceneContext& ctx) {
  auto* pictures = ctx.scene.CreateObject("ShotPictures")->AddComponent<ShotPictures>();
  std::vector<std::string> drawn = content::MageShotNames();
  for (const std::string& n : content::EnemyShotNames()) drawn.push_back(n);
  for (const auto& [name, shot] : ctx.templates) {
    if (!shot || (shot->tag() != "Projectile" && shot->tag() != "ProjectileEnemy")) continue;
    auto* picture = shot->GetComponentInChildren<SpriteRenderer>(true);
    if (picture && std::find(drawn.begin(), drawn.end(), picture->sprite) != drawn.end())
      pictures->Add(shot, picture);
  }
  if (Camera* camera = ctx.scene.FindObjectOfType<Camera>()) {
    auto* shake = camera->gameObject()->AddComponent<CameraShake>();
    shake->player_stats = ctx.player_stats;
  }
  if (GameObject* menus = ctx.main_canvas) {
    auto* scaler = menus->AddComponent<InterfaceScaler>();
    // The inventory strip sits on the arena's floor stones, part of the scene, not a menu; the
    // popup that tells of its items is placed beside them, so it stays as they are.
    for (const char* part : {"Inventory", "ItemPopup"})
      if (Transform* t = menus->transform().Find(part)) scaler->fixed.emplace_back(t->gameObject());
  }
  if (GameObject* hud = ctx.hud_canvas) {
    auto* scaler = hud->AddComponent<InterfaceScaler>();
    scaler->per_element = true;
    for (const char* stick : {"MoveStickView", "AimStickView"})
      if (Transform* t = hud->transform().Find(stick)) scaler->fixed.emplace_back(t->gameObject());
  }
}

}  // namespace sw::game
