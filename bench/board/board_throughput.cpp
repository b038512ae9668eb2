// The leaderboard service's answers per second on a board of 100,000 entries, for each back
// end: stores (each answered after its commit) and get-all-scores (the top 1,000), from 16
// keep-alive clients over loopback. The floor of each is the same calls made on the store
// directly from 16 threads, without HTTP; "ratio" is HTTP time / floor time (target: at most
// 3 for stores, whose cost is the database's commit, and 8 for get-all-scores, whose answer is
// 1,000 entries of JSON, built and read on the same cores). The machine's core count is printed
// with the figures.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "board/api_key.h"
#include "board/board_http_server.h"
#include "board/postgres_server.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using namespace sw::board;

// Compares the leaderboard's HTTP throughput with that of its store, for each back end and for two
// kinds of call. Each benchmark goes through Run, which asks All() for the back end's Served: a
// seeded store, a service and a server running on its own thread. That board is built on first use
// and then shared, so the get-all-scores benchmark reads a board that the store benchmark has
// already written to. Each iteration makes two timed passes through Spread, one over HTTP and one
// straight on the store, and the sums of both give the ratio.
constexpr int kEntries = 100000;
constexpr int kClients = 16;
// Should divide evenly by kClients: 2000 / 16 gives 125 calls a thread. A remainder would be
// dropped by Spread yet still counted in the answers per second.
constexpr int kRequestsPerIteration = 2000;
// The request bodies in Run spell this number out as board_id=7, so the two must change together.
constexpr int kBoard = 7;

// A board of 100,000 entries behind a service on a loopback port.
struct Served {
  // Declared in the order they are built from one another, so destruction runs backwards: server,
  // service, log, then store.
  std::unique_ptr<BoardStore> store;
  BoardLog log{nullptr};
  std::unique_ptr<BoardService> service;
  std::unique_ptr<BoardHttpServer> server;
  std::thread serving;
  int port = 0;
  std::string key;
  std::string error;

  explicit Served(const std::string& db) {
    store = OpenBoardStore(db);
    store->Migrate();
    // The plain key is kept for the request bodies, while the store is given only its hash.
    key = NewApiKey();
    store->AddKey(kBoard, HashApiKey(key));
    std::vector<StoredEntry> rows;
    rows.reserve(kEntries);
    // 1000003 is a prime larger than kEntries, so no two players share a score: player 126 gets
    // 997794, and player 127 wraps to 1005713 - 1000003 = 5710.
    for (int i = 0; i < kEntries; ++i)
      rows.push_back({"player" + std::to_string(i), (i * 7919LL) % 1000003, UtcNow()});
    std::stable_sort(rows.begin(), rows.end(), [](const StoredEntry& a, const StoredEntry& b) {
      return a.points > b.points;
    });
    store->Import(kBoard, rows, {});
    ServiceSettings settings;
    settings.per_key = {};
    settings.per_address = {};
    service = std::make_unique<BoardService>(*store, settings);
    ServerSettings server_settings;
    server_settings.port = 0;
    server = std::make_unique<BoardHttpServer>(*service, log, server_settings);
    // Port 0 lets the system pick a free port. Bind returns the real one before the serving thread
    // starts, so the clients know where to connect.
    port = server->Bind();
    serving = std::thread([this] { server->Serve(); });
  }
  ~Served() {
    // Stop has to come before join, which waits for Serve to return; destroying a thread that is
    // still joinable would end the program.
    server->Stop();
    serving.join();
  }
};

struct Backends {
  fs::path folder;
  std::map<std::string, std::unique_ptr<Served>> served;
  std::string postgres_missing;
  Backends() {
    std::string tmpl = (fs::temp_directory_path() / "sw_board_bench_XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl then holds the name of the folder it made.
    folder = ::mkdtemp(tmpl.data()) ? tmpl : "";
  }
  ~Backends() {
    // Servers and stores go first, since the SQLite file lies in the folder about to be removed.
    // The error code keeps remove_all from throwing out of a destructor.
    served.clear();
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // Builds a back end at its first request and returns the same one afterwards. Null comes back
  // only when no PostgreSQL server is to be had; Run then reports postgres_missing.
  Served* Get(const std::string& name) {
    auto it = served.find(name);
    if (it != served.end()) return it->second.get();
    std::string db = "sqlite:" + (folder / "bench.sqlite").string();
    if (name == "PostgreSQL") {
      sw::test::PostgresServer* pg = sw::test::PostgresServer::Shared(&postgres_missing);
      if (!pg) return nullptr;
      db = pg->NewDatabase();
    }
    return (served[name] = std::make_unique<Served>(db)).get();
  }
};

Backends& All() {
  static Backends backends;
  return backends;
}

// Runs `per_thread(thread, count)` on kClients threads sharing kRequestsPerIteration calls;
// returns the seconds it took.
template <class F>
double Spread(F per_thread) {
  std::vector<std::thread> threads;
  const auto t0 = Clock::now();
  for (int t = 0; t < kClients; ++t)
    threads.emplace_back([&, t] { per_thread(t, kRequestsPerIteration / kClients); });
  for (auto& th : threads) th.join();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Run(benchmark::State& state, const std::string& backend, bool store) {
  Served* s = All().Get(backend);
  if (!s) {
    state.SkipWithError(All().postgres_missing.c_str());
    return;
  }
  std::atomic<int> failed{0};
  std::atomic<long long> round{0};
  double http_s = 0, floor_s = 0;
  for (auto _ : state) {
    // Raises the scores by one each iteration: 2000001 over HTTP in the first, 2000002 in the
    // second, all above the seeded points.
    const long long r = ++round;
    http_s += Spread([&](int t, int count) {
      // One client per thread, made inside the timed pass, so connecting counts towards the HTTP
      // time.
      httplib::Client client("127.0.0.1", s->port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      for (int i = 0; i < count; ++i) {
        // The modulus keeps the name among the seeded players: thread 15's first call in round 1
        // gives 105016 % 100000, player5016. Threads start 7001 apart and span at most 1612, so no
        // player is hit twice in a round.
        const std::string body =
            store ? "api_key=" + s->key + "&score=" + std::to_string(2000000 + r) +
                        "&username=player" + std::to_string((t * 7001 + i * 13 + r) % kEntries) +
                        "&board_id=7"
                  : "api_key=" + s->key + "&board_id=7";
        auto reply = client.Post(store ? kStorePath : kAllScoresPath, body,
                                 "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) ++failed;
      }
    });
    floor_s += Spread([&](int t, int count) {
      for (int i = 0; i < count; ++i) {
        if (store)
          s->store->StoreScore(
              kBoard, "player" + std::to_string((t * 5003 + i * 17 + r) % kEntries), 3000000 + r);
        else
          benchmark::DoNotOptimize(s->store->Top(kBoard, kDefaultTop));
      }
    });
  }
  if (failed > 0) state.SkipWithError("requests failed");
  const double answers = static_cast<double>(kRequestsPerIteration) * state.iterations();
  state.counters["answers_per_s"] = answers / http_s;
  state.counters["floor_per_s"] = answers / floor_s;
  // Both passes make the same number of calls, so the ratio of total times is also the ratio per
  // call: 3 s against 1.5 s gives 2.00.
  state.counters["ratio"] = http_s / floor_s;
  state.counters["cores"] = std::thread::hardware_concurrency();
  state.counters["entries"] = static_cast<double>(s->store->Count(kBoard));
  std::printf(
      "%s %s: %.0f answers/s over HTTP, %.0f/s on the store directly, ratio %.2f "
      "(target <= %d), %u cores, %lld entries\n",
      backend.c_str(), store ? "store" : "get-all-scores", answers / http_s, answers / floor_s,
      http_s / floor_s, store ? 3 : 8, std::thread::hardware_concurrency(),
      s->store->Count(kBoard));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (const char* backend : {"SQLite", "PostgreSQL"}) {
    // Real time is used because the work happens on other threads, which the main thread's CPU
    // time would not show.
    benchmark::RegisterBenchmark((std::string("BM_Store/") + backend).c_str(),
                                 [backend](benchmark::State& s) { Run(s, backend, true); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark((std::string("BM_GetAllScores/") + backend).c_str(),
                                 [backend](benchmark::State& s) { Run(s, backend, false); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
