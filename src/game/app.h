#pragma once
// The spellwave program: its command line read, a run session started, driven frame by frame
// and finished.
#include <functional>

namespace sw {
class Engine;
}

namespace sw::game {

/// What a program that runs the game may add to it (test programs that watch a run).
struct AppHooks {
  /// Called once the engine and its services are up, before the first scene loads.
  std::function<void(Engine&)> ready;
};

/// Runs the game with the process's arguments; returns the exit status.
int RunApp(int argc, char** argv, const AppHooks& hooks = {});

}  // namespace sw::game
