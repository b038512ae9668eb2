#include "game/run_report.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/files/files.h"
#include "platform/log/log.h"

namespace sw::game {

float Percentile(std::vector<float> samples, float p) {
  if (samples.empty()) return 0;
  size_t k = static_cast<size_t>(std::ceil(p / 100.0f * static_cast<float>(samples.size())));
  k = std::clamp<size_t>(k, 1, samples.size()) - 1;
  std::nth_element(samples.begin(), samples.begin() + static_cast<long>(k), samples.end());
  return samples[k];
}

bool WriteRunReport(const std::string& path, const RunSummary& run, const Engine::Perf& perf) {
  nlohmann::json j;
  j["seed"] = run.seed;
  j["end"] = run.end;
  j["frames"] = run.frames;
  j["steps"] = run.steps;
  for (const auto& [key, value] : run.game.items()) j[key] = value;
  j["perf"] = {
      {"step_us_p50", std::lround(Percentile(perf.step_us, 50))},
      {"step_us_p99", std::lround(Percentile(perf.step_us, 99))},
      {"frame_us_p50", std::lround(Percentile(perf.frame_us, 50))},
      {"frame_us_p99", std::lround(Percentile(perf.frame_us, 99))},
      {"peak_bodies", perf.peak_bodies},
  };
  std::string error;
  if (!files::WriteFileAtomic(path, j.dump(2) + "\n", &error)) {
    Log::Error("cannot write the run report: " + error);
    return false;
  }
  return true;
}

}  // namespace sw::game
