#pragma once
// The store's values a recording starts from: read from the player's store when a run begins,
// and written into the store a playback runs over (a fresh folder of its own), so the run
// meets the same progress, unlocks, options and score board.
#include <string>
#include <utility>
#include <vector>

namespace sw::replay {

using StoreValues = std::vector<std::pair<std::string, std::string>>;

/// Every value of the store that reads, as text, in file order; none when there is no store.
StoreValues ReadStoreValues();

/// Writes the values into the store; false with the reason when one could not be written.
bool WriteStoreValues(const StoreValues& values, std::string& error);

}  // namespace sw::replay
