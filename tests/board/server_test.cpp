// The service over the wire: bad requests of every kind are answered and harm nothing, a slow
// client is cut off while others are served, HTTPS with a certificate, and what `serve` refuses.
#include <nlohmann/json.hpp>

#include "test_certificates.h"
#include "wire_fixture.h"

namespace sw::test {
namespace {

using nlohmann::json;

// The status object of a raw reply, with its HTTP status.
struct RawReply {
  // Stays 0 when the reply does not begin with "HTTP/1.1 ", so a connection closed without an
  // answer equals none of the expected statuses.
  int http = 0;
  // Null unless the body is a JSON object with a "status" member; check is_object() before reading
  // from it.
  json status;
};

// Reads the number right after the nine characters of "HTTP/1.1 ": for "HTTP/1.1 413 ..." atoi
// starts at the 4 and stops at the space. The body is whatever follows the first blank line.
RawReply Parse(const std::string& raw) {
  RawReply r;
  if (raw.rfind("HTTP/1.1 ", 0) == 0) r.http = std::atoi(raw.c_str() + 9);
  const std::size_t body = raw.find("\r\n\r\n");
  if (body != std::string::npos) {
    // With exceptions off, a body that is not JSON gives a discarded value, for which is_object()
    // is false, so r.status stays null and nothing is thrown.
    json j = json::parse(raw.substr(body + 4), nullptr, false);
    if (j.is_object() && j.contains("status")) r.status = j["status"];
  }
  return r;
}

class BoardWire : public WireTest {};

TEST_P(BoardWire, EveryBadRequestIsAnsweredAndLeavesNoRowNoKeyAndNoBodyInTheLog) {
  Serve();
  const std::string marker = "BodyMarker";  // in every body; must never reach the log
  const std::string store = board::kStorePath;
  // `http` is the status of the HTTP reply and `code` the one inside its JSON: a form that was
  // read but refused is a 200 with an error code. `what` names the case when it fails.
  struct Case {
    const char* what;
    std::string request;
    int http;
    int code;
  };
  // Apart from its one defect a request is as good as possible, so the code shows which check
  // refused it. The long name is 10 + 30 = 40 characters against a limit of 32; in %C3%28 the
  // first byte opens a two-byte UTF-8 sequence that the second does not continue.
  const std::vector<Case> cases = {
      {"no fields", FormRequest(store, ""), 200, board::kBadForm},
      {"duplicated fields", FormRequest(store, StoreBody(marker, 5) + "&username=" + marker), 200,
       board::kBadForm},
      {"wrong key", FormRequest(store, "api_key=" + marker + "&score=5&username=a&board_id=7"), 200,
       board::kUnknownKey},
      {"name too long", FormRequest(store, StoreBody(marker + std::string(30, 'x'), 5)), 200,
       board::kBadName},
      {"name with a control", FormRequest(store, StoreBody(marker + "%07", 5)), 200,
       board::kBadName},
      {"name not UTF-8", FormRequest(store, StoreBody(marker + "%C3%28", 5)), 200, board::kBadName},
      {"score not a number",
       FormRequest(store, "api_key=" + key + "&score=5x&username=" + marker + "&board_id=7"), 200,
       board::kBadScore},
      {"score too high", FormRequest(store, StoreBody(marker, 1000000001)), 200, board::kBadScore},
      {"wrong path", FormRequest("/api/v1/leaderboards/" + marker, StoreBody(marker, 5)), 404,
       board::kNoSuchPath},
      {"a GET", "GET " + store + "?api_key=" + key + " HTTP/1.1\r\nHost: x\r\n\r\n", 405,
       board::kMethodNotAllowed},
      {"form over 4 KiB", FormRequest(store, StoreBody(marker + std::string(4100, 'x'), 5)), 413,
       board::kFormTooLarge},
      // Announced at 100 MB; only a little of it is sent, and it is never waited for.
      {"huge body",
       "POST " + store +
           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
           "\r\nContent-Length: 100000000\r\n\r\n" +
           StoreBody(marker, 5) + std::string(60000, 'x'),
       413, board::kFormTooLarge},
      {"not HTTP", "HELLO " + marker + "\r\n\r\n", 400, board::kUnreadableRequest},
      // Read to its end it would be a good store: it is refused unread.
      {"no Content-Length",
       "POST " + store +
           " HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded"
           "\r\n\r\n" +
           StoreBody(marker, 5),
       411, board::kBadForm},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const RawReply r = Parse(RawExchange(port, c.request));
    // Catches an answer that comes only after waiting for the body: the huge case announces
    // 100,000,000 bytes and sends little more than 60,000.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(r.http, c.http);
    // Must stop the test here, since the lines below index into the object.
    ASSERT_TRUE(r.status.is_object());
    EXPECT_EQ(r.status["code"], c.code);
    EXPECT_FALSE(r.status["msg"].get<std::string>().empty());
  }
  // Still serving, and none of it made a row.
  const RawReply good = Parse(RawExchange(port, FormRequest(store, StoreBody("Ana", 5))));
  EXPECT_EQ(good.http, 200);
  EXPECT_EQ(good.status["code"], 0);
  // Stopped before the store is opened and the log read, so that both are final.
  service->Stop();
  auto after = board::OpenBoardStore(db);
  // The time of the row cannot be known beforehand, so the expected entry borrows it; name, points
  // and the number of rows are what is compared.
  EXPECT_EQ(after->All(7),
            (std::vector<board::StoredEntry>{{"Ana", 5, after->All(7)[0].reached_at}}));
  const std::string log = service->Log();
  EXPECT_EQ(log.find(marker), std::string::npos) << log;
  EXPECT_EQ(log.find(key), std::string::npos) << log;
  // Also looks for the key without its first four characters, which a log that cut off only the
  // front would still show.
  EXPECT_EQ(log.find(key.substr(4)), std::string::npos);
  // Shows that refused requests are logged with path, HTTP status and code, so the searches above
  // did not pass merely because the log was empty.
  EXPECT_NE(log.find("/api/v1/leaderboards/storescore 413 code=-21"), std::string::npos) << log;
}

TEST_P(BoardWire, ASlowClientIsCutOffWhileOthersAreServed) {
  Serve({"--request-timeout", "3"});
  const std::string request = FormRequest(board::kStorePath, StoreBody("Slow", 5));
  std::atomic<bool> slow_done{false};
  std::string slow_reply;
  double slow_seconds = 0;
  // The client gives up by itself only long after its deadline: a service that never cut it
  // off shows as the whole of that.
  constexpr double kClientGivesUp = 20;
  std::thread slow([&] {
    const int fd = ConnectLoopback(port);
    const auto start = std::chrono::steady_clock::now();
    // One byte a second, reading in between; the service closes on it.
    for (char c : request) {
      if (!SendAll(fd, std::string(1, c))) break;
      std::string got = ReadUntilClosed(fd, 1.0);
      slow_reply += got;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0 && ::recv(fd, nullptr, 0, MSG_PEEK | MSG_DONTWAIT) == 0) break;
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(kClientGivesUp))
        break;
    }
    slow_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::close(fd);
    slow_done = true;
  });
  // Meanwhile others come and go: a few answered while the slow one is held is the point, not
  // how many a loaded machine fits in.
  int answered = 0;
  while (!slow_done && answered < 5) {
    const RawReply r =
        Parse(RawExchange(port, FormRequest(board::kStorePath, StoreBody("Quick", answered))));
    if (r.http == 200 && r.status["code"] == 0 && !slow_done) ++answered;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  slow.join();
  EXPECT_GE(answered, 3);
  EXPECT_GE(slow_seconds, 2.5);
  EXPECT_LT(slow_seconds, kClientGivesUp - 5);
  EXPECT_EQ(slow_reply.find("HTTP/1.1 200"), std::string::npos) << slow_reply;
  service->Stop();
  EXPECT_NE(service->Log().find("request dropped unanswered"), std::string::npos) << service->Log();
  auto after = board::OpenBoardStore(db);
  EXPECT_EQ(after->Count(7), 1);  // "Quick" only
}

// Clients that hold their requests open, more of them than there are workers: each costs its
// socket, the others are answered at once, and each is cut off at its deadline, logged as
// dropped with its address.
TEST_P(BoardWire, SlowClientsBeyondTheWorkersShutNobodyOut) {
  if (GetParam() != Backend::Sqlite) GTEST_SKIP() << "the HTTP layer is the same for both";
  Serve({"--threads", "2", "--request-timeout", "6"});
  const std::string request = FormRequest(board::kAllScoresPath, "api_key=" + key + "&board_id=7");
  constexpr int kSlow = 8;
  std::vector<int> slow;
  for (int i = 0; i < kSlow; ++i) {
    const int fd = ConnectLoopback(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(SendAll(fd, request.substr(0, 20)));  // and then nothing more
    slow.push_back(fd);
  }
  const RawReply quick = Parse(RawExchange(port, request, 30));
  EXPECT_EQ(quick.http, 200);
  EXPECT_EQ(quick.status["code"], 0);
  // Every slow one is cut off in the end; the quick one was answered before the first was.
  for (int fd : slow) {
    EXPECT_EQ(ReadUntilClosed(fd, 30).find("HTTP/1.1 200"), std::string::npos);
    ::close(fd);
  }
  service->Stop();
  const std::string log = service->Log();
  const std::size_t answered = log.find("/api/v1/leaderboards/getallscores 200 code=0");
  const std::size_t dropped = log.find("127.0.0.1 request dropped unanswered");
  ASSERT_NE(answered, std::string::npos) << log;
  ASSERT_NE(dropped, std::string::npos) << log;
  EXPECT_LT(answered, dropped) << log;
  std::size_t drops = 0;
  for (std::size_t at = log.find("request dropped"); at != std::string::npos;
       at = log.find("request dropped", at + 1))
    ++drops;
  EXPECT_EQ(drops, static_cast<std::size_t>(kSlow)) << log;
}

TEST_P(BoardWire, OnlyTheListedWebPagesMayReadTheAnswers) {
  Serve({"--cors-origins", "https://play.example.org,http://127.0.0.1:8080"});
  const auto post_from = [&](const std::string& origin) {
    std::string request = FormRequest(board::kStorePath, StoreBody("WEB", 5));
    if (!origin.empty()) request.insert(request.find("\r\n") + 2, "Origin: " + origin + "\r\n");
    return RawExchange(port, request);
  };
  struct Case {
    std::string origin;
    bool allowed;
  };
  for (const Case& c : {Case{"https://play.example.org", true}, Case{"http://127.0.0.1:8080", true},
                        Case{"https://evil.example.org", false}, Case{"", false},
                        Case{"https://play.example.org.evil.example", false}}) {
    const std::string reply = post_from(c.origin);
    ASSERT_EQ(Parse(reply).http, 200) << reply;
    EXPECT_EQ(reply.find("Access-Control-Allow-Origin: " + c.origin + "\r\n") != std::string::npos,
              c.allowed)
        << c.origin << "\n" << reply;
    if (!c.allowed) {
      EXPECT_EQ(reply.find("Access-Control-Allow-Origin"), std::string::npos) << reply;
    }
  }
  // A listed page's browser may ask first; an unlisted one is told nothing.
  const std::string ask = "OPTIONS " + std::string(board::kStorePath) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nOrigin: https://play.example.org\r\n"
                          "Access-Control-Request-Method: POST\r\nConnection: close\r\n\r\n";
  const std::string asked = RawExchange(port, ask);
  EXPECT_EQ(asked.rfind("HTTP/1.1 204", 0), 0u) << asked;
  EXPECT_NE(asked.find("Access-Control-Allow-Methods: POST"), std::string::npos) << asked;
  std::string stranger = ask;
  stranger.replace(stranger.find("play.example.org"), 16, "evil.example.org");
  EXPECT_EQ(RawExchange(port, stranger).find("Access-Control-Allow"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardWire, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST(BoardServe, HttpsWithACertificateAndPlainHttpOnlyOnThisMachine) {
  TempFolder folder;
  const TestCertificates certs = MakeTestCertificates(folder.path());
  ASSERT_TRUE(certs.ok) << "openssl could not make the test certificates";
  const std::string db = "sqlite:" + (folder.path() / "b.sqlite").string();
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* says;
  };
  for (const Case& c : {
           Case{{"serve", "--db", db, "--listen", "0.0.0.0:0"}, 2, "only on this machine"},
           Case{{"serve", "--db", db, "--listen", "192.0.2.1:8080"}, 2, "only on this machine"},
           Case{{"serve", "--db", db, "--tls-cert", certs.cert.string()}, 2, "go together"},
           Case{{"serve", "--db", db, "--top", "0"}, 2, "--top"},
           Case{{"serve", "--db", db, "--rate-per-key", "fast"}, 2, "--rate-per-key"},
           Case{{"serve", "--db", db, "--cors-origins", "https://a.example.org/game"}, 2,
                "--cors-origins takes origins"},
           Case{{"serve", "--db", db, "--cors-origins", "*"}, 2, "--cors-origins takes origins"},
           Case{{"serve", "--db", db, "--listen", "127.0.0.1:0"}, 1, "spellwave-board migrate"},
       }) {
    const ToolRun r = RunTool(c.args, folder.path());
    EXPECT_EQ(r.code, c.code) << c.args.back();
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  ASSERT_EQ(RunTool({"migrate", "--db", db}, folder.path()).code, 0);
  const ToolRun key_run = RunTool({"key", "add", "--board", "3", "--db", db}, folder.path());
  ASSERT_EQ(key_run.code, 0);
  const std::string key =
      key_run.out.substr(key_run.out.rfind('\n', key_run.out.size() - 2) + 1, std::string::npos);
  BoardProcess service({"serve", "--db", db, "--listen", "127.0.0.1:0", "--tls-cert",
                        certs.cert.string(), "--tls-key", certs.key.string()},
                       folder.path(), "tls");
  const int port = service.WaitForPort();
  ASSERT_GT(port, 0) << service.Log();
  EXPECT_NE(service.Out().find("https://127.0.0.1:"), std::string::npos);
  httplib::SSLClient client("127.0.0.1", port);
  client.set_ca_cert_path(certs.ca.c_str());
  client.enable_server_certificate_verification(true);
  auto reply =
      client.Post(board::kAllScoresPath, "api_key=" + key.substr(0, key.size() - 1) + "&board_id=3",
                  "application/x-www-form-urlencoded");
  ASSERT_TRUE(reply) << static_cast<int>(reply.error()) << " " << service.Log();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(json::parse(reply->body)["status"]["code"], 0) << reply->body;
  // Plain HTTP to the TLS port gets no answer.
  EXPECT_EQ(RawExchange(port, FormRequest(board::kAllScoresPath, "board_id=3"), 3).find("HTTP/1.1"),
            std::string::npos);
  EXPECT_EQ(service.Stop(SIGTERM), 0);
  EXPECT_NE(service.Log().find("stopping on SIGTERM"), std::string::npos);
}

}  // namespace
}  // namespace sw::test
