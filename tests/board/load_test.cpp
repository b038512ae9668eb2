// Load and faults over loopback: 200 clients of 50 stores each. Every store the service
// answered is on the board afterwards, also when the service is killed (SIGKILL) in the middle
// and started again; two services on one PostgreSQL board agree on every rank.
#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "wire_fixture.h"

namespace sw::test {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 200;
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer pass runs the same clients with a fifth of the stores: its checks make each
// one several times dearer, and the plain pass runs the full load.
constexpr int kStoresEach = 10;
#else
constexpr int kStoresEach = 50;
#endif
constexpr int kNames = 1000;  // each name is stored by several clients

struct Store {
  std::string name;
  long long points = 0;
};

// What the clients did: every store they sent, and those answered, with the answer times.
struct LoadResult {
  std::vector<Store> sent;
  std::vector<Store> answered;
  std::vector<double> answer_ms;
  int failures = 0;  // attempts without an answer (the service was down), each tried again
};

// Runs the clients against `ports` (client i uses ports[i % size]); an attempt that gets no
// answer is made again until it does or the time is up.
LoadResult RunLoad(const std::vector<int>& ports, const std::string& key,
                   std::atomic<int>* answered_so_far = nullptr, double seconds = 60) {
  LoadResult result;
  std::mutex mutex;
  std::vector<std::thread> clients;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&, i] {
      httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(i) % ports.size()]);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as the game's client does; else Nagle adds 40 ms
      client.set_connection_timeout(2);
      client.set_read_timeout(10);
      std::vector<Store> sent, answered;
      std::vector<double> times;
      int failures = 0;
      for (int j = 0; j < kStoresEach; ++j) {
        const int n = i * kStoresEach + j;
        const Store s{"player" + std::to_string(n % kNames), (n * 7919LL) % 1000003};
        sent.push_back(s);
        const std::string body = "api_key=" + key + "&score=" + std::to_string(s.points) +
                                 "&username=" + s.name + "&board_id=7";
        while (Clock::now() < end) {
          const auto t0 = Clock::now();
          auto reply = client.Post(board::kStorePath, body, "application/x-www-form-urlencoded");
          if (reply && reply->status == 200 &&
              json::parse(reply->body, nullptr, false)
                      .value("status", json::object())
                      .value("code", 1) == 0) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            answered.push_back(s);
            if (answered_so_far) ++*answered_so_far;
            break;
          }
          ++failures;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
      }
      std::lock_guard lock(mutex);
      result.sent.insert(result.sent.end(), sent.begin(), sent.end());
      result.answered.insert(result.answered.end(), answered.begin(), answered.end());
      result.answer_ms.insert(result.answer_ms.end(), times.begin(), times.end());
      result.failures += failures;
    });
  }
  for (auto& c : clients) c.join();
  return result;
}

void PrintTimes(const std::string& label, LoadResult& r) {
  std::sort(r.answer_ms.begin(), r.answer_ms.end());
  if (r.answer_ms.empty()) return;
  const auto at = [&](double q) {
    return r
        .answer_ms[std::min(r.answer_ms.size() - 1,
                            static_cast<std::size_t>(q * static_cast<double>(r.answer_ms.size())))];
  };
  std::cout << label << ": " << r.answered.size() << " stores answered by " << kClients
            << " clients, answer time p50 " << at(0.50) << " ms, p99 " << at(0.99) << " ms, max "
            << r.answer_ms.back() << " ms; " << r.failures
            << " attempts unanswered and made again\n";
  testing::Test::RecordProperty("p99_ms", std::to_string(at(0.99)));
}

// Every answered store is on the board: each name holds at least the best answered points,
// and exactly points that some client sent for it.
void ExpectEveryAnsweredStoreKept(board::BoardStore& store, const LoadResult& r,
                                  bool all_answered) {
  std::map<std::string, long long> board;
  for (const board::StoredEntry& e : store.All(7)) board[e.name] = e.points;
  std::map<std::string, long long> best;
  std::map<std::string, std::set<long long>> sent;
  for (const Store& s : r.answered) best[s.name] = std::max(best[s.name], s.points);
  for (const Store& s : r.sent) sent[s.name].insert(s.points);
  int missing = 0;
  for (const auto& [name, points] : best) {
    auto it = board.find(name);
    if (it == board.end() || it->second < points) {
      ++missing;
      continue;
    }
    if (all_answered) {
      EXPECT_EQ(it->second, points) << name;
    }
    EXPECT_TRUE(sent[name].count(it->second)) << name;
  }
  EXPECT_EQ(missing, 0) << "answered stores missing from the board";
  EXPECT_EQ(board.size(), all_answered ? static_cast<std::size_t>(kNames) : board.size());
}

class BoardLoad : public WireTest {
 protected:
  const std::vector<std::string> kUnlimited = {"--rate-per-key", "0", "--rate-per-address", "0"};
};

TEST_P(BoardLoad, EveryAnsweredStoreOfTwoHundredClientsIsOnTheBoard) {
  Serve(kUnlimited);
  LoadResult r = RunLoad({port}, key);
  PrintTimes(BackendName({GetParam(), 0}), r);
  ASSERT_EQ(r.answered.size(), static_cast<std::size_t>(kClients * kStoresEach));
  service->Stop();
  auto store = board::OpenBoardStore(db);
  ExpectEveryAnsweredStoreKept(*store, r, true);
  EXPECT_EQ(service->Log().find(key), std::string::npos);
}

TEST_P(BoardLoad, AServiceKilledInTheMiddleLosesNoAnsweredStore) {
  Serve(kUnlimited);
  std::atomic<int> answered{0};
  LoadResult r;
  std::thread load([&] { r = RunLoad({port}, key, &answered); });
  const auto give_up = Clock::now() + std::chrono::seconds(30);
  while (answered < kClients * kStoresEach / 3 && Clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const int before_kill = answered;
  EXPECT_EQ(service->Stop(SIGKILL), 128 + SIGKILL);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::vector<std::string> args = {"serve", "--db", db, "--listen",
                                   "127.0.0.1:" + std::to_string(port)};
  args.insert(args.end(), kUnlimited.begin(), kUnlimited.end());
  BoardProcess again(args, folder.path(), "again");
  ASSERT_EQ(again.WaitForPort(), port) << again.Log();
  load.join();
  PrintTimes(BackendName({GetParam(), 0}) + " killed after " + std::to_string(before_kill), r);
  EXPECT_GT(before_kill, 0);
  EXPECT_LT(before_kill, kClients * kStoresEach);
  EXPECT_EQ(r.answered.size(), static_cast<std::size_t>(kClients * kStoresEach));
  again.Stop();
  auto store = board::OpenBoardStore(db);
  ExpectEveryAnsweredStoreKept(*store, r, false);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardLoad, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST(BoardLoadShared, TwoServicesOnOnePostgresBoardAgreeOnEveryRank) {
  std::string why;
  PostgresServer* pg = PostgresServer::Shared(&why);
  if (!pg) GTEST_SKIP() << why;
  TempFolder folder;
  const std::string db = pg->NewDatabase();
  auto store = board::OpenBoardStore(db);
  store->Migrate();
  const std::string key = board::NewApiKey();
  store->AddKey(7, board::HashApiKey(key));
  std::vector<std::unique_ptr<BoardProcess>> services;
  std::vector<int> ports;
  for (const char* tag : {"a", "b"}) {
    services.push_back(std::make_unique<BoardProcess>(
        std::vector<std::string>{"serve", "--db", db, "--listen", "127.0.0.1:0", "--top", "10000",
                                 "--rate-per-key", "0", "--rate-per-address", "0"},
        folder.path(), tag));
    ports.push_back(services.back()->WaitForPort());
    ASSERT_GT(ports.back(), 0) << services.back()->Log();
  }
  LoadResult r = RunLoad(ports, key);
  PrintTimes("two services on one PostgreSQL board", r);
  ASSERT_EQ(r.answered.size(), static_cast<std::size_t>(kClients * kStoresEach));
  std::vector<json> boards;
  for (int port : ports) {
    httplib::Client client("127.0.0.1", port);
    auto reply = client.Post(board::kAllScoresPath, "api_key=" + key + "&board_id=7",
                             "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    boards.push_back(json::parse(reply->body)["entries"]);
  }
  ASSERT_EQ(boards[0].size(), static_cast<std::size_t>(kNames));
  EXPECT_EQ(boards[0], boards[1]);
  // And both are the database's own order.
  const std::vector<board::Entry> top = store->Top(7, kNames);
  for (std::size_t i = 0; i < top.size(); ++i) {
    EXPECT_EQ(boards[0][i]["rank"], top[i].rank);
    EXPECT_EQ(boards[0][i]["name"], top[i].name);
    EXPECT_EQ(boards[0][i]["points"], top[i].points);
  }
  ExpectEveryAnsweredStoreKept(*store, r, true);
}

}  // namespace
}  // namespace sw::test
