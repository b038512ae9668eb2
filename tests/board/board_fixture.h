#pragma once
// Shared by the service's tests: each back end (SQLite in a temporary file, PostgreSQL on a
// server the test starts), the spellwave-board program run as a command or as a service on a
// loopback port, and a plain HTTP client for the service.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/api_key.h"
#include "board/board_service.h"
#include "board/board_store.h"
#include "board/postgres_server.h"

extern char** environ;

namespace sw::test {

namespace fs = std::filesystem;

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

inline std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// A fresh folder for one test, removed after it.
class TempFolder {
 public:
  TempFolder() {
    std::string tmpl = (fs::temp_directory_path() / "sw_board_XXXXXX").string();
    if (::mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~TempFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

/// What a finished run of the program gave.
struct ToolRun {
  int code = -1;
  std::string out;
  std::string err;
};

/// The spellwave-board program, running: its standard output and error go to files.
class BoardProcess {
 public:
  BoardProcess(const std::vector<std::string>& args, const fs::path& folder,
               const std::string& tag = "board") {
    out_ = folder / (tag + ".out");
    err_ = folder / (tag + ".err");
    std::vector<std::string> all = {SPELLWAVE_BOARD_TOOL};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err_.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~BoardProcess() { Stop(SIGKILL); }
  BoardProcess(const BoardProcess&) = delete;
  BoardProcess& operator=(const BoardProcess&) = delete;

  /// The port it listens on, once it says so (0 when it ended or said nothing in time).
  int WaitForPort(double seconds = 20) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      const std::string out = ReadText(out_);
      const std::size_t at = out.find("listening on ");
      const std::size_t eol = out.find('\n', at);
      if (at != std::string::npos && eol != std::string::npos) {
        const std::string line = out.substr(at, eol - at);
        return std::stoi(line.substr(line.rfind(':') + 1));
      }
      if (Exited()) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
  }
  /// Sends a signal and waits for the end; returns the exit status (or 128 + signal).
  int Stop(int sig = SIGTERM) {
    if (pid_ <= 0) return status_;
    ::kill(pid_, sig);
    return Wait();
  }
  int Wait() {
    if (pid_ <= 0) return status_;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return status_;
  }
  bool Exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
  }
  std::string Out() const { return ReadText(out_); }
  std::string Log() const { return ReadText(err_); }
  pid_t pid() const { return pid_; }

 private:
  fs::path out_, err_;
  pid_t pid_ = -1;
  int status_ = -1;
};

/// Runs one command of the program to its end.
inline ToolRun RunTool(const std::vector<std::string>& args, const fs::path& folder) {
  std::error_code ec;
  fs::remove(folder / "tool.err", ec);  // each run's own messages only
  BoardProcess p(args, folder, "tool");
  ToolRun r;
  r.code = p.Wait();
  r.out = p.Out();
  r.err = p.Log();
  return r;
}

/// A test for each back end: `db` is a fresh database, migrated by `Open`.
class BackendTest : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    ASSERT_FALSE(folder.path().empty());
    if (GetParam() == Backend::Sqlite) {
      db = "sqlite:" + (folder.path() / "board.sqlite").string();
    } else {
      std::string why;
      PostgresServer* pg = PostgresServer::Shared(&why);
      if (!pg) GTEST_SKIP() << why;
      db = pg->NewDatabase();
    }
  }
  std::unique_ptr<board::BoardStore> Open() {
    auto store = board::OpenBoardStore(db);
    store->Migrate();
    return store;
  }
  /// A new key for `board`, stored in `store`.
  static std::string AddKey(board::BoardStore& store, int board_id) {
    const std::string key = board::NewApiKey();
    store.AddKey(board_id, board::HashApiKey(key));
    return key;
  }

  TempFolder folder;
  std::string db;
};

}  // namespace sw::test
