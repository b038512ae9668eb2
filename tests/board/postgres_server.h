#pragma once
// A real PostgreSQL server for tests and benchmarks, made by the process that uses it: initdb
// in a temporary folder, the server on a free loopback port with a password made for the run,
// stopped and removed when the process ends (and told to quit should the process die first).
// PostgreSQL refuses to run as root; a root process runs initdb and the server as "nobody"
// (or SPELLWAVE_TEST_PG_USER), owning the folder. The server's programs are found in
// SPELLWAVE_TEST_PG_BINDIR, else in Debian's /usr/lib/postgresql/VERSION/bin.
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pqxx/pqxx>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace sw::test {

class PostgresServer {
 public:
  /// The server of this process, started on first use; none when PostgreSQL's server is not
  /// installed, with the reason. Throws std::runtime_error when it is installed but fails.
  static PostgresServer* Shared(std::string* reason) {
    static std::unique_ptr<PostgresServer> server;
    static std::string why;
    static bool tried = false;
    if (!tried) {
      tried = true;
      std::filesystem::path bin = FindBinaries();
      if (bin.empty())
        why =
            "PostgreSQL's server is not installed (Debian package postgresql, which "
            "scripts/bootstrap installs): the PostgreSQL back end is not tested";
      else
        server.reset(new PostgresServer(bin));
    }
    if (!server && reason) *reason = why;
    return server.get();
  }

  ~PostgresServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGINT);  // fast shutdown
      int status = 0;
      for (int i = 0; i < 500 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// A new, empty database on the server; returns its address.
  std::string NewDatabase() {
    static int counter = 0;
    const std::string name = "board" + std::to_string(++counter);
    pqxx::connection c(Url("postgres"));
    pqxx::nontransaction t(c);
    t.exec("CREATE DATABASE " + name);  // the name is made here, never from outside
    return Url(name);
  }
  int port() const { return port_; }

 private:
  explicit PostgresServer(const std::filesystem::path& bin) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "sw_pg_XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("no temporary folder for PostgreSQL");
    dir_ = tmpl;
    std::random_device random;
    for (int i = 0; i < 24; ++i) password_ += "0123456789abcdef"[random() % 16];
    {
      std::ofstream pw(dir_ / "password");
      pw << password_ << "\n";
    }
    ::chmod((dir_ / "password").c_str(), 0600);
    if (::geteuid() == 0) {
      const char* who = std::getenv("SPELLWAVE_TEST_PG_USER");
      const passwd* user = ::getpwnam(who && *who ? who : "nobody");
      if (!user)
        throw std::runtime_error("running as root, and there is no user to run PostgreSQL");
      uid_ = user->pw_uid;
      gid_ = user->pw_gid;
      for (const fs::path& p : {dir_, dir_ / "password"})
        if (::chown(p.c_str(), uid_, gid_) != 0)
          throw std::runtime_error("cannot give " + p.string() + " to PostgreSQL's user");
    }
    const int initdb = Run({(bin / "initdb").string(), "-D", (dir_ / "data").string(), "-U",
                            "board", "--pwfile=" + (dir_ / "password").string(), "-A",
                            "scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync"},
                           dir_ / "initdb.log", false);
    if (initdb != 0) throw std::runtime_error("initdb failed: " + Tail(dir_ / "initdb.log"));
    for (int attempt = 0; attempt < 3 && pid_ <= 0; ++attempt) {
      port_ = FreePort();
      pid_ = Run(
          {(bin / "postgres").string(), "-D", (dir_ / "data").string(), "-p", std::to_string(port_),
           "-c", "listen_addresses=127.0.0.1", "-c", "unix_socket_directories=", "-c",
           "max_connections=200", "-c", "shared_buffers=32MB"},
          dir_ / "postgres.log", true);
      if (!WaitReady()) {
        int status = 0;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
      }
    }
    if (pid_ <= 0)
      throw std::runtime_error("PostgreSQL did not start: " + Tail(dir_ / "postgres.log"));
  }

  std::string Url(const std::string& db) const {
    return "postgresql://board:" + password_ + "@127.0.0.1:" + std::to_string(port_) + "/" + db;
  }

  bool WaitReady() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < end) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
      }
      try {
        pqxx::connection c(Url("postgres"));
        return true;
      } catch (const std::exception&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    return false;
  }

  // Runs a program as PostgreSQL's user, its output to `log`; waits for it unless `background`
  // (then returns its pid, and the server quits when this process goes).
  int Run(const std::vector<std::string>& args, const std::filesystem::path& log, bool background) {
    // Everything the child needs is made before the fork: it may only make system calls.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        ::dup2(fd, 1);
        ::dup2(fd, 2);
      }
      const int null = ::open("/dev/null", O_RDONLY);
      if (null >= 0) ::dup2(null, 0);
      if (uid_ != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid_) != 0 || ::setuid(uid_) != 0))
        ::_exit(126);
      if (background) {
        ::prctl(PR_SET_PDEATHSIG, SIGQUIT);  // after setuid, which clears it
        if (::getppid() != parent) ::_exit(0);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (background) return pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  static std::string Tail(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
  }

  static int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
      port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }

  static std::filesystem::path FindBinaries() {
    namespace fs = std::filesystem;
    const auto usable = [](const fs::path& d) {
      return fs::exists(d / "initdb") && fs::exists(d / "postgres");
    };
    if (const char* env = std::getenv("SPELLWAVE_TEST_PG_BINDIR"); env && *env)
      return usable(env) ? fs::path(env) : fs::path();
    fs::path best;
    int best_version = -1;
    std::error_code ec;
    for (const auto& d : fs::directory_iterator("/usr/lib/postgresql", ec)) {
      const int version = std::atoi(d.path().filename().c_str());
      if (version > best_version && usable(d.path() / "bin")) {
        best_version = version;
        best = d.path() / "bin";
      }
    }
    return best;
  }

  std::filesystem::path dir_;
  std::string password_;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace sw::test
