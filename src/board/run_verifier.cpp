#include "board/run_verifier.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "board/limited_child.h"

namespace sw::board {
namespace {

namespace fs = std::filesystem;

// What a replay sees of the world: a home, a data folder and a temporary folder that are its
// empty working folder, no display, no sound device, and proxies that lead nowhere, for a
// system that does not let it leave the network.
std::vector<std::string> ChildEnvironment(const std::string& folder) {
  std::vector<std::string> env = {
      "PATH=/usr/bin:/bin",  "HOME=" + folder,         "TMPDIR=" + folder,
      "XDG_DATA_HOME=" + folder, "LANG=C.UTF-8",       "SDL_VIDEODRIVER=dummy",
      "SDL_AUDIODRIVER=dummy", "http_proxy=http://127.0.0.1:9", "https_proxy=http://127.0.0.1:9",
      "HTTP_PROXY=http://127.0.0.1:9", "HTTPS_PROXY=http://127.0.0.1:9",
      "ALL_PROXY=http://127.0.0.1:9",  "all_proxy=http://127.0.0.1:9"};
  // The game's data files, where the operator keeps them elsewhere than the program expects.
  if (const char* data = std::getenv("SPELLWAVE_DATA")) env.push_back(std::string("SPELLWAVE_DATA=") + data);
  return env;
}

// A fresh folder only this process can enter, removed with what is in it when it goes.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "spellwave-verify-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for a replay");
    path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The last line of the output, the one --verify prints.
std::string_view LastLine(std::string_view output) {
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
    output.remove_suffix(1);
  const std::size_t start = output.rfind('\n');
  return start == std::string_view::npos ? output : output.substr(start + 1);
}

RunVerdict Refused(std::string reason) { return RunVerdict{false, 0, std::move(reason)}; }

}  // namespace

double VerifyLimits::WallSeconds(double game_seconds) const {
  const double seconds = base_seconds + per_game_second * std::max(0.0, game_seconds);
  return std::min(cap_seconds, seconds);
}

VerifierBuild ProbeVerifier(const std::string& program) {
  if (program.empty() || program.front() != '/')
    throw std::runtime_error("--verify-with needs the game program's absolute path: " + program);
  ScratchFolder folder;
  ChildLimits limits;
  limits.wall_seconds = 30;
  ChildResult r = RunLimited(program, {"--verify"}, folder.path(), ChildEnvironment(folder.path()),
                             limits);
  if (!r.started) throw std::runtime_error(r.error);
  nlohmann::json line = nlohmann::json::parse(LastLine(r.output), nullptr, false);
  if (r.exit_status != 0 || !line.is_object() || !line["format"].is_number_unsigned() ||
      !line["game_version"].is_string() || !line["data_hash"].is_string())
    throw std::runtime_error(program + " --verify did not say what it verifies (is it the game?)");
  return VerifierBuild{program, line["format"].get<uint32_t>(),
                       line["game_version"].get<std::string>(),
                       line["data_hash"].get<std::string>()};
}

RunVerdict JudgeVerifyOutput(std::string_view output, int exit_status, const RunSubmission& run) {
  const nlohmann::json line = nlohmann::json::parse(LastLine(output), nullptr, false);
  if (!line.is_object() || !line["verified"].is_boolean())
    return Refused("the replay of the run did not finish");
  if (!line["verified"].get<bool>() || exit_status != 0) {
    const std::string why = line.value("reason", "");
    return Refused("its replay did not match the recording" + (why.empty() ? "" : ": " + why));
  }
  if (line.value("data_hash", "") != run.data_hash)
    return Refused("the replay used other data files than the recording names");
  if (!line.value("daily", false)) return Refused("it is not the day's run");
  if (line.value("day", "") != run.day)
    return Refused("it is the run of " + line.value("day", std::string("another day")) + ", not of " +
                   run.day);
  const std::string end = line.value("end", "");
  if (end != "death" && end != "waves") return Refused("the run did not come to an end");
  const int wave = line.value("final_wave", -1);
  if (wave != run.wave)
    return Refused("it claims wave " + std::to_string(run.wave) + "; its replay reached wave " +
                   std::to_string(wave));
  // The game time claimed sets the replay's time limit: it must be the run's own.
  const double seconds = line.value("seconds", -1.0);
  if (std::abs(seconds - run.seconds) > 1.0 + 0.01 * seconds)
    return Refused("it claims " + std::to_string(static_cast<long>(run.seconds)) +
                   " s of play; its replay lasted " + std::to_string(static_cast<long>(seconds)) +
                   " s");
  return RunVerdict{true, wave, ""};
}

RunVerifier::RunVerifier(std::vector<VerifierBuild> builds, VerifyLimits limits)
    : builds_(std::move(builds)), limits_(limits) {}

const VerifierBuild* RunVerifier::BuildFor(const RunHead& head) const {
  for (const VerifierBuild& b : builds_)
    if (b.format == head.format && b.game_version == head.game_version &&
        b.data_hash == head.data_hash)
      return &b;
  return nullptr;
}

RunVerdict RunVerifier::Verify(const RunSubmission& run) const {
  std::string why;
  const std::optional<RunHead> head = ReadRunHead(run.recording, &why);
  if (!head) return Refused(why);
  const VerifierBuild* build = BuildFor(*head);
  if (!build) return Refused("the recording is of a game build this board does not verify");
  ScratchFolder folder;
  const std::string file = folder.path() + "/run.swreplay";
  {
    std::ofstream out(file, std::ios::binary);
    out.write(run.recording.data(), static_cast<std::streamsize>(run.recording.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file);
  }
  ChildLimits limits;
  limits.wall_seconds = limits_.WallSeconds(run.seconds);
  limits.memory_bytes = limits_.memory_bytes;
#if defined(__SANITIZE_ADDRESS__)
  // A sanitized build reserves terabytes of shadow memory: no address-space bound fits it.
  limits.memory_bytes = 0;
#endif
  const ChildResult r = RunLimited(
      build->program,
      {"--replay", file, "--headless", "--verify", "--data-dir", folder.path() + "/data"},
      folder.path(), ChildEnvironment(folder.path()), limits);
  // The service's own failure is no verdict on the run: it stays queued for another try.
  if (!r.started) throw std::runtime_error(r.error);
  if (r.timed_out)
    return Refused("its replay took longer than its limit of " +
                   std::to_string(static_cast<long>(limits.wall_seconds)) + " s");
  if (r.output_overflowed) return Refused("its replay said more than a verification does");
  if (r.signal != 0) return Refused("its replay was stopped by signal " + std::to_string(r.signal));
  RunVerdict verdict = JudgeVerifyOutput(r.output, r.exit_status, run);
  // The replay names its file; the player's reason need not.
  for (std::size_t at; (at = verdict.reason.find(file + ": ")) != std::string::npos;)
    verdict.reason.erase(at, file.size() + 2);
  return verdict;
}

}  // namespace sw::board
