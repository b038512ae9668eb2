#pragma once
// Pieces the game scene's screens are made of: labels, localized labels, bars, buttons with
// the game's sounds, backdrops, and a component that moves the selection onto a screen when it
// is shown (so keyboard and gamepad players can act at once).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/widget_factory.h"

namespace Core {
class BetterButton;
}

namespace sw {
class Scene;
class WaveManager;
namespace ui {
class Text;
class Slider;
class Image;
class Selectable;
class CanvasGroup;
}  // namespace ui
}  // namespace sw

namespace sw::game {

struct SceneContext;

/// The colours and sizes of the game's screens.
ui::WidgetLook ScreenLook();

/// A one-line label at `box` (no wrapping), centred.
ui::Text* Label(Scene& s, GameObject* parent, const std::string& name, const std::string& text,
                float size, Rect box);
/// Keeps a label in the selected language: the entry of a string table.
void Localize(ui::Text* label, const std::string& table, const std::string& entry);
/// A bar that shows a value (a slider nobody can select or drag).
ui::Slider* Bar(Scene& s, GameObject* parent, const std::string& name, Rect box, Color fill);
/// A button with the game's sounds and a localized label.
Core::BetterButton* MenuButton(Scene& s, GameObject* parent, const std::string& name, Rect box,
                               const std::string& table, const std::string& entry,
                               const ui::WidgetLook& look);
/// A screen's root filling the canvas, with a backdrop that takes the pointer.
GameObject* ScreenRoot(Scene& s, GameObject* canvas, const std::string& name, Color backdrop);

/// Selects `target` whenever this object is shown (and keeps a selection on the screen).
class SelectOnShow : public ComponentT<SelectOnShow> {
 public:
  Ref<GameObject> target;
  /// A text field target also starts editing, so typing goes straight in.
  bool edit = false;
  void OnEnable() override;
  /// Once every component has started: a screen shown from the start keeps its selection even
  /// if another component moved it to something hidden.
  void Start() override;
};

// The run's own parts on screen, the HUD and the owned items' strip, stay hidden until the run
// starts and while any of `screens` is up (the start screen, the game-over screen): no run is
// being played there, and those screens' titles and panels sit where the parts are.
class HudBehindScreens : public ComponentT<HudBehindScreens> {
 public:
  std::vector<Ref<GameObject>> screens;
  Ref<ui::CanvasGroup> hud;
  /// Hidden with the HUD.
  std::vector<Ref<ui::CanvasGroup>> others;
  Ref<WaveManager> wave_manager;
  void Update() override;
};

/// Adds `screen` to the screens the HUD hides behind.
void HideHudBehind(SceneContext& ctx, GameObject* screen);
/// Hides `part` (of the main canvas) whenever the HUD is hidden.
void HideWithHud(SceneContext& ctx, GameObject* part);

}  // namespace sw::game
