#pragma once
// The spellwave command line: parsed into Options, or a one-line reason why not.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw::game {

struct Options {
  bool headless = false;
  std::optional<long> frames;      // stop after this many frames
  bool autoplay = false;           // the built-in player plays (headless only)
  std::optional<long> start_wave;  // the first wave fought
  bool invulnerable = false;       // the mage takes no damage (headless only)
  std::string policy;              // --policy: the built-in player's ("" = simple)
  std::string build;               // --build: the policy that takes the shops before a late start
  std::optional<long> waves;       // stop once this wave ends
  std::optional<uint64_t> seed;
  std::string data_dir;
  std::string lang;                // "" = stored or system language
  std::optional<bool> fullscreen;  // --windowed / --fullscreen override the stored setting
  std::string scene;               // "" = the game's own scene
  std::string report;              // run report file
  std::string screenshot;          // --screenshot FILE
  long at_frame = 1;               // frame the single screenshot is taken at
  std::string record;              // --record FILE: where this run's recording goes
  std::string replay;              // --replay FILE: play a recording
  bool daily = false;              // --daily: the built-in player starts the day's run
  bool verify = false;             // --verify: one machine-readable line on the replay's result
  std::string screenshot_dir;      // --screenshot-dir DIR
  long screenshot_every = 0;
  bool version = false;
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name.
ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// The --help text.
std::string UsageText();

/// The highest --start-wave: the last wave whose budget (w x w + 10 points) a 32-bit count holds.
inline constexpr long kMaxStartWave = 46340;

/// The policy that takes the shops before the first wave fought: --build, else the simple
/// policy for a start past wave 1; "" for none (a start at wave 1, or --build none).
std::string BuildPolicy(const Options& options);

/// How many frames the run lasts, -1 for as long as it is played: --frames, else a headless
/// run's minute of play (3600 frames), but never ending before its --screenshot frame.
long FrameLimit(const Options& options);

}  // namespace sw::game
