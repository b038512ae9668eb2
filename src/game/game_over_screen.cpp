// The game-over screen (the mage's "EndGame"): the wave reached, the name entry whose confirm
// puts the result on the local board, the board itself once saved, the could-not-load notice,
// and the restart that loads the scene afresh. A day's run, once its name is saved, goes to the
// web board too (where one is set up), and a line under the wave says where it stands.
//
// When it opens the name field takes the selection and starts editing, so a keyboard player
// types and presses Enter, which saves the name; a gamepad player confirms with the south
// button; mouse and touch press the controls. Leaving the field otherwise (arrows of a pad, a
// click elsewhere) hands the selection to the confirm button.
#include "game/highscores_manager.h"
#include "game/scene_builders.h"
#include "game/screen_parts.h"
#include "game/stats_panel.h"
#include "game/verify_result.h"
#include "gameplay/player_stats.h"
#include "gameplay/restart_game.h"
#include "gameplay/wave_manager.h"
#include "interface/better_button.h"
#include "leaderboard/lb_submit_run.h"
#include "leaderboard/leaderboard_settings.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/text.h"
#include "progression/steam_leaderboard_viewer.h"
#include "replay/session.h"

namespace sw::game {
namespace {

constexpr int kBoardRows = 10;

GameObject* Panel(SceneContext& ctx, GameObject* parent, const std::string& name, Rect box) {
  return ui::CreatePanel(ctx.scene, parent, name, box, ctx.look.panel, "ui_panel")->gameObject();
}

// The field, and the hidden label the board reads the name from (the field's own label also
// shows the caret while editing).
ui::InputField* NameField(SceneContext& ctx, GameObject* panel, ui::Text* value) {
  Scene& s = ctx.scene;
  auto* field =
      ui::CreateInputField<ui::InputField>(s, panel, "NameField", {90, 120, 620, 80}, "", ctx.look);
  field->characterLimit = 16;
  if (auto* hint = field->placeholder.get())
    if (auto* t = dynamic_cast<ui::Text*>(hint)) Localize(t, "UI", "name_placeholder");
  Ref<ui::Text> mirror = value;
  field->onValueChanged.AddCallback(
      [mirror](std::string text) {
        if (ui::Text* t = mirror.get()) t->text = std::move(text);
      },
      field);
  return field;
}

// Where the day's run stands with the web board, in the player's words; empty for any other run.
class DailyRunLine : public ComponentT<DailyRunLine> {
 public:
  Ref<ui::Text> label;
  void Update() override {
    ui::Text* t = label.get();
    if (!t) return;
    const DailyRunStatus& st = CurrentDailyRunStatus();
    const char* entry = nullptr;
    switch (st.state) {
      case DailyRunStatus::State::None:
        break;
      case DailyRunStatus::State::Sending:
        entry = "run_sending";
        break;
      case DailyRunStatus::State::Sent:
        entry = "run_sent";
        break;
      case DailyRunStatus::State::Checking:
        entry = "run_checking";
        break;
      case DailyRunStatus::State::Verified:
        entry = "run_verified";
        break;
      case DailyRunStatus::State::Refused:
        entry = "run_refused";
        break;
      case DailyRunStatus::State::Kept:
        entry = "run_kept";
        break;
    }
    std::string text = entry ? Localization::GetText("Leaderboard", entry) : "";
    const std::string value = st.state == DailyRunStatus::State::Verified
                                  ? std::to_string(st.wave)
                                  : st.reason;
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
    t->text = text;
  }
};

}  // namespace

void BuildGameOverScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  GameObject* screen = ctx.game_over_screen =
      ScreenRoot(s, ctx.main_canvas, "GameOver", {0.03f, 0, 0.02f, 0.72f});
  HideHudBehind(ctx, screen);
  // The mage dies mid-jump or mid-shot: those presses neither save nor restart.
  screen->AddComponent<ui::PressGuard>();
  ui::Text* title = Label(s, screen, "Title", "", 96, {0, 60, 1920, 120});
  Localize(title, "UI", "game_over");
  title->font = "serif-bold";
  title->color = {1, 0.42f, 0.42f, 1};
  ui::Text* reached = Label(s, screen, "WaveReached", "", 36, {660, 180, 440, 60});
  Localize(reached, "Game", "wave_reached");
  reached->alignment = ui::TextAnchor::MiddleRight;
  ui::Text* wave = Label(s, screen, "Wave", "0", 54, {1110, 175, 200, 70});
  wave->alignment = ui::TextAnchor::MiddleLeft;
  wave->bold = true;

  // The name entry.
  GameObject* name_screen = Panel(ctx, screen, "NameScreen", {560, 290, 800, 360});
  ui::Text* ask = Label(s, name_screen, "Ask", "", 40, {0, 30, 800, 60});
  Localize(ask, "UI", "enter_name");
  ui::Text* name_value = Label(s, name_screen, "NameValue", "", 10, {0, 0, 10, 10});
  name_value->SetEnabled(false);
  ui::InputField* field = NameField(ctx, name_screen, name_value);
  auto* confirm =
      MenuButton(s, name_screen, "Confirm", {250, 240, 300, 86}, "UI", "confirm", ctx.look);
  Ref<GameObject> confirm_object = confirm->gameObject();
  field->onEndEdit.AddCallback(
      [confirm_object](std::string) {
        if (ui::EventSystem* events = ui::EventSystem::current())
          if (GameObject* c = confirm_object.get(); c && c->activeInHierarchy())
            events->SetSelectedGameObject(c);
      },
      field);
  // The Enter that ends the typing saves the name: nobody types a name to leave it unsaved.
  Ref<ui::Button> confirm_button = confirm;
  field->onSubmit.AddCallback(
      [confirm_button](std::string) {
        ui::BaseEventData e;
        if (ui::Button* c = confirm_button.get()) c->OnSubmit(e);
      },
      field);
  auto* focus = name_screen->AddComponent<SelectOnShow>();
  focus->target = field->gameObject();
  focus->edit = true;

  GameObject* loading = Panel(ctx, screen, "Loading", {660, 360, 600, 160});
  Localize(Label(s, loading, "Text", "", 40, {0, 0, 600, 160}), "UI", "loading");
  loading->SetActive(false);

  GameObject* not_loaded = Panel(ctx, screen, "CouldNotLoad", {560, 300, 800, 320});
  ui::Text* notice = Label(s, not_loaded, "Text", "", 36, {20, 40, 760, 120});
  Localize(notice, "Game", "could_not_load");
  auto* retry =
      MenuButton(s, not_loaded, "Restart", {220, 200, 360, 86}, "UI", "restart", ctx.look);
  not_loaded->AddComponent<SelectOnShow>()->target = retry->gameObject();
  not_loaded->SetActive(false);

  // The board: shown with the game-over screen, its panel once the result is saved.
  GameObject* board_group = s.CreateObject("Scoreboard", screen);
  board_group->AddComponent<ui::RectTransform>()->Stretch();
  // Short enough to leave room under it for the button that watches the run.
  GameObject* board = Panel(ctx, board_group, "Board", {610, 270, 700, 700});
  ui::Text* heading = Label(s, board, "Heading", "", 42, {0, 18, 700, 60});
  Localize(heading, "UI", "local_scores");
  heading->color = {1, 0.86f, 0.42f, 1};
  auto* viewer = board->AddComponent<SteamLeaderboardViewer>();
  for (int i = 0; i < kBoardRows; ++i) {
    ui::Text* row = Label(s, board, "Row " + std::to_string(i + 1), "", 32,
                          {70, 82 + 44.0f * static_cast<float>(i), 560, 44});
    row->alignment = ui::TextAnchor::MiddleLeft;
    viewer->highscore_text.push_back(row);
  }
  viewer->worldBtn =
      MenuButton(s, board, "World", {60, 532, 280, 56}, "UI", "local_scores", ctx.look);
  viewer->countryBtn =
      ui::CreateButton<Core::BetterButton>(s, board, "Country", {360, 532, 280, 56}, "", ctx.look);
  viewer->refreshing = ui::CreateRect(s, board, "Refreshing", {640, 20, 40, 40});
  auto* restart = MenuButton(s, board, "Restart", {170, 600, 360, 76}, "UI", "restart", ctx.look);
  viewer->restartBtn = restart;
  viewer->wave_manager = ctx.wave_manager;
  board->SetActive(false);
  // The run just played, from its recording. A replay keeps the button, so its screens are the
  // ones recorded, but has no recording of its own to watch.
  auto* watch =
      MenuButton(s, screen, "WatchRun", {760, 1008, 400, 66}, "UI", "watch_run", ctx.look);
  watch->onClick.AddCallback(
      [] {
        if (!replay::Replaying()) replay::RequestWatch();
      },
      watch);

  auto* restart_game = screen->AddComponent<RestartGame>();
  restart_game->wave_manager = ctx.wave_manager;
  restart_game->player_stats = ctx.player_stats;
  restart_game->input_name = name_value;
  restart_game->nameScreen = name_screen;
  restart_game->loadingScreen = loading;
  restart_game->notLoadScreen = not_loaded;
  restart_game->scoreboardScreen = board;
  confirm->onClick.Add(restart_game, &RestartGame::SaveScore);
  // The day's run, named, goes to the web board as well; a replay sends nothing.
  Ref<ui::Text> typed = name_value;
  confirm->onClick.AddCallback(
      [typed] {
        const ui::Text* name = typed.get();
        if (replay::Replaying() || !name || name->text.empty() ||
            !LeaderboardSettings::Current().IsSetUp() || !InDailyRun(replay::SessionDay()))
          return;
        RequestDailyRunSend(name->text);
      },
      confirm);
  SetDailyRunStatus({});
  ui::Text* daily_line = Label(s, screen, "DailyRunStatus", "", 28, {360, 240, 1200, 40});
  daily_line->color = {0.62f, 0.9f, 1, 1};
  screen->AddComponent<DailyRunLine>()->label = daily_line;
  restart->onClick.Add(restart_game, &RestartGame::Restart);
  retry->onClick.Add(restart_game, &RestartGame::Restart);
  // On an object shown from the start: it pauses the game when the scene opens, which it is
  // then anyway, not again at the game over.
  auto* highscores =
      s.CreateObject("Highscores", ctx.main_canvas)->AddComponent<HighscoresManager>();
  highscores->highscore_before_text = wave;
  highscores->wave_manager = ctx.wave_manager;

  PlayerStats* stats = ctx.player_stats;
  stats->EndGame = screen;
  stats->Name_Input = name_screen;
  stats->Loading = loading;
  stats->CouldNotLoad = not_loaded;
  stats->Scoreboard = board_group;
  stats->highscore_text = wave;
  BuildRunStatistics(ctx, screen);
  screen->SetActive(false);
}

}  // namespace sw::game
