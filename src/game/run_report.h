#pragma once
// The run report: a JSON summary of a run, for tests and balance work.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/loop/engine.h"

namespace sw::game {

/// What a run did. Each field has its member in the report (RunReportJson).
struct RunSummary {
  uint64_t seed = 0;
  // "frames" (the frame limit came), "quit" (the window closed or the game asked to quit),
  // "interrupted" (SIGINT or SIGTERM); the game's own ends are "death" and "waves".
  std::string end = "frames";
  long frames = 0;
  long steps = 0;
  /// The game's part of the report (final wave, waves, shops, transcendences), merged in.
  nlohmann::json game = nlohmann::json::object();
};

/// The report's JSON: the run's members and "perf" (step and frame timing percentiles in
/// microseconds, the peak number of physics bodies).
nlohmann::json RunReportJson(const RunSummary& run, const Engine::Perf& perf);

/// Writes text where --report names: "-" is standard output; anything else goes through
/// files::WriteFileAtomic (devices, pipes and links to them in place, regular files replaced
/// atomically), its folder made if missing. False with the reason, which names `path`.
bool WriteReportText(const std::string& path, const std::string& text, std::string& error);

/// RunReportJson written by WriteReportText.
bool WriteRunReport(const std::string& path, const RunSummary& run, const Engine::Perf& perf,
                    std::string& error);

}  // namespace sw::game
