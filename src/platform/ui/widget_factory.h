#pragma once
// Builders for the usual widget trees, so scene builders write one line per control. Each
// takes the widget class as a parameter, so the game's own widgets (a BetterButton, a
// BetterSlider...) are built the same way. Boxes are in canvas units from the parent's top left.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace sw::ui {

/// Colours of the built widgets; the sprites are names of the sprite bank (empty: flat boxes).
struct WidgetLook {
  Color panel{0.08f, 0.08f, 0.12f, 0.92f};
  Color widget{0.22f, 0.24f, 0.34f, 1};
  Color accent{0.45f, 0.62f, 1, 1};
  Color text = Color::White();
  std::string widgetSprite;
  float fontSize = 34;
};

/// A screen canvas with a canvas group (the group the input manager switches for the main one).
inline GameObject* CreateCanvas(Scene& s, const std::string& name, int sortingOrder = 0) {
  GameObject* g = s.CreateObject(name);
  g->AddComponent<RectTransform>()->Stretch();
  g->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  g->AddComponent<CanvasGroup>();
  return g;
}

/// An object with a box at `box` in its parent.
inline GameObject* CreateRect(Scene& s, GameObject* parent, const std::string& name, Rect box) {
  GameObject* g = s.CreateObject(name, parent);
  g->AddComponent<RectTransform>()->SetRect(box.x, box.y, box.w, box.h);
  return g;
}

/// A coloured (or sprite) panel.
inline Image* CreatePanel(Scene& s, GameObject* parent, const std::string& name, Rect box,
                          Color color, const std::string& sprite = {}) {
  auto* img = CreateRect(s, parent, name, box)->AddComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  return img;
}

/// A label filling its parent (or at `box` when given).
inline Text* CreateLabel(Scene& s, GameObject* parent, const std::string& name,
                         const std::string& text, float fontSize, const Rect* box = nullptr) {
  GameObject* g = s.CreateObject(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  if (box) {
    rt->SetRect(box->x, box->y, box->w, box->h);
  } else {
    rt->Stretch(8);
  }
  auto* t = g->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

/// A button (of class B) with a background and a centred label named "Label".
template <class B>
B* CreateButton(Scene& s, GameObject* parent, const std::string& name, Rect box,
                const std::string& label, const WidgetLook& look = {}) {
  Image* bg = CreatePanel(s, parent, name, box, look.widget, look.widgetSprite);
  CreateLabel(s, bg->gameObject(), "Label", label, look.fontSize)->color = look.text;
  return bg->gameObject()->template AddComponent<B>();
}

/// A toggle (of class T) with a box and a check mark.
template <class T>
T* CreateToggle(Scene& s, GameObject* parent, const std::string& name, Rect box,
                const WidgetLook& look = {}) {
  Image* bg = CreatePanel(s, parent, name, box, look.widget, look.widgetSprite);
  GameObject* check = s.CreateObject("Checkmark", bg->gameObject());
  check->AddComponent<RectTransform>()->Stretch(box.h * 0.2f);
  Image* mark = check->AddComponent<Image>();
  mark->color = look.accent;
  auto* t = bg->gameObject()->template AddComponent<T>();
  t->graphic = mark;
  t->SetIsOnWithoutNotify(t->isOn);
  return t;
}

/// A horizontal slider (of class S) with a track, a fill and a handle.
template <class S>
S* CreateSlider(Scene& s, GameObject* parent, const std::string& name, Rect box,
                const WidgetLook& look = {}) {
  Image* track = CreatePanel(s, parent, name, box, look.widget, look.widgetSprite);
  GameObject* fill = s.CreateObject("Fill", track->gameObject());
  fill->AddComponent<RectTransform>();
  fill->AddComponent<Image>()->color = look.accent;
  GameObject* handle = s.CreateObject("Handle", track->gameObject());
  auto* hrt = handle->AddComponent<RectTransform>();
  hrt->sizeDelta = {box.h, box.h * 1.4f};
  handle->AddComponent<Image>()->color = look.text;
  auto* slider = track->gameObject()->template AddComponent<S>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = hrt;
  slider->SetValueWithoutNotify(slider->value());
  return slider;
}

/// A drop-down (of class D) with a caption, filled with `options`.
template <class D>
D* CreateDropdown(Scene& s, GameObject* parent, const std::string& name, Rect box,
                  const std::vector<std::string>& options, const WidgetLook& look = {}) {
  Image* bg = CreatePanel(s, parent, name, box, look.widget, look.widgetSprite);
  Text* caption = CreateLabel(s, bg->gameObject(), "Caption", "", look.fontSize * 0.9f);
  caption->color = look.text;
  caption->alignment = TextAnchor::MiddleLeft;
  auto* d = bg->gameObject()->template AddComponent<D>();
  d->captionText = caption;
  d->AddOptions(options);
  return d;
}

/// A text field (of class F) with its text and a placeholder.
template <class F>
F* CreateInputField(Scene& s, GameObject* parent, const std::string& name, Rect box,
                    const std::string& placeholder, const WidgetLook& look = {}) {
  Image* bg = CreatePanel(s, parent, name, box, look.widget, look.widgetSprite);
  Text* text = CreateLabel(s, bg->gameObject(), "Text", "", look.fontSize);
  text->alignment = TextAnchor::MiddleLeft;
  text->wrap = false;
  Text* hint = CreateLabel(s, bg->gameObject(), "Placeholder", placeholder, look.fontSize);
  hint->alignment = TextAnchor::MiddleLeft;
  hint->color = look.text.WithAlpha(0.45f);
  auto* f = bg->gameObject()->template AddComponent<F>();
  f->textComponent = text;
  f->placeholder = hint;
  return f;
}

}  // namespace sw::ui
