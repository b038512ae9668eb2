/*
 * Carries out one command of the board program and gives back its exit status. The words are split
 * into flags and plain words, checked against what the command takes, and turned into options
 * before a database is opened, so a mistyped command line leaves the store alone. Failures travel
 * up as exceptions: a UsageError ends as status 2, another std::exception as status 1, each told
 * in one line on the error stream. The two long-running commands block their stop signals first
 * and leave them to a waiting thread, which asks the work to end. After the command has run, the
 * output is flushed and checked, since a printed result that got lost turns success into failure.
 */
#include "board/board_command_line.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "board/api_key.h"
#include "board/board_fields.h"
#include "board/board_transfer.h"
#include "board/limited_child.h"
#include "board/verify_worker.h"
#include "platform/files/output_stream.h"
#include "platform/files/files.h"

namespace sw::board {
namespace {

constexpr const char* kUsage =
    "usage: spellwave-board serve [--db URL] [--listen ADDR:PORT] [--tls-cert F --tls-key F] "
    "[--top N] [--threads N] [--request-timeout S] [--idle-timeout S] [--rate-per-key R[/B]] "
    "[--rate-per-address R[/B]] [--trust-forwarded-for] [--verify-with PROGRAM]... "
    "[--verify-jobs N] [--verify-time-cap S] [--verify-memory MB] [--cors-origins O,...] | "
    "verify-worker --verify-with PROGRAM... [--verify-time-cap S] [--verify-memory MB] | "
    "migrate | key add --board N | "
    "key list [--board N] | key remove ID | export --board N [--out FILE] | "
    "import [--board N] FILE|- | --version | --help   (each with [--db URL])";

// Tells a mistake in the command line from a failure of the work itself. RunCommand has to catch
// it ahead of std::exception, its base, or status 2 would become 1.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The words of a command line: flags with their values, and the rest in order.
struct Words {
  // Keyed by the flag with its dashes. A flag without a value maps to an empty string, so test for
  // presence, not for content. Of a repeated --verify-with this holds just the last program;
  // verify_with has them all.
  std::map<std::string, std::string> flags;
  // For the key command the first of these is the subcommand; for import the one word is the file.
  std::vector<std::string> rest;
  /// --verify-with, which may be given once for each build verified.
  std::vector<std::string> verify_with;
};

// The flags of all commands together; which command takes which is settled by AllowOnly. A new
// flag has to be entered here and in the list of each command that takes it, or it is refused by
// one of the two.
const std::map<std::string, bool>& KnownFlags() {
  // flag -> takes a value
  static const std::map<std::string, bool> known = {{"--db", true},
                                                    {"--listen", true},
                                                    {"--tls-cert", true},
                                                    {"--tls-key", true},
                                                    {"--top", true},
                                                    {"--threads", true},
                                                    {"--request-timeout", true},
                                                    {"--idle-timeout", true},
                                                    {"--rate-per-key", true},
                                                    {"--rate-per-address", true},
                                                    {"--trust-forwarded-for", false},
                                                    {"--verify-with", true},
                                                    {"--verify-jobs", true},
                                                    {"--verify-time-cap", true},
                                                    {"--verify-memory", true},
                                                    {"--cors-origins", true},
                                                    {"--board", true},
                                                    {"--out", true}};
  return known;
}

// Knows nothing of commands: it gets the words after the command's name and sorts them. From "add
// --board 3" come rest = {add} and flags = {--board: 3}.
Words Split(const std::vector<std::string>& args) {
  Words w;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" (standard input for import) and a bare "--" are too short to be flags and count
    // as plain words, as does a word with a single dash.
    if (a.size() > 2 && a.rfind("--", 0) == 0) {
      // The word is looked up whole, so a value joined with an equals sign, as in --board=3, is an
      // unknown option.
      auto it = KnownFlags().find(a);
      if (it == KnownFlags().end()) throw UsageError("unknown option " + a);
      if (w.flags.count(a) && a != "--verify-with") throw UsageError(a + " is given twice");
      if (it->second) {
        // The next word is taken as the value whatever it looks like: after --db, even "--top" is
        // a value. Empty values are refused here, and later code that looks at a value's first
        // character relies on that.
        if (i + 1 >= args.size() || args[i + 1].empty()) throw UsageError(a + " needs a value");
        w.flags[a] = args[++i];
        if (a == "--verify-with") w.verify_with.push_back(args[i]);
      } else {
        w.flags[a] = "";
      }
    } else {
      w.rest.push_back(a);
    }
  }
  return w;
}

// Run before the command does any work, so that a flag meant for another command is an error and
// not silently ignored. The map is sorted, so of several wrong flags the first by name is the one
// reported.
void AllowOnly(const Words& w, std::initializer_list<const char*> allowed, const std::string& cmd) {
  for (const auto& [flag, value] : w.flags) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || flag == a;
    if (!ok) throw UsageError(flag + " does not go with " + cmd);
  }
}

// Both bounds are included. The type is named by the caller, and a number too large for it is
// refused like one outside the bounds.
template <class T>
T Whole(const std::string& text, const std::string& what, T min, T max) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character it cannot use, so the end has to be checked as well:
  // "12x" reads as 12 but leaves the x and is refused. Leading blanks and a plus sign are refused
  // too.
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
    throw UsageError(what + " takes a whole number from " + std::to_string(min) + " to " +
                     std::to_string(max) + ", not '" + text + "'");
  return v;
}

// Fractions are accepted, so 0.5 is half a second.
double Seconds(const std::string& text, const std::string& what) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Written as !(v > 0) because from_chars also reads "nan", for which v <= 0 would be false and
  // let it through. "inf" is caught by the upper bound.
  if (ec != std::errc() || end != text.data() + text.size() || !(v > 0) || v > 3600)
    throw UsageError(what + " takes seconds (more than 0, at most 3600), not '" + text + "'");
  return v;
}

// An absent flag that is not required gives 0. A caller that must tell "no board named" from a
// board looks for the flag itself, as key list does.
int BoardFlag(const Words& w, bool required) {
  auto it = w.flags.find("--board");
  if (it == w.flags.end()) {
    if (required) throw UsageError("--board N is needed");
    return 0;
  }
  Checked<int> board = CheckBoardId(it->second);
  if (!board) throw UsageError("--board: " + board.reason);
  return *board.value;
}

// The flag wins over the environment variable, and that over the built-in default. A variable that
// is set but empty counts as not set.
std::string Database(const Words& w) {
  if (auto it = w.flags.find("--db"); it != w.flags.end()) return it->second;
  const char* env = std::getenv(kDatabaseVariable);
  return env && *env ? env : kDefaultDatabase;
}

// The way in for every command but migrate, which has to open a store whose schema is still old in
// order to bring it up to date.
std::unique_ptr<BoardStore> OpenCurrent(const std::string& db) {
  auto store = OpenBoardStore(db);
  store->RequireCurrentSchema();
  return store;
}

int Migrate(const Words& w, std::ostream& out) {
  if (!w.rest.empty()) throw UsageError("migrate takes no words, only --db");
  AllowOnly(w, {"--db"}, "migrate");
  auto store = OpenBoardStore(Database(w));
  const std::vector<int> applied = store->Migrate();
  // The last element is printed as the version reached, so this relies on the store listing the
  // applied migrations in ascending order.
  if (applied.empty())
    out << "schema already at version " << kSchemaVersion << "\n";
  else
    out << "schema now at version " << applied.back() << " (applied " << applied.size()
        << (applied.size() == 1 ? " migration" : " migrations") << ")\n";
  return 0;
}

int Key(const Words& w, std::ostream& out) {
  if (w.rest.empty()) throw UsageError("key takes add, list or remove");
  const std::string& what = w.rest[0];
  if (what == "add") {
    if (w.rest.size() != 1) throw UsageError("key add takes only --board N");
    AllowOnly(w, {"--db", "--board"}, "key add");
    const int board = BoardFlag(w, true);
    auto store = OpenCurrent(Database(w));
    const std::string key = NewApiKey();
    // The hash is stored before the key is printed because the id in the message comes from the
    // store. That is why a failed print has to take the record out again.
    const KeyRecord record = store->AddKey(board, HashApiKey(key));
    out << "key " << record.id << " for board " << board
        << "; only its hash is kept, so this is the one time it is shown:\n"
        << key << "\n";
    // A key nobody saw could never be used, only stolen from a failing device's buffer.
    if (std::string why; !files::FlushedWhole(out, "standard output", &why)) {
      store->RemoveKey(record.id);
      throw std::runtime_error(why + "; key " + std::to_string(record.id) +
                               " is removed again, since it could not be shown");
    }
    return 0;
  }
  if (what == "list") {
    if (w.rest.size() != 1) throw UsageError("key list takes only --board N");
    AllowOnly(w, {"--db", "--board"}, "key list");
    // Kept apart from the board number, so that listing all keys does not hang on 0 being no
    // board's id.
    const bool one = w.flags.count("--board") > 0;
    const int board = BoardFlag(w, false);
    auto store = OpenCurrent(Database(w));
    out << "id\tboard\tcreated\thash\n";
    for (const KeyRecord& k : store->Keys())
      if (!one || k.board_id == board)
        out << k.id << '\t' << k.board_id << '\t' << k.created_at << '\t'
            << k.key_hash.substr(0, 12) << "...\n";
    return 0;
  }
  if (what == "remove") {
    if (w.rest.size() != 2) throw UsageError("key remove takes the key's id");
    AllowOnly(w, {"--db"}, "key remove");
    // Zero, a negative number or text that is no number is a usage error with status 2; a proper
    // id that no key has ends with status 1 below.
    const long long id = Whole<long long>(w.rest[1], "key remove", 1, INT64_MAX);
    auto store = OpenCurrent(Database(w));
    if (!store->RemoveKey(id)) {
      out << "there is no key " << id << "\n";
      return 1;
    }
    out << "removed key " << id << "\n";
    return 0;
  }
  throw UsageError("key takes add, list or remove, not '" + what + "'");
}

int Export(const Words& w, std::ostream& out) {
  if (!w.rest.empty()) throw UsageError("export takes only --board N and --out FILE");
  AllowOnly(w, {"--db", "--board", "--out"}, "export");
  const int board = BoardFlag(w, true);
  auto store = OpenCurrent(Database(w));
  // The whole text is made in memory before the output is touched, so a failure while reading the
  // store leaves an existing --out file as it was.
  const std::string text = ExportText(ExportBoard(*store, board));
  auto file = w.flags.find("--out");
  // Text sent to the output stream is not checked here; RunBoardCommand flushes it and reports a
  // loss.
  if (file == w.flags.end() || file->second == "-") {
    out << text;
    return 0;
  }
  // A file is replaced whole or not at all; a device or a pipe is written as it is.
  std::string why;
  if (!sw::files::WriteFileAtomic(file->second, text, &why)) throw std::runtime_error(why);
  return 0;
}

int Import(const Words& w, std::ostream& out) {
  if (w.rest.size() != 1) throw UsageError("import takes one file (or - for standard input)");
  AllowOnly(w, {"--db", "--board"}, "import");
  std::string text;
  if (w.rest[0] == "-") {
    // The empty braces make the default iterator, which stands for the end of the stream.
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::ifstream f(w.rest[0], std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + w.rest[0]);
    text.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::string why;
  // Parsed before the database is opened, so a file that cannot be understood changes nothing
  // there.
  auto board = ParseExport(text, &why);
  if (!board) throw std::runtime_error(w.rest[0] + ": " + why);
  // The flag overrides the board named in the file: an export of board 3 read with --board 7 goes
  // into board 7. Without the flag the file's own number is used.
  if (w.flags.count("--board")) board->board_id = BoardFlag(w, true);
  auto store = OpenCurrent(Database(w));
  store->Import(board->board_id, board->entries, board->keys);
  out << "imported " << board->entries.size() << " entries and " << board->keys.size()
      << " key hashes into board " << board->board_id << "\n";
  return 0;
}

// The builds --verify-with names, each asked what it verifies; none without --verify-with.
std::unique_ptr<RunVerifier> Verifiers(const ServeOptions& options, BoardLog& log) {
  if (options.verify_with.empty()) return nullptr;
  std::vector<VerifierBuild> builds;
  for (const std::string& program : options.verify_with) {
    builds.push_back(ProbeVerifier(program));
    log.Write("verifying runs of Spellwave " + builds.back().game_version + " (data " +
              builds.back().data_hash.substr(0, 12) + ", format " +
              std::to_string(builds.back().format) + ") with " + program);
  }
  if (!CanCutNetwork())
    log.Write("replays cannot be given a network of their own here; they run with proxies that "
              "lead nowhere instead");
  return std::make_unique<RunVerifier>(std::move(builds), options.verify_limits);
}

// Serves until SIGINT or SIGTERM; a thread of its own waits for them, so the handler is not
// a signal handler and may stop the server.
int Serve(const ServeOptions& options, std::ostream& out) {
  // New threads inherit the signal mask, so the blocking comes before this function starts any. A
  // thread that had SIGINT or SIGTERM unblocked could receive it in the waiter's place, and the
  // default action would end the process without an orderly stop.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Not a stop request from outside but this process's own wake-up for the waiter. Blocked, it
  // merely stays pending if the waiter has already gone; unblocked, its default action would end
  // the process.
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);

  auto store = OpenCurrent(options.db);
  BoardLog log;
  std::unique_ptr<RunVerifier> verifier = Verifiers(options, log);
  // A copy, because the verifier and the wake-up call are added below while options stays as
  // given.
  ServiceSettings settings = options.service;
  std::vector<std::unique_ptr<VerifyWorker>> workers;
  std::vector<std::thread> verifying;
  if (verifier) {
    // A run this process was checking when it stopped goes back in the queue (on SQLite,
    // where no other process verifies).
    if (const int back = store->RequeueUnfinishedRuns(); back > 0)
      log.Write(std::to_string(back) + " unfinished verification(s) queued again");
    // A plain pointer: the verifier still belongs to the local above, which is declared before the
    // service and so is destroyed after it.
    settings.verifier = verifier.get();
    for (int i = 0; i < options.verify_jobs; ++i)
      workers.push_back(std::make_unique<VerifyWorker>(*store, *verifier, log));
    // Wakes every worker. The lambda refers to the vector itself, so workers has to outlive the
    // service that holds the call, and does, being declared earlier.
    settings.run_queued = [&workers] {
      for (auto& w : workers) w->Wake();
    };
  }
  BoardService service(*store, settings);
  BoardHttpServer server(service, log, options.server);
  // Binding is separate from serving so that the address can be announced first. With --listen's
  // port 0 the real port is known only from this result.
  const int port = server.Bind();
  // A colon in the host means an IPv6 address, which needs brackets in front of a port: ::1 with
  // port 8080 becomes [::1]:8080. ParseServeOptions took the brackets off.
  const std::string host = options.server.host.find(':') != std::string::npos
                               ? "[" + options.server.host + "]"
                               : options.server.host;
  const std::string address =
      std::string(server.tls() ? "https://" : "http://") + host + ":" + std::to_string(port);
  // A database URL can carry a password, so the log gets the redacted form.
  log.Write("listening on " + address + " with " + RedactDatabaseUrl(options.db));
  out << "spellwave-board: listening on " << address << std::endl;
  // Whoever started it learns the address (and a chosen port) only from that line.
  if (std::string why; !files::FlushedWhole(out, "standard output", &why))
    throw std::runtime_error(why + "; not serving on " + address);

  // Started after the throw above, because unwinding past a thread that has not been joined ends
  // the process. It takes one signal and returns; later ones stay blocked, so a second Ctrl-C does
  // not cut short the workers' finish.
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    if (sig != SIGUSR1)
      log.Write(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    server.Stop();
  });
  // The loop's w is a reference to an element, so what each thread captures stays valid after the
  // loop moves on, provided the vector is not changed from here on.
  for (auto& w : workers) verifying.emplace_back([&w] { w->Run(); });
  const bool served = server.Serve();
  // After a signal this is the second call, since the waiter has made one already, and the two may
  // overlap. Stop has to bear both.
  server.Stop();
  ::kill(::getpid(), SIGUSR1);  // lets the waiter go if the server stopped on its own
  waiter.join();
  // All workers are told to stop before the first is joined, so they wind down side by side and
  // not one after another.
  for (auto& w : workers) w->Stop();
  for (auto& t : verifying) t.join();
  return served ? 0 : 1;
}

// Verifies queued runs until SIGINT or SIGTERM; the replay under way is finished first.
int VerifyWorkerCommand(const ServeOptions& options, std::ostream& out) {
  // Blocked before the waiter exists, for the same reason as in Serve: sigwait needs the signals
  // blocked in every thread.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  auto store = OpenCurrent(options.db);
  BoardLog log;
  // Not null here: RunCommand refuses verify-worker without --verify-with before it calls this.
  std::unique_ptr<RunVerifier> verifier = Verifiers(options, log);
  VerifyWorker worker(*store, *verifier, log);
  out << "spellwave-board: verifying runs from " << RedactDatabaseUrl(options.db) << std::endl;
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    if (sig != SIGUSR1)
      log.Write(std::string("stopping on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM"));
    worker.Stop();
  });
  // Works on this thread until the waiter calls Stop. Should it return for another reason, the
  // signal sent next frees the waiter, which would otherwise keep the join waiting for good.
  worker.Run(1);
  ::kill(::getpid(), SIGUSR1);
  waiter.join();
  return 0;
}

}  // namespace

namespace {

// Shared by serve and verify-worker, so both apply the same rules. It fills verify_with first,
// because the checks after it, here and for --verify-jobs, ask whether a program was named.
void ReadVerifyOptions(const Words& w, ServeOptions& o) {
  o.verify_with = w.verify_with;
  // Taking the first character is allowed because Split has refused empty values.
  for (const std::string& program : o.verify_with)
    if (program.front() != '/')
      throw UsageError("--verify-with takes the game program's absolute path, not '" + program +
                       "'");
  for (const char* flag : {"--verify-time-cap", "--verify-memory"})
    if (w.flags.count(flag) && o.verify_with.empty())
      throw UsageError(std::string(flag) + " goes with --verify-with");
  if (auto it = w.flags.find("--verify-time-cap"); it != w.flags.end())
    o.verify_limits.cap_seconds = Seconds(it->second, "--verify-time-cap");
  // Megabytes become bytes by the shift: 512 gives 536,870,912. The largest value, 1,048,576 MB,
  // is 2 to the 40th bytes, which is why the number is read as a long long; an int would overflow.
  if (auto it = w.flags.find("--verify-memory"); it != w.flags.end())
    o.verify_limits.memory_bytes = Whole<long long>(it->second, "--verify-memory", 0, 1 << 20) << 20;
}

// The web pages allowed to read the answers: origins as a browser sends them
// (scheme://host[:port]), separated by commas.
std::vector<std::string> CorsOrigins(const std::string& list) {
  std::vector<std::string> out;
  std::size_t start = 0;
  // With <= a trailing comma yields one more piece, an empty one, which is refused below and not
  // dropped. For the three characters "A,B" the pieces start at 0 and 2; then start becomes 4 and
  // the loop ends.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string origin = list.substr(start, comma - start);
    const std::size_t scheme = origin.find("://");
    const bool web = origin.rfind("https://", 0) == 0 || origin.rfind("http://", 0) == 0;
    // The order matters: web is true only if "://" was found, so scheme + 3 is not computed from
    // npos. Something must follow the scheme, and a slash after the host is refused even at the
    // end, since a browser's Origin header carries none.
    if (!web || scheme + 3 >= origin.size() ||
        origin.find_first_of("/?#* ", scheme + 3) != std::string::npos)
      throw UsageError("--cors-origins takes origins such as https://play.example.org, "
                       "separated by commas, not '" + origin + "'");
    out.push_back(origin);
    start = comma + 1;
  }
  return out;
}

}  // namespace

// Flags that are not given leave the defaults of ServeOptions in place. Each complaint is thrown
// as a UsageError, before a socket or database is opened.
ServeOptions ParseServeOptions(const std::vector<std::string>& args) {
  Words w = Split(args);
  if (!w.rest.empty()) throw UsageError("serve takes no word '" + w.rest[0] + "'");
  AllowOnly(
      w,
      {"--db", "--listen", "--tls-cert", "--tls-key", "--top", "--threads", "--request-timeout",
       "--idle-timeout", "--rate-per-key", "--rate-per-address", "--trust-forwarded-for",
       "--verify-with", "--verify-jobs", "--verify-time-cap", "--verify-memory",
       "--cors-origins"},
      "serve");
  ServeOptions o;
  o.db = Database(w);
  ReadVerifyOptions(w, o);
  if (auto it = w.flags.find("--verify-jobs"); it != w.flags.end()) {
    if (o.verify_with.empty()) throw UsageError("--verify-jobs goes with --verify-with");
    o.verify_jobs = Whole<int>(it->second, "--verify-jobs", 1, 256);
  }
  if (auto it = w.flags.find("--listen"); it != w.flags.end()) {
    const std::string& listen = it->second;
    // The last colon parts host and port, because an IPv6 host has colons of its own: [::1]:8080
    // splits into [::1] and 8080, and the brackets are then removed.
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos || colon == 0)
      throw UsageError("--listen takes ADDR:PORT, not '" + listen + "'");
    std::string host = listen.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
      host = host.substr(1, host.size() - 2);
    o.server.host = host;
    // Port 0 is allowed and leaves the choice to the system. Nothing after the colon is refused,
    // as there is no number to read.
    o.server.port = Whole<int>(listen.substr(colon + 1), "--listen's port", 0, 65535);
  }
  const bool cert = w.flags.count("--tls-cert"), key = w.flags.count("--tls-key");
  if (cert != key) throw UsageError("--tls-cert and --tls-key go together");
  if (cert) {
    o.server.tls_cert = w.flags["--tls-cert"];
    o.server.tls_key = w.flags["--tls-key"];
  }
  // Comes after --listen has been read, so it judges the host that will be used, the default
  // included, and sees an IPv6 address without its brackets.
  if (!cert && !IsLoopbackHost(o.server.host))
    throw UsageError(
        "without --tls-cert and --tls-key the service listens only on this machine "
        "(127.0.0.1, ::1 or localhost), for a reverse proxy in front; '" +
        o.server.host + "' is not");
  if (auto it = w.flags.find("--top"); it != w.flags.end())
    o.service.top = Whole<int>(it->second, "--top", 1, kMaxTop);
  if (auto it = w.flags.find("--threads"); it != w.flags.end())
    o.server.threads = Whole<int>(it->second, "--threads", 1, 1024);
  if (auto it = w.flags.find("--request-timeout"); it != w.flags.end())
    o.server.request_seconds = Seconds(it->second, "--request-timeout");
  if (auto it = w.flags.find("--idle-timeout"); it != w.flags.end())
    o.server.idle_seconds = Seconds(it->second, "--idle-timeout");
  // Each flag is paired with the limit it fills, so both share one parser and one message. In
  // 5/20, 5 is the requests a second and 20 the burst.
  for (auto [flag, limit] : {std::pair{"--rate-per-key", &o.service.per_key},
                             std::pair{"--rate-per-address", &o.service.per_address}}) {
    auto it = w.flags.find(flag);
    if (it == w.flags.end()) continue;
    auto parsed = RateLimit::Parse(it->second);
    if (!parsed)
      throw UsageError(std::string(flag) + " takes R or R/B (requests a second, burst), not '" +
                       it->second + "'");
    *limit = *parsed;
  }
  o.server.trust_forwarded_for = w.flags.count("--trust-forwarded-for") > 0;
  if (auto it = w.flags.find("--cors-origins"); it != w.flags.end())
    o.server.cors_origins = CorsOrigins(it->second);
  return o;
}

namespace {

// Help and version are recognised only as the first word, and words after them are ignored. After
// a command, --help is an unknown option like others.
int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // One line, as the game and the save tool say it; --help has the rest.
  const auto usage = [&](const std::string& why) {
    err << "spellwave-board: " << why << "\n";
    return 2;
  };
  if (args.empty()) return usage("a command is needed");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h") {
    out << kUsage << "\n";
    return 0;
  }
  if (command == "--version") {
    out << "spellwave-board " << SPELLWAVE_VERSION << "\n";
    return 0;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  try {
    // Handled ahead of the common Split below because ParseServeOptions takes the raw words and
    // splits them itself.
    if (command == "serve") return Serve(ParseServeOptions(rest), out);
    if (command == "verify-worker") {
      const Words vw = Split(rest);
      if (!vw.rest.empty()) throw UsageError("verify-worker takes no word '" + vw.rest[0] + "'");
      AllowOnly(vw, {"--db", "--verify-with", "--verify-time-cap", "--verify-memory"},
                "verify-worker");
      if (vw.verify_with.empty()) throw UsageError("verify-worker needs --verify-with PROGRAM");
      ServeOptions o;
      o.db = Database(vw);
      // On SQLite the one serve process verifies; workers of their own need PostgreSQL's locks.
      if (o.db.rfind("sqlite:", 0) == 0)
        throw UsageError(
            "verify-worker works on PostgreSQL; on SQLite, serve --verify-with verifies the runs");
      ReadVerifyOptions(vw, o);
      return VerifyWorkerCommand(o, out);
    }
    // The flags are split before the command's name is compared, so an unknown command with an
    // unknown flag is reported for the flag.
    const Words w = Split(rest);
    if (command == "migrate") return Migrate(w, out);
    if (command == "key") return Key(w, out);
    if (command == "export") return Export(w, out);
    if (command == "import") return Import(w, out);
    return usage("unknown command '" + command + "'");
  } catch (const UsageError& e) {
    return usage(e.what());
  } catch (const std::exception& e) {
    err << "spellwave-board: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

// The status is 0 when the command did its work, 1 when it failed and 2 when it was misused.
int RunBoardCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const int status = RunCommand(args, out, err);
  // What was printed must have arrived: an export into a full device is no export. A command
  // that failed already said why.
  std::string why;
  // The flush stands first in the condition so that it happens whatever the status was; its
  // failure changes only a status of 0.
  if (!files::FlushedWhole(out, "standard output", &why) && status == 0) {
    err << "spellwave-board: " << why << "\n";
    return 1;
  }
  return status;
}

}  // namespace sw::board
