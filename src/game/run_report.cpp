/*
 * Turns a run's summary and the engine's timings into one JSON object and writes it to standard
 * output or a file. Failures come back as false with the reason in `error`, leaving the message
 * and exit status to the caller.
 */
#include "game/run_report.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/files/files.h"

namespace sw::game {
namespace {

bool WriteToStream(std::ostream& out, const std::string& text, const char* name,
                   std::string& error) {
  // Flushed before the test, since a failed write may only show once the buffered text goes out.
  out << text << std::flush;
  if (out) return true;
  error = std::string("cannot write to ") + name;
  return false;
}

}  // namespace

nlohmann::json RunReportJson(const RunSummary& run, const Engine::Perf& perf) {
  nlohmann::json j;
  j["seed"] = run.seed;
  j["end"] = run.end;
  j["frames"] = run.frames;
  j["steps"] = run.steps;
  // Merged after the run's own members, so a game member named "end" would replace that one;
  // "perf", set later, would replace the game's.
  for (const auto& [key, value] : run.game.items()) j[key] = value;
  j["perf"] = {
      {"step_us_p50", std::lround(perf.step_us.Percentile(50))},
      {"step_us_p99", std::lround(perf.step_us.Percentile(99))},
      {"frame_us_p50", std::lround(perf.frame_us.Percentile(50))},
      {"frame_us_p99", std::lround(perf.frame_us.Percentile(99))},
      {"peak_bodies", perf.peak_bodies},
  };
  return j;
}

bool WriteReportText(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  if (path == "-") return WriteToStream(std::cout, text, "standard output", error);
  // A report asked for in a folder not made yet gets the folder; a device, a pipe or a link to
  // one is written in place by the file layer.
  std::error_code ec;
  const fs::path target = path;
  // symlink_status doesn't follow links, so a dangling link counts as existing; a bare
  // "report.json" has no parent to make.
  if (!fs::exists(fs::symlink_status(target, ec)) && target.has_parent_path() &&
      !files::CreateFolder(target.parent_path(), &error))
    return false;
  return files::WriteFileAtomic(target, text, &error);
}

bool WriteRunReport(const std::string& path, const RunSummary& run, const Engine::Perf& perf,
                    std::string& error) {
  return WriteReportText(path, RunReportJson(run, perf).dump(2) + "\n", error);
}

}  // namespace sw::game
