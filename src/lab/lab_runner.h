#pragma once
// The balance lab's runs: N headless autoplay runs of the real game program, J at a time, each
// in a temporary data folder of its own, run k on seed S+k. Each finished run's report is
// appended to runs.jsonl as it comes in; an interrupt stops the runs under way and keeps the
// finished ones.
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "lab/lab_options.h"
#include "lab/upgrade_levels.h"

namespace sw::lab {

struct LabOutcome {
  std::vector<nlohmann::json> reports;  // the finished runs, in the order they finished
  /// Runs that ended without a usable report: {"seed", "reason"}.
  std::vector<nlohmann::json> failures;
  bool interrupted = false;
};

/// The game program's arguments for the run on `seed`, with its data folder and report file.
std::vector<std::string> RunArguments(const LabOptions& options, uint64_t seed,
                                      const std::string& data_dir, const std::string& report);

/// The environment of every run: the lab's own, without the web leaderboard's settings
/// (SPELLWAVE_LEADERBOARD_*) unless the options ask for them, so a thousand runs never reach a
/// community's service.
std::vector<std::string> RunEnvironment(const LabOptions& options, char** environment);

/// The game program the lab runs: $SPELLWAVE_BIN, else `spellwave` beside `lab_program`, else
/// the installed one in games/ beside the lab's bin/.
std::filesystem::path GameProgram(const std::filesystem::path& lab_program);

class LabRunner {
 public:
  /// `program` is the game; `jsonl` receives each finished report as one line.
  LabRunner(LabOptions options, UpgradeLevels levels, std::filesystem::path program,
            std::filesystem::path jsonl);

  /// Runs them all (or until `stop` says so, checked between polls), showing progress on
  /// standard error. False with a reason when no run could be started at all.
  bool Run(LabOutcome& outcome, const std::function<bool()>& stop, std::string& error);

 private:
  LabOptions options_;
  UpgradeLevels levels_;
  std::filesystem::path program_;
  std::filesystem::path jsonl_;
};

}  // namespace sw::lab
