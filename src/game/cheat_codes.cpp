/*
 * Follows key presses against two fixed words and runs an action when one is typed in full. Start
 * registers the words, and Update passes frames with a fresh key press to each of them, where a
 * match moves its position on and a miss resets it. Both actions work on stored progress and then
 * reload the scene.
 */
#include "game/cheat_codes.h"

#include <cctype>
#include <exception>

#include "gameplay/player_stats.h"
#include "platform/devices/devices.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw {

using Core::Management::SaveManager;

CheatCodes::Cheat::Cheat(std::function<void()> onComplete, std::vector<char> codes)
    : Code(std::move(codes)) {
  Log::Info("Created Cheat code: " + std::to_string(Code.size()));
  if (onComplete) _onComplete.AddCallback(std::move(onComplete));
}

void CheatCodes::Cheat::Check() {
  // Current indexes Code, so an empty word must stop here.
  if (Code.empty()) return;
  if (!Devices::GetKeyDown(StrCurrent())) {
    // The key that broke the run is not taken as the start of a new one.
    Index = 0;
    return;
  }
  if (++Index < static_cast<int>(Code.size())) return;
  // Reset before the callback runs, so Index is back inside the word whatever the callback does.
  Index = 0;
  _onComplete.Invoke();
}

void CheatCodes::CreateCheat(std::function<void()> onComplete, const std::string& code) {
  std::vector<char> lower;
  lower.reserve(code.size());
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF.
  for (char c : code)
    lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  _cheats.emplace_back(std::move(onComplete), std::move(lower));
}

void CheatCodes::Start() {
  CreateCheat([this] { EraseData(); }, "WipeOutNow");
  CreateCheat([this] { CompleteProgress(); }, "FullTree");
}

void CheatCodes::Update() {
  // Frames without a press must not reach Check, which would take them for a wrong key and reset
  // the word between letters.
  if (!Devices::anyKeyDown()) return;
  for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
    if (Devices::GetMouseButtonDown(b)) return;
  for (Cheat& cheat : _cheats) cheat.Check();
}

void CheatCodes::ReloadScene() {
  if (Scene* s = scene()) s->engine()->LoadScene(s->name());
}

void CheatCodes::EraseData() {
  Log::Info("Erased Data");
  try {
    // The reload runs only when there was a file to delete.
    SaveManager::DeleteSave(SaveManager::DefaultPath(), [this] { ReloadScene(); });
  } catch (const std::exception& e) {
    Log::Error(std::string("Erasing the saved data failed: ") + e.what());
  }
}

void CheatCodes::CompleteProgress() {
  Log::Info("Completed Progress");
  if (PlayerStats* stats = _pStats.get()) {
    stats->EnableAllHats();
    stats->EnableAllStafs();
  }
  // Handled apart from the player's stats: if either is absent, the other is still updated and the
  // scene still reloads.
  if (ProgresisonManager* m = _pManager.get()) {
    m->atk_lvl = 2;
    m->atk_speed_lvl = 4;
    m->speed_lvl = 3;
    m->armor_lvl = 4;
    m->stability_lvl = 2;
    m->hp_lvl = 5;
    m->crit_lvl = 5;
    m->soul_orb_lvl = 2;
    m->SaveStats();
  }
  ReloadScene();
}

}  // namespace sw
