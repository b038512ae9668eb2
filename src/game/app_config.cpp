#include "game/app_config.h"

#include <iostream>
#include <utility>

#include "game/demo_scene.h"
#include "game/gallery_scene.h"
#include "game/leaderboard_scene.h"
#include "game/sample_scene.h"
#include "platform/files/files.h"
#include "platform/files/output_stream.h"
#include "platform/loop/engine.h"

namespace sw::game {
namespace {

// Every scene --scene can open, with its builder.
const std::vector<std::pair<std::string, Engine::SceneBuilder>>& SceneTable() {
  static const std::vector<std::pair<std::string, Engine::SceneBuilder>> table = {
      {kSampleScene, static_cast<void (*)(Scene&)>(BuildSampleScene)},
      {kDemoScene, BuildDemoScene},
      {kGalleryScene, BuildGalleryScene},
      {kLeaderboardScene, BuildLeaderboardScene},
      {kEmptyScene, [](Scene&) {}},
  };
  return table;
}

// --help and --version: that text is all they do, so it must have arrived.
int PrintAndEnd(const Options& o) {
  if (o.help)
    std::cout << UsageText();
  else
    std::cout << "spellwave " << SPELLWAVE_VERSION << "\n";
  std::string why;
  if (files::FlushedWhole(std::cout, "standard output", &why)) return 0;
  std::cerr << "spellwave: " << why << "\n";
  return 1;
}

}  // namespace

bool IsAppScene(const std::string& name) {
  for (const auto& entry : SceneTable())
    if (entry.first == name) return true;
  return false;
}

void RegisterAppScenes(Engine& engine) {
  for (const auto& [name, build] : SceneTable()) engine.RegisterScene(name, build);
}

std::optional<int> ReadAppConfig(int argc, char** argv, AppConfig& config) {
  config.args.assign(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(config.args);
  if (!parsed.ok()) {
    std::cerr << "spellwave: " << parsed.error << "\n";
    return 2;
  }
  config.options = std::move(parsed.options);
  const Options& o = config.options;
  if (o.help || o.version) return PrintAndEnd(o);
  // Checked before anything is made on disk.
  config.scene = o.scene.empty() ? kSampleScene : o.scene;
  if (!IsAppScene(config.scene)) {
    std::cerr << "spellwave: no scene named " << config.scene << "\n";
    return 2;
  }
  // A data folder named by the environment is used whole or not at all.
  if (const std::string missing = files::CheckGameDataFolder(); !missing.empty()) {
    std::cerr << "spellwave: " << missing << "\n";
    return 1;
  }
  return std::nullopt;
}

}  // namespace sw::game
