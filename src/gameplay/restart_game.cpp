/*
 * Sends the typed name and wave to the scoreboard, and lets the save callback fill the board and
 * choose the visible screen. Restarting is independent of that: it removes the slot file and
 * reloads the scene.
 */
#include "gameplay/restart_game.h"

#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "progression/scoreboard_manager.h"
#include "progression/steam_leaderboard_viewer.h"

namespace sw {

void RestartGame::Awake() {
  if (PlayerStats* stats = player_stats.get()) Scoreboard = stats->Scoreboard;
}

void RestartGame::SaveScore() {
  WaveManager* waves = wave_manager.get();
  // The singleton stands in when no manager is assigned; with neither, the entry gets wave 0.
  if (!waves) waves = gameplay::Live(WaveManager::Instance);
  Data entry(input_name ? input_name->text : std::string(), waves ? waves->wave_number : 0);

  // The scoreboard is created on first use, because the call below dereferences it.
  if (!Scoreboards::ScoreboardManager::ScoreBoard()) Scoreboards::ScoreboardManager::Init();
  // The callback holds a Ref instead of `this`, so if it runs after this component is gone it
  // finds null and returns.
  Ref<RestartGame> self(this);
  Scoreboards::ScoreboardManager::ScoreBoard()->SaveScore(
      entry, [self](std::vector<Data> board, bool success) {
        RestartGame* me = self.get();
        if (!me) return;
        if (success) me->wdj(std::move(board), std::nullopt, true);
        if (GameObject* g = me->notLoadScreen.get()) g->SetActive(!success);
        if (GameObject* g = me->nameScreen.get()) g->SetActive(false);
        if (GameObject* g = me->loadingScreen.get()) g->SetActive(false);
        if (GameObject* g = me->scoreboardScreen.get()) g->SetActive(success);
      });
}

void RestartGame::wdj(std::vector<Data> w, std::optional<std::vector<Data>> c, bool s) {
  if (!s) return;
  GameObject* group = Scoreboard.get();
  if (!group) return;
  if (auto* viewer = group->GetComponentInChildren<SteamLeaderboardViewer>(true))
    viewer->SetupData(std::move(w), std::move(c));
}

void RestartGame::Restart() {
  const auto previous = files::DataFolder() / "Slot_0.sav";
  // A failed delete is only logged, and the scene still loads.
  if (files::FileExists(previous) && !files::DeleteFile(previous))
    Log::Warning("Restart: the previous save file could not be deleted: " + previous.string());
  if (Scene* s = scene()) s->engine()->LoadScene(kGameScene);
}

}  // namespace sw
