#pragma once
// Where recordings live (the data folder's replays/, the last 20 runs kept), and reading one
// that this build can play.
#include <cstdint>
#include <filesystem>
#include <string>

#include "replay/recording.h"

namespace sw::replay {

/// How many recordings the replays folder keeps.
inline constexpr size_t kKeptRecordings = 20;

/// The data folder's replays/ folder.
std::filesystem::path RecordingsFolder();
/// A new recording's path there, named by the UTC time and the seed.
std::filesystem::path NewRecordingPath(uint64_t seed);
/// Deletes the oldest recordings of `folder` beyond the newest `keep`; how many went.
int PruneRecordings(const std::filesystem::path& folder, size_t keep = kKeptRecordings);

/// Writes the file whole (never half a file); false with the reason.
bool WriteRecordingFile(const std::filesystem::path& path, const std::string& bytes,
                        std::string& error);
/// Reads a recording this build plays as recorded, with data files hashing to `data_hash`:
/// false with a one-line reason for a missing file, one that is not a whole recording, or one
/// of another game version or other data files.
bool ReadPlayableRecording(const std::filesystem::path& path, const std::string& data_hash,
                           Recording& out, std::string& error);

}  // namespace sw::replay
