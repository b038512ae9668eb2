/*
 * Runs the game as child processes and gathers their reports. Run keeps a map from process id to
 * Running: launch prepares a folder and spawns a child, the main loop polls for ended children,
 * and finish reads the report before deleting the folder. Results reach both the caller's
 * LabOutcome and the jsonl file, and the progress figures are worked out from that same outcome.
 * The temporary root must outlast the children, so it is deleted after the last one is reaped.
 */
#include "lab/lab_runner.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

#include "lab/lab_summary.h"
#include "lab/progress_line.h"
#include "platform/files/files.h"

extern char** environ;

namespace sw::lab {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

struct Running {
  uint64_t seed = 0;
  fs::path dir;
  fs::path report;
};

// Asks about standard error because the progress bar is drawn there. A failed query or a width of
// 0 falls back to 80 columns.
int TerminalWidth() {
  winsize w{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &w) == 0 && w.ws_col > 0) return w.ws_col;
  return 80;
}

// A private folder under the system's temporary folder for the runs' data folders.
bool MakeTempRoot(fs::path& out, std::string& error) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) {
    error = "no temporary folder to run in (" + ec.message() + ")";
    return false;
  }
  // mkdtemp writes the chosen name over the X's in place, so the string must be writable and is
  // only then copied to out.
  std::string pattern = (base / "spellwave-lab-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder in " + base.string();
    return false;
  }
  out = pattern;
  return true;
}

}  // namespace

std::vector<std::string> RunArguments(const LabOptions& o, uint64_t seed,
                                      const std::string& data_dir, const std::string& report) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--seed",   std::to_string(seed),
                                   "--data-dir", data_dir,     "--report", report};
  // Options left unset add no flag, so the game's own defaults apply.
  if (o.start_wave) args.insert(args.end(), {"--start-wave", std::to_string(*o.start_wave)});
  if (o.waves) args.insert(args.end(), {"--waves", std::to_string(*o.waves)});
  if (!o.policy.empty()) args.insert(args.end(), {"--policy", o.policy});
  return args;
}

std::vector<std::string> RunEnvironment(const LabOptions& options, char** environment) {
  std::vector<std::string> out;
  for (char** e = environment; e && *e; ++e) {
    const std::string entry = *e;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (!options.leaderboard && entry.rfind("SPELLWAVE_LEADERBOARD_", 0) == 0) continue;
    out.push_back(entry);
  }
  return out;
}

fs::path GameProgram(const fs::path& lab_program) {
  if (const char* bin = std::getenv("SPELLWAVE_BIN"); bin && *bin) return bin;
  // In a build folder the game lies beside the lab; installed, the lab is in bin/ and the game
  // in games/ beside it.
  const fs::path beside = lab_program.parent_path() / "spellwave";
  const fs::path installed = lab_program.parent_path().parent_path() / "games" / "spellwave";
  // The installed path wins only if nothing executable lies beside the lab. When neither can be
  // run, the path beside it is returned and Run names it in its error.
  if (access(beside.c_str(), X_OK) != 0 && access(installed.c_str(), X_OK) == 0) return installed;
  return beside;
}

LabRunner::LabRunner(LabOptions options, UpgradeLevels levels, fs::path program, fs::path jsonl)
    : options_(std::move(options)),
      levels_(std::move(levels)),
      program_(std::move(program)),
      jsonl_(std::move(jsonl)) {}

// Returns true once the loop has been entered, even if runs fail or stop interrupts them; those
// show in outcome. Pass a fresh outcome, since its counts feed the progress figures.
bool LabRunner::Run(LabOutcome& outcome, const std::function<bool()>& stop, std::string& error) {
  if (access(program_.c_str(), X_OK) != 0) {
    error = "no game program to run at " + program_.string() + " (set SPELLWAVE_BIN)";
    return false;
  }
  fs::path root;
  if (!MakeTempRoot(root, error)) return false;
  std::ofstream lines(jsonl_, std::ios::trunc);
  if (!lines) {
    error = "cannot write " + jsonl_.string();
    files::DeleteFolder(root);
    return false;
  }

  std::vector<std::string> environment = RunEnvironment(options_, environ);
  // The pointers refer into the strings of environment, which must stay unchanged while children
  // are being launched.
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const long total = options_.runs;
  // hardware_concurrency may return 0, and with no jobs the loop would never launch anything.
  const long jobs =
      std::max(1L, options_.jobs > 0 ? options_.jobs
                                     : static_cast<long>(std::thread::hardware_concurrency()));
  const bool terminal = isatty(STDERR_FILENO);
  std::map<pid_t, Running> running;
  std::vector<double> waves;
  long next = 0;
  const Clock::time_point start = Clock::now();
  Clock::time_point drawn{};

  auto state = [&] {
    ProgressState s;
    s.done = static_cast<long>(outcome.reports.size() + outcome.failures.size());
    s.total = total;
    s.elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    s.median_wave = Median(waves);
    s.failed = static_cast<long>(outcome.failures.size());
    return s;
  };
  auto draw = [&] {
    // The carriage return redraws over the old bar and the escape sequence clears what a longer
    // one left. The width passed leaves the last column free.
    std::cerr << "\r" << ProgressBar(state(), TerminalWidth() - 1) << "\x1b[K" << std::flush;
    drawn = Clock::now();
  };
  auto fail = [&](const Running& r, const std::string& reason) {
    outcome.failures.push_back({{"seed", r.seed}, {"reason", reason}});
  };

  auto launch = [&](long k) {
    Running r;
    // With seed 5, run 3 plays seed 8 in folder run-3.
    r.seed = options_.seed + static_cast<uint64_t>(k);
    r.dir = root / ("run-" + std::to_string(k));
    r.report = r.dir / "report.json";
    std::string why;
    if (!files::CreateFolder(r.dir, &why) || !SeedStore(r.dir, levels_, why)) {
      fail(r, why);
      return;
    }
    const std::vector<std::string> args =
        RunArguments(options_, r.seed, r.dir.string(), r.report.string());
    std::vector<char*> argv;
    std::string name = program_.string();
    argv.push_back(name.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (r.dir / "output.log").string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added: standard output is opened on the log first, so standard
    // error then follows it there.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // A group of its own: a Ctrl+C at the terminal reaches the lab alone, which then decides
    // what becomes of the runs under way.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, name.c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
      fail(r, std::string("cannot start the game: ") + strerror(rc));
      files::DeleteFolder(r.dir);
      return;
    }
    running[pid] = std::move(r);
  };

  // `stopped`: the run was under way at an interrupt; it counts only if it had already ended.
  auto finish = [&](const Running& r, int status, bool stopped) {
    std::string text, why;
    json report;
    // With exceptions off, bad JSON gives a discarded value; an unread file leaves report null.
    // The is_object test below turns both down.
    if (files::ReadFile(r.report, text, &why)) report = json::parse(text, nullptr, false);
    files::DeleteFolder(r.dir);
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // is_object must come before value, which throws on anything but an object.
    if (stopped && (!exited || !report.is_object() || report.value("end", "") == "interrupted"))
      return;
    if (!exited) {
      fail(r, WIFSIGNALED(status)
                  ? "the game was killed by signal " + std::to_string(WTERMSIG(status))
                  : "the game exited with status " + std::to_string(WEXITSTATUS(status)));
    } else if (report.is_discarded() || !report.is_object()) {
      fail(r, "the game wrote no readable report");
    } else {
      lines << report.dump() << '\n' << std::flush;
      waves.push_back(report.value("final_wave", 0));
      outcome.reports.push_back(std::move(report));
      // report has been moved from, so the wave is read back from the stored one, and state()
      // already counts this run.
      if (!terminal)
        std::cerr << ProgressLine(state(), outcome.reports.back().value("final_wave", 0)) << "\n";
    }
  };

  if (terminal) draw();
  while (next < total || !running.empty()) {
    if (stop && stop()) {
      outcome.interrupted = true;
      break;
    }
    while (static_cast<long>(running.size()) < jobs && next < total) launch(next++);
    int status = 0;
    const pid_t pid = waitpid(-1, &status, WNOHANG);
    if (pid > 0) {
      const auto it = running.find(pid);
      if (it != running.end()) {
        finish(it->second, status, false);
        running.erase(it);
        if (terminal) draw();
      }
      // Looks for another ended child at once, so several finishing together don't each wait out
      // the sleep.
      continue;
    }
    // With at least one job allowed, running is empty here only when next has reached total, so
    // the loop ends without sleeping.
    if (pid < 0 && running.empty()) continue;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (terminal && Clock::now() - drawn > std::chrono::milliseconds(500)) draw();
  }

  // An interrupt: the runs under way are stopped and left out; the finished ones stay.
  for (const auto& [pid, r] : running) kill(pid, SIGTERM);
  // After a normal end the map is empty and this does nothing. Signalling every child before
  // waiting lets them shut down at the same time.
  for (const auto& [pid, r] : running) {
    int status = 0;
    waitpid(pid, &status, 0);
    finish(r, status, true);
  }
  running.clear();
  if (terminal) {
    draw();
    std::cerr << "\n";
  }
  files::DeleteFolder(root);
  return true;
}

}  // namespace sw::lab
