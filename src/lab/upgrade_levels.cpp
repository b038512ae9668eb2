/*
 * Turns a JSON object of upgrade levels into a checked map and writes such a map into the save
 * store of a given data folder. One table ties a store key to its place in
 * ProgresisonManager::kMaxLevels, and the parser, its error text and the full-level map all work
 * from it. Seeding switches the shared data folder for the length of the write, so it must not
 * overlap other work on the store.
 */
#include "lab/upgrade_levels.h"

#include <array>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw::lab {
namespace {

struct Upgrade {
  const char* key;
  int index;  // into ProgresisonManager::kMaxLevels
};

// The store keys the game keeps the levels under.
constexpr std::array<Upgrade, 8> kUpgrades = {{{"atk_lvl", 0},
                                               {"atk_speed_lvl", 1},
                                               {"speed_lvl", 2},
                                               {"armor_lvl", 3},
                                               {"stability_lvl", 4},
                                               {"hp_lvl", 5},
                                               {"crit_lvl", 6},
                                               {"soul_orb_lvl", 7}}};

const Upgrade* Find(const std::string& key) {
  for (const Upgrade& u : kUpgrades)
    if (key == u.key) return &u;
  return nullptr;
}

std::string KeyList() {
  std::string out;
  for (const Upgrade& u : kUpgrades) out += (out.empty() ? "" : ", ") + std::string(u.key);
  return out;
}

}  // namespace

// Fills a local map first, so `out` keeps its former content when a key or value is refused. The
// error text has no subject, which lets a caller put the file's name in front. An empty object
// succeeds and gives an empty map.
bool ParseUpgradeLevels(const std::string& text, UpgradeLevels& out, std::string& error) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "is not a JSON object of upgrade levels";
    return false;
  }
  UpgradeLevels levels;
  for (const auto& [key, value] : j.items()) {
    const Upgrade* u = Find(key);
    if (!u) {
      error = "has an unknown upgrade \"" + key + "\" (known: " + KeyList() + ")";
      return false;
    }
    const int max = ProgresisonManager::kMaxLevels[u->index];
    // The kind is tested before the range: 2.0 is a float to the parser and is refused. An
    // unsigned number too large for long long turns negative in the conversion, so
    // 18446744073709551615 reads as -1 and is refused as well.
    if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > max) {
      error = "gives \"" + key + "\" " + value.dump() + " (expected a whole number from 0 to " +
              std::to_string(max) + ")";
      return false;
    }
    levels[key] = value.get<int>();
  }
  out = std::move(levels);
  return true;
}

bool LoadUpgradeLevels(const std::filesystem::path& file, UpgradeLevels& out, std::string& error) {
  std::string text, why;
  if (!files::ReadFile(file, text, &why)) {
    error = "cannot be read (" + why + ")";
    return false;
  }
  return ParseUpgradeLevels(text, out, error);
}

UpgradeLevels FullUpgradeLevels() {
  UpgradeLevels out;
  for (const Upgrade& u : kUpgrades) out[u.key] = ProgresisonManager::kMaxLevels[u.index];
  return out;
}

bool SeedStore(const std::filesystem::path& data_dir, const UpgradeLevels& levels,
               std::string& error) {
  using Core::Management::SaveManager;
  // With no levels there is nothing to write: the folder is not created and the data folder
  // setting is left alone.
  if (levels.empty()) return true;
  if (!files::CreateFolder(data_dir, &error)) return false;
  // The store's operations work on the data folder of the moment: point it at the run's.
  files::SetDataFolder(data_dir);
  SaveManager::ResetState();
  std::vector<Core::Management::SctValue> values;
  for (const auto& [key, level] : levels) values.push_back({key, static_cast<std::int32_t>(level)});
  const bool ok = SaveManager::SetValues(values);
  // Runs before the result is looked at, so a failed write does not leave later store calls
  // pointed at the run's folder. The setting is cleared, not put back to an earlier folder.
  files::SetDataFolder({});
  SaveManager::ResetState();
  if (!ok) error = "the store in " + data_dir.string() + " could not be written";
  return ok;
}

}  // namespace sw::lab
