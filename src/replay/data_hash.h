#pragma once
// The hash a recording carries of the game's data files: a run played with other tuning or
// items would not be the run recorded.
#include <filesystem>
#include <string>

namespace sw::replay {

/// SHA-256 (hex) over every file under `folder` but its notes (*.md), by relative path, name
/// and contents; a missing folder hashes as empty.
std::string DataFilesHash(const std::filesystem::path& folder);

/// The folder of the game's data files this program runs with.
std::filesystem::path GameDataFolder();

}  // namespace sw::replay
