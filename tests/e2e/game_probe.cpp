// spellwave_probe: the game as the spellwave program runs it, in its real window with its real
// devices, watched from inside for the end-to-end tests, and given an SDL virtual game
// controller when a test asks for one (SDL makes those only inside the process that uses them).
//
//   spellwave_probe --state FILE --commands FILE -- [spellwave's options]
//
// --state: rewritten whenever what it shows changes: one line of name=value pairs (frame, the
//   start screen shown, the wave, paused, the time scale, the mage's x, the selected widget,
//   the gamepad active, the options shown, the pause panel shown, the mage's y, the controls
//   window shown, the shop open).
// --commands: read as it grows, one command a line:
//   attach                    plug in a virtual pad with the standard layout
//   button NAME 1|0           press or release a pad button by SDL's name (a, b, start, dpdown)
//   axis NAME VALUE           set a pad axis by SDL's name (leftx, righty) to -1..1
//   endwave [KEY]             end the wave under way, as the death of its last enemy would; with
//                             a key ("space"), in the frame that key goes down, before the
//                             menus read that frame's presses
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app.h"
#include "gameplay/enemy_stats.h"
#include "gameplay/player_stats.h"
#include "gameplay/scene_lookup.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "items/shop_manager.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"

namespace {

struct Probe {
  std::string state_file, commands_file;
  std::streamoff read = 0;
  std::string last_state;
  long frame = 0;
  SDL_Joystick* pad = nullptr;
  bool ending_wave = false;
  std::string end_on_key;

  static bool Shown(sw::GameObject* canvas, const char* path) {
    sw::Transform* t = canvas ? canvas->transform().Find(path) : nullptr;
    return t && t->gameObject()->activeInHierarchy();
  }

  void WriteState(sw::Scene* s) {
    sw::GameObject* canvas = s ? s->FindWithTag("MainCanvas") : nullptr;
    sw::WaveManager* waves = sw::gameplay::Live(sw::WaveManager::Instance);
    auto* mage = s ? sw::gameplay::FindByName<sw::PlayerStats>(s, "Player") : nullptr;
    sw::ui::EventSystem* events = sw::ui::EventSystem::current();
    sw::GameObject* selected = events ? events->currentSelectedGameObject() : nullptr;
    char x[32], y[32];
    std::snprintf(x, sizeof x, "%.2f", mage ? mage->gameObject()->transform().position().x : 0.0f);
    std::snprintf(y, sizeof y, "%.2f", mage ? mage->gameObject()->transform().position().y : 0.0f);
    std::ostringstream line;
    line << "start=" << Shown(canvas, "StartScreen")
         << " wave=" << (waves ? waves->wave_number : -1) << " paused=" << (waves && waves->paused)
         << " scale=" << sw::Time::timeScale() << " x=" << x
         << " sel=" << (selected ? selected->name : std::string("-"))
         << " pad=" << sw::InputManager::IsGamepad()
         << " options=" << Shown(canvas, "OptionsScreen")
         << " pause=" << Shown(canvas, "PauseScreen/Panel") << " y=" << y
         << " controls=" << Shown(canvas, "ControlsScreen")
         << " shop=" << sw::ShopManager::OnScreen;
    if (line.str() == last_state) return;
    last_state = line.str();
    const std::string tmp = state_file + ".tmp";
    {
      std::ofstream out(tmp);
      out << "frame=" << frame << " " << last_state << "\n";
    }
    std::filesystem::rename(tmp, state_file);
  }

  void Attach() {
    if (pad) return;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Probe pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    if (!pad) std::fprintf(stderr, "probe: no virtual pad: %s\n", SDL_GetError());
  }

  void Run(const std::string& command) {
    std::istringstream in(command);
    std::string verb, name;
    double value = 0;
    in >> verb >> name >> value;
    if (verb == "endwave") {
      ending_wave = true;
      end_on_key = name;
    } else if (verb == "attach") {
      Attach();
    } else if (verb == "button" && pad) {
      SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
      if (b != SDL_CONTROLLER_BUTTON_INVALID) SDL_JoystickSetVirtualButton(pad, b, value != 0);
    } else if (verb == "axis" && pad) {
      SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
      if (a != SDL_CONTROLLER_AXIS_INVALID)
        SDL_JoystickSetVirtualAxis(pad, a, static_cast<Sint16>(value * 32767));
    } else if (!verb.empty()) {
      std::fprintf(stderr, "probe: unknown command: %s\n", command.c_str());
    }
  }

  // Until the shop opens: no budget left, and every enemy dies.
  void EndWave(sw::Scene* s) {
    if (!ending_wave || !s) return;
    if (sw::ShopManager::OnScreen) {
      ending_wave = false;
      end_on_key.clear();
      return;
    }
    if (!end_on_key.empty()) {
      if (!sw::Devices::GetKeyDown(end_on_key)) return;
      end_on_key.clear();
    }
    sw::WaveManager* waves = sw::gameplay::Live(sw::WaveManager::Instance);
    if (waves) waves->wave_points = 0;
    for (sw::GameObject* enemy : s->FindGameObjectsWithTag("Enemy"))
      if (auto* e = enemy->GetComponent<sw::EnemyStats>()) e->RemoveHP(e->hp + 1);
    if (waves) waves->CheckWaveEnd();
  }

  void ReadCommands() {
    std::ifstream in(commands_file);
    if (!in) return;
    in.seekg(read);
    std::string line;
    // Only whole lines; a line still being written waits for the next frame.
    while (true) {
      const std::streamoff at = in.tellg();
      if (!std::getline(in, line) || in.eof()) {
        read = at;
        return;
      }
      Run(line);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  Probe probe;
  std::vector<char*> args = {argv[0]};
  int i = 1;
  for (; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--") {
      ++i;
      break;
    }
    if (a == "--state" && i + 1 < argc) probe.state_file = argv[++i];
    if (a == "--commands" && i + 1 < argc) probe.commands_file = argv[++i];
  }
  for (; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);

  sw::game::AppHooks hooks;
  hooks.ready = [&probe](sw::Engine& engine) {
    // After the frame's drawing: the state the player sees.
    engine.AddHook(sw::Engine::Phase::Audio, [&probe, &engine] {
      ++probe.frame;
      probe.ReadCommands();
      if (!probe.state_file.empty()) probe.WriteState(engine.scene());
    });
    // Between the poll and the frame's play and menus: a wave ended here ends in the frame of
    // the press, as a last enemy's death can.
    engine.AddHook(sw::Engine::Phase::Input, [&probe, &engine] { probe.EndWave(engine.scene()); });
  };
  // The pad goes with SDL when the game shuts it down.
  return sw::game::RunApp(static_cast<int>(args.size()) - 1, args.data(), hooks);
}
