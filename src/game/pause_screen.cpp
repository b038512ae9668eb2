// The pause screen: shown by the wave cycle whenever it pauses play. Before the run it only
// dims the arena behind the start screen; during a run it says so and offers to resume (the
// wave cycle's OnBack) or to open the options (wired by the options screen's builder).
#include "game/auto_pause.h"
#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "interface/better_button.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sw::game {
namespace {

// Shows the pause panel only once a run is under way.
class PauseContent : public ComponentT<PauseContent> {
 public:
  Ref<GameObject> panel;
  Ref<WaveManager> wave_manager;
  void Update() override {
    const WaveManager* waves = wave_manager.get();
    GameObject* p = panel.get();
    const bool shown =
        waves && waves->wave_number > 0 && waves->paused && gameplay::Live(waves->players_stats);
    if (p && p->activeSelf() != shown) p->SetActive(shown);
  }
};

}  // namespace

void BuildPauseScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  GameObject* screen = ctx.pause_screen =
      ScreenRoot(s, ctx.main_canvas, "PauseScreen", {0.01f, 0.01f, 0.05f, 0.5f});
  GameObject* panel =
      ui::CreatePanel(s, screen, "Panel", {660, 150, 600, 250}, ctx.look.panel, "ui_panel")
          ->gameObject();
  ui::Text* title = Label(s, panel, "Title", "", 64, {0, 20, 600, 90});
  Localize(title, "UI", "paused");
  title->font = "serif-bold";
  auto* resume = MenuButton(s, panel, "Resume", {40, 140, 250, 80}, "UI", "resume", ctx.look);
  resume->onClick.Add(ctx.wave_manager, &WaveManager::OnBack);
  ctx.pause_options_button =
      MenuButton(s, panel, "Options", {310, 140, 250, 80}, "UI", "options", ctx.look)->gameObject();
  panel->AddComponent<SelectOnShow>()->target = resume->gameObject();
  panel->SetActive(false);
  auto* content = screen->AddComponent<PauseContent>();
  content->panel = panel;
  content->wave_manager = ctx.wave_manager;
  // On the wave cycle's object, which stays shown while the pause screen comes and goes.
  if (ctx.wave_manager)
    ctx.wave_manager->gameObject()->AddComponent<AutoPause>()->wave_manager = ctx.wave_manager;
}

}  // namespace sw::game
