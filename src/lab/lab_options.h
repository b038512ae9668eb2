#pragma once
// The balance lab's command line: parsed into LabOptions, or a one-line reason why not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw::lab {

struct LabOptions {
  long runs = 0;      // --runs N (required)
  long jobs = 0;      // --jobs J; 0 = every core
  uint64_t seed = 1;  // run k plays seed + k
  std::optional<long> start_wave;
  std::optional<long> waves;  // each run stops once this wave ends
  std::string policy;         // the built-in player's policy ("" = the game's default)
  std::string upgrades;       // --upgrades FILE: upgrade levels each run's store starts with
  std::string out;            // --out DIR (required)
  bool leaderboard = false;   // --leaderboard: the runs may reach the web leaderboard
  bool version = false;
  bool help = false;
};

struct LabParse {
  LabOptions options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name.
LabParse ParseLabOptions(const std::vector<std::string>& args);

/// The --help text.
std::string LabUsage();

}  // namespace sw::lab
