#pragma once
// The run report: a JSON summary of a (headless) run, for tests and balance work.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/loop/engine.h"

namespace sw::game {

struct RunSummary {
  uint64_t seed = 0;
  std::string end = "frames";  // "death", "waves" or "frames"
  long frames = 0;
  long steps = 0;
  /// The game's part of the report (final wave, waves, shops, transcendences), merged in.
  nlohmann::json game = nlohmann::json::object();
};

/// The p-th percentile (0..100) of the samples, 0 when there are none.
float Percentile(std::vector<float> samples, float p);

/// Writes the report; false (and a logged error) when the file cannot be written.
bool WriteRunReport(const std::string& path, const RunSummary& run, const Engine::Perf& perf);

}  // namespace sw::game
