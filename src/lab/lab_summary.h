#pragma once
// The balance lab's figures over a set of run reports: the wave reached (its spread and how many
// runs were alive at each wave), each card's pick rate against the wave its runs reached, the
// transcendences and their waves, the game time a wave takes, and what the deaths came from.
#include <nlohmann/json.hpp>
#include <vector>

namespace sw::lab {

/// The median of the values (the mean of the middle two for an even count); 0 for none.
double Median(std::vector<double> values);

/// The summary of the run reports (as the game writes them); `setup` is copied in as "setup".
nlohmann::json Summarize(const std::vector<nlohmann::json>& runs, const nlohmann::json& setup);

}  // namespace sw::lab
