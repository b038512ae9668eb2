#pragma once
// Shared by the leaderboard tests: a real leaderboard service on loopback (the script beside
// these tests: HTTPS with a certificate it makes with openssl, and switches for misbehaving),
// an engine whose web service is polled every frame, a fresh data folder, the log's lines, and
// the leaderboard's class-wide state reset around each test.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "leaderboard/lb_change_username.h"
#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_get_all_scores.h"
#include "leaderboard/leaderboard_objects.h"
#include "leaderboard/leaderboard_settings.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/http/http.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"

extern char** environ;

namespace sw::test {

namespace fs = std::filesystem;
using nlohmann::json;

/// The test service, started in a folder of its own; it ends with this object.
class TestService {
 public:
  struct Options {
    int port = 0;                                    // 0: any free port
    std::string san = "IP:127.0.0.1,DNS:localhost";  // what its certificate is for
    bool plain = false;                              // http instead of https
  };

  /// Runs in `folder`; the certificates are made in (and shared through) `certs`.
  TestService(fs::path folder, fs::path certs, Options options)
      : folder_(std::move(folder)), certs_(std::move(certs)), plain_(options.plain) {
    fs::create_directories(folder_);
    std::vector<std::string> args = {"python3", LEADERBOARD_SERVICE_SCRIPT,
                                     "--dir",   folder_.string(),
                                     "--certs", certs_.string(),
                                     "--port",  std::to_string(options.port),
                                     "--san",   options.san};
    if (options.plain) args.push_back("--plain");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    if (posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[0]);
    stdin_ = fds[1];
    // It writes its port once it listens (the first start also makes the certificates).
    for (int i = 0; i < 400 && pid_ > 0 && port_ == 0; ++i) {
      std::ifstream in(folder_ / "port");
      if (!(in >> port_)) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  ~TestService() { Stop(); }
  TestService(const TestService&) = delete;
  TestService& operator=(const TestService&) = delete;

  bool ok() const { return port_ > 0; }
  int port() const { return port_; }
  std::string url() const {
    return std::string(plain_ ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
  }
  fs::path caFile() const { return certs_ / "ca.pem"; }

  /// Replaces the boards and the scripted replies (see the script for the switches).
  void Control(json control) {
    control["seq"] = ++seq_;
    {
      std::ofstream out(folder_ / "control.json.tmp");
      out << control.dump();
    }
    fs::rename(folder_ / "control.json.tmp", folder_ / "control.json");
  }
  /// Every event of one kind so far ("request", "reply", "tls_failure"), in order.
  std::vector<json> Events(const std::string& kind) const {
    std::vector<json> out;
    std::ifstream in(folder_ / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
      json j = json::parse(line, nullptr, false);
      if (!j.is_discarded() && j.value("event", "") == kind) out.push_back(std::move(j));
    }
    return out;
  }
  /// The requests that reached the service, for one path when given.
  std::vector<json> Requests(const std::string& path = "") const {
    std::vector<json> out;
    for (json& j : Events("request"))
      if (path.empty() || j.value("path", "") == path) out.push_back(std::move(j));
    return out;
  }

  void Stop() {
    if (stdin_ >= 0) close(stdin_);
    stdin_ = -1;
    if (pid_ <= 0) return;
    int status = 0;
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  /// A loopback port that nothing listens on (for a service that is down).
  static int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    close(s);
    return port;
  }

 private:
  fs::path folder_;
  fs::path certs_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
  int seq_ = 0;
  bool plain_ = false;
};

inline void ResetLeaderboardState() {
  LB_Controller::instance = nullptr;
  LB_Controller::OnUpdatedScores.Clear();
  LB_Controller::OnUsernameChangedFinished.Clear();
  LB_GetAllScores::OnFinishedDelegate.Clear();
  LB_ChangeUsername::OnFinishedDelegate.Clear();
  LeaderboardSettings::SetCurrent({});
}

class LeaderboardTest : public ::testing::Test {
 public:
  static constexpr const char* kKey = "test-key";
  static constexpr int kBoard = 7;

 protected:
  void SetUp() override {
    static int counter = 0;
    dir = fs::temp_directory_path() /
          ("sw_leaderboard_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    files::SetDataFolder(dir / "data");
    Time::Reset();
    Devices::Reset();
    ResetLeaderboardState();
    sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      logs.push_back({level, std::string(line)});
    });
    Http::Install(*engine);
  }
  void TearDown() override {
    engine.reset();  // cancels exchanges still in flight
    services.clear();
    Log::RemoveSink(sink);
    ResetLeaderboardState();
    files::SetDataFolder({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  /// Starts a service in a folder of its own (the CA is shared by all of a test's services).
  TestService& StartService(TestService::Options options = {}) {
    fs::path folder = dir / ("service" + std::to_string(services.size()));
    auto& s = *services.emplace_back(std::make_unique<TestService>(folder, dir / "certs", options));
    EXPECT_TRUE(s.ok()) << "the test service did not start";
    return s;
  }
  /// Settings that reach a service: its address, the test key, board 7 and the test CA.
  LeaderboardSettings SettingsFor(const TestService& s) const {
    LeaderboardSettings settings;
    settings.url = s.url();
    settings.api_key = kKey;
    settings.board_id = kBoard;
    settings.ca_file = s.caFile().string();
    return settings;
  }
  /// Makes `settings` the run's and loads a scene with a controller keyed from them.
  LB_Controller* LoadController(const LeaderboardSettings& settings,
                                std::function<void(Scene&)> more = {}) {
    LeaderboardSettings::SetCurrent(settings);
    engine->RegisterScene("Board", [more](Scene& s) {
      BuildLeaderboardController(s);
      if (more) more(s);
    });
    engine->LoadScene("Board");
    return LB_Controller::instance.get();
  }

  /// One frame of 1/60 s. While an exchange is in flight the frame also takes 1/60 s of real
  /// time, as in play, so time-outs and answers land at the game time they would in a window.
  void Frame() {
    auto start = std::chrono::steady_clock::now();
    engine->Frame(1.0f / 60.0f);
    if (Http::InFlight() > 0)
      std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
  }
  /// Frames until `done` holds (true) or `real_seconds` pass (false).
  bool RunUntil(const std::function<bool()>& done, double real_seconds = 10) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(real_seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
    }
    return true;
  }
  /// Frames for `seconds` of game time, calling `each` after every frame.
  void RunFor(float seconds, const std::function<void()>& each = {}) {
    const double end = Time::time() + seconds - 1e-6;
    while (Time::time() < end) {
      Frame();
      if (each) each();
    }
  }
  bool Logged(const std::string& text, LogLevel level) const {
    for (auto& [l, line] : logs)
      if (l == level && line.find(text) != std::string::npos) return true;
    return false;
  }
  std::string AllLogs() const {
    std::string all;
    for (auto& [l, line] : logs) all += line + "\n";
    return all;
  }

  fs::path dir;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<std::unique_ptr<TestService>> services;
  std::vector<std::pair<LogLevel, std::string>> logs;
  int sink = 0;
};

/// Records every OnUpdatedScores and OnUsernameChangedFinished of the controller.
struct Listener {
  std::vector<LB_Entries> updates;
  std::vector<std::pair<LB_ChangeUsernameResult, LB_Entries>> renames;
  void Listen() {
    LB_Controller::OnUpdatedScores.AddCallback(
        [this](const LB_Entries& e) { updates.push_back(e); });
    LB_Controller::OnUsernameChangedFinished.AddCallback(
        [this](LB_ChangeUsernameResult r, const LB_Entries& e) {
          renames.push_back({r, e});
        });
  }
};

inline std::vector<LB_Entry> Entries(std::initializer_list<LB_Entry> list) {
  return list;
}

}  // namespace sw::test
