#pragma once
// The permanent upgrade levels a lab run starts with: read from a JSON object of store keys
// ({"atk_lvl": 2, "hp_lvl": 5}) and written into a run's fresh store.
#include <filesystem>
#include <map>
#include <string>

namespace sw::lab {

/// Store key to level; keys left out stay at 0.
using UpgradeLevels = std::map<std::string, int>;

/// Parses the file's text; false with a one-line reason for anything but an object of known
/// keys holding whole numbers from 0 to the upgrade's highest level.
bool ParseUpgradeLevels(const std::string& text, UpgradeLevels& out, std::string& error);
/// Reads and parses the file.
bool LoadUpgradeLevels(const std::filesystem::path& file, UpgradeLevels& out, std::string& error);
/// Every upgrade at its highest level.
UpgradeLevels FullUpgradeLevels();
/// Writes the levels into the store of the data folder `data_dir` (which the run then uses).
bool SeedStore(const std::filesystem::path& data_dir, const UpgradeLevels& levels,
               std::string& error);

}  // namespace sw::lab
