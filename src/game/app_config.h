#pragma once
// What one start of the program asks for: its options, checked, and the scene it opens.
#include <optional>
#include <string>
#include <vector>

#include "game/command_line.h"

namespace sw {
class Engine;
}

namespace sw::game {

/// The name of the scene with nothing in it, opened last so the scene lets go of its sounds.
inline constexpr const char* kEmptyScene = "Empty";

struct AppConfig {
  Options options;
  std::vector<std::string> args;  // as given, after the program's name
  std::string scene;              // the scene the run opens
};

/// Reads the command line into `config`. Returns the exit status when the program ends here
/// (--help, --version, a bad command line, a missing data folder); nothing when it goes on.
std::optional<int> ReadAppConfig(int argc, char** argv, AppConfig& config);

/// True when `name` is a scene --scene can open.
bool IsAppScene(const std::string& name);

/// Registers every scene --scene can open with `engine`.
void RegisterAppScenes(Engine& engine);

}  // namespace sw::game
