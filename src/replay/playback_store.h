#pragma once
// PlaybackStore: the store a replay runs over. The data folder moves, for the playback, to a
// fresh temporary folder seeded with the recording's starting values, so nothing the replayed
// run saves (soul orbs, upgrades, scores, options) reaches the player's own store; the folder
// is deleted and the data folder put back when it goes. A replay killed outright leaves its
// folder behind: the next replay removes it, once the program that made it is gone.
#include <filesystem>
#include <string>

#include "replay/store_snapshot.h"

namespace sw::replay {

/// Removes the playback folders under `temp` that this user's replays left behind (their
/// program is gone); how many went.
int RemoveStalePlaybackFolders(const std::filesystem::path& temp);

class PlaybackStore {
 public:
  PlaybackStore() = default;
  ~PlaybackStore();
  PlaybackStore(const PlaybackStore&) = delete;
  PlaybackStore& operator=(const PlaybackStore&) = delete;

  /// Makes the folder, moves the data folder there and writes the values; false with the
  /// reason (the data folder then stays as it was).
  bool Open(const StoreValues& values, std::string& error);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::filesystem::path previous_;
};

}  // namespace sw::replay
