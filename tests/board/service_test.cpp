// The protocol: what each request is answered with, and that bad input never makes a row.
#include <nlohmann/json.hpp>

#include "board/form_fields.h"
#include "board_fixture.h"

namespace sw::test {
namespace {

using board::BoardService;
using nlohmann::json;

constexpr const char* kForm = "application/x-www-form-urlencoded";

// Keeps the order given and allows repeated names, which a map would not. Names and values are
// both escaped, so an '&' inside a username becomes %26 and does not start a new field. Tests that
// need a malformed body must therefore write that part by hand.
std::string Encode(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    if (!out.empty()) out += '&';
    out += httplib::detail::encode_query_param(name) + "=" +
           httplib::detail::encode_query_param(value);
  }
  return out;
}

// Each test starts with two valid keys for different boards, 7 and 8, so that a key which is known
// but belongs to another board can be told from an unknown one.
class BoardServiceTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the store
    // would still be opened for a backend that is not there.
    if (IsSkipped()) return;
    store = Open();
    key = AddKey(*store, 7);
    other_key = AddKey(*store, 8);
  }
  // Goes straight to Handle, with no socket and no Admit, so neither the checks made before the
  // body nor the limit per address play a part.
  board::ServiceReply Post(BoardService& s, const char* path, const std::string& body) {
    return s.Handle(path, kForm, body);
  }
  std::unique_ptr<board::BoardStore> store;
  std::string key, other_key;
};

TEST_P(BoardServiceTest, AnswersTheThreeOperationsAsTheClientReadsThem) {
  BoardService s(*store, {});
  auto store_reply = Post(s, board::kStorePath,
                          Encode({{"api_key", key},
                                  {"score", "11110"},
                                  {"username", "Zo\xC3\xAB & Ana"},
                                  {"board_id", "7"}}));
  EXPECT_EQ(store_reply.http_status, 200);
  EXPECT_EQ(json::parse(store_reply.body)["status"]["code"], 0);
  // A fraction is cut off, not rounded: 500.9 is listed below as 500.
  Post(s, board::kStorePath,
       Encode({{"api_key", key}, {"score", "500.9"}, {"username", "Bo"}, {"board_id", "7"}}));

  auto all = Post(s, board::kAllScoresPath, Encode({{"api_key", key}, {"board_id", "7"}}));
  EXPECT_EQ(all.http_status, 200);
  EXPECT_EQ(json::parse(all.body), json::parse(R"({"status": {"code": 0, "msg": "ok"}, "entries": [
              {"rank": 1, "name": "Zo\u00eb & Ana", "points": 11110},
              {"rank": 2, "name": "Bo", "points": 500}]})"));

  auto renamed =
      Post(s, board::kRenamePath,
           Encode({{"api_key", key}, {"board_id", "7"}, {"new_name", "Cy"}, {"old_name", "Bo"}}));
  // A successful rename answers with the board as it now stands, Cy holding Bo's place and points.
  json r = json::parse(renamed.body);
  EXPECT_EQ(r["status"]["code"], 0);
  EXPECT_EQ(r["entries"][1], json::parse(R"({"rank": 2, "name": "Cy", "points": 500})"));
  // Cy exists only because of the rename above. The first pair fails on an old name without a row,
  // the second on a new name that another row holds. Both are HTTP 200 with an error code, and the
  // missing entries tell them from a success.
  for (auto [old_name, new_name, code] :
       {std::tuple{"Nobody", "Dee", board::kUserNotFound},
        std::tuple{"Cy", "Zo\xC3\xAB & Ana", board::kNameTaken}}) {
    auto refused = Post(
        s, board::kRenamePath,
        Encode(
            {{"api_key", key}, {"board_id", "7"}, {"new_name", new_name}, {"old_name", old_name}}));
    EXPECT_EQ(refused.http_status, 200);
    EXPECT_EQ(json::parse(refused.body)["status"]["code"], code);
    EXPECT_FALSE(json::parse(refused.body).contains("entries"));
  }

  // --top: only the first N places are answered.
  BoardService top_one(*store, {1, {}, {}, nullptr, {}});
  // Two rows are stored, so a single entry shows the limit at work.
  auto one = Post(top_one, board::kAllScoresPath, Encode({{"api_key", key}, {"board_id", "7"}}));
  EXPECT_EQ(json::parse(one.body)["entries"].size(), 1u);
}

TEST_P(BoardServiceTest, BadInputGetsAClearErrorAndNeverARow) {
  BoardService s(*store, {});
  // One more than the 32 characters allowed.
  const std::string long_name(33, 'x');
  struct Case {
    std::string body;
    int http;
    int code;
    const char* msg;
  };
  // The score is text so that cases can send "lots" or "-1".
  const auto store_form = [&](std::string score, std::string name) {
    return Encode({{"api_key", key}, {"score", score}, {"username", name}, {"board_id", "7"}});
  };
  // Apart from the empty body, each case spoils one thing in an otherwise good store, so the code
  // can only come from that. The second score and the %G1 are written by hand, because Encode
  // would turn the percent sign into %25 and make it valid. Refusals of the content stay at HTTP
  // 200; only the oversized form gets an HTTP error.
  const std::vector<Case> cases = {
      {"", 200, board::kBadForm, "no fields"},
      {store_form("5", "Ana") + "&score=6", 200, board::kBadForm, "more than once"},
      {"api_key=" + key + "&score=5&username=%G1&board_id=7", 200, board::kBadForm, "percent"},
      {Encode({{"score", "5"}, {"username", "Ana"}, {"board_id", "7"}}), 200, board::kUnknownKey,
       "api_key is missing"},
      {Encode({{"api_key", key + "x"}, {"score", "5"}, {"username", "Ana"}, {"board_id", "7"}}),
       200, board::kUnknownKey, "not known"},
      {Encode({{"api_key", other_key}, {"score", "5"}, {"username", "Ana"}, {"board_id", "7"}}),
       200, board::kBoardNotOwned, "not for board 7"},
      {Encode({{"api_key", key}, {"score", "5"}, {"username", "Ana"}}), 200, board::kBadBoardId,
       "board_id is missing"},
      {Encode({{"api_key", key}, {"score", "5"}, {"username", "Ana"}, {"board_id", "seven"}}), 200,
       board::kBadBoardId, "not a whole number"},
      {Encode({{"api_key", key}, {"score", "5"}, {"board_id", "7"}}), 200, board::kBadName,
       "username is missing"},
      {store_form("5", ""), 200, board::kBadName, "username is empty"},
      {store_form("5", long_name), 200, board::kBadName, "longer than 32"},
      {store_form("5", "bad\xFF"), 200, board::kBadName, "UTF-8"},
      {store_form("5",
                  "a\x01"
                  "b"),
       200, board::kBadName, "control character"},
      {Encode({{"api_key", key}, {"username", "Ana"}, {"board_id", "7"}}), 200, board::kBadScore,
       "score is missing"},
      {store_form("-1", "Ana"), 200, board::kBadScore, "negative"},
      {store_form("lots", "Ana"), 200, board::kBadScore, "not a number"},
      {store_form("1000000001", "Ana"), 200, board::kBadScore, "above 1000000000"},
      {store_form("5", std::string(4100, 'x')), 413, board::kFormTooLarge, "4096 bytes"},
  };
  for (const Case& c : cases) {
    // Cut to 120 characters because the last body is over 4 KiB.
    SCOPED_TRACE(c.body.substr(0, 120));
    auto reply = Post(s, board::kStorePath, c.body);
    EXPECT_EQ(reply.http_status, c.http);
    json j = json::parse(reply.body);
    EXPECT_EQ(j["status"]["code"], c.code);
    // Only a part of the message is compared, so its wording can grow around that part.
    EXPECT_NE(j["status"]["msg"].get<std::string>().find(c.msg), std::string::npos) << reply.body;
    EXPECT_EQ(reply.body.find(key), std::string::npos);  // a reply never echoes the key
  }
  // No row is called Ana here, yet the answer is kBadName and not kUserNotFound: the new name is
  // checked before the old one is looked up.
  auto rename = Post(
      s, board::kRenamePath,
      Encode({{"api_key", key}, {"board_id", "7"}, {"new_name", long_name}, {"old_name", "Ana"}}));
  EXPECT_EQ(json::parse(rename.body)["status"]["code"], board::kBadName);
  // The body is a good store, so the content type alone is what refuses it.
  auto not_form = s.Handle(board::kStorePath, "application/json", store_form("5", "Ana"));
  EXPECT_EQ(not_form.http_status, 415);
  // Board 8 is counted too, since one case used its key and a mix-up of boards could have put the
  // row there.
  EXPECT_EQ(store->Count(7), 0);
  EXPECT_EQ(store->Count(8), 0);
}

TEST_P(BoardServiceTest, RequestsThatNeedNoReadingAreAnsweredBeforeTheBody) {
  BoardService s(*store, {});
  struct Case {
    const char* method;
    const char* path;
    // Empty when the request announces no length, as for the GET and the chunked POST.
    std::optional<std::size_t> length;
    bool chunked;
    const char* encoding;
    int http;
    int code;
  };
  // Admit sees only the request line, the headers' facts and the address. 100 << 20 announces
  // 104857600 bytes against a limit of 4096, and is refused on the announcement alone.
  for (const Case& c :
       {Case{"GET", board::kStorePath, std::nullopt, false, "", 405, board::kMethodNotAllowed},
        Case{"POST", "/api/v1/leaderboards/other", 10, false, "", 404, board::kNoSuchPath},
        Case{"POST", "/", 10, false, "", 404, board::kNoSuchPath},
        Case{"POST", board::kStorePath, 100 << 20, false, "", 413, board::kFormTooLarge},
        Case{"POST", board::kStorePath, std::nullopt, true, "", 411, board::kBadForm},
        Case{"POST", board::kStorePath, 10, false, "gzip", 415, board::kNotAForm}}) {
    SCOPED_TRACE(std::string(c.method) + " " + c.path);
    auto reply = s.Admit(c.method, c.path, c.length, c.chunked, c.encoding, "127.0.0.1");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->http_status, c.http);
    EXPECT_EQ(json::parse(reply->body)["status"]["code"], c.code);
    // The body has not been read, so on a connection kept open its bytes would be taken for the
    // next request.
    EXPECT_TRUE(reply->close);
  }
  // An empty result means the request may go on to have its body read; "identity" counts as no
  // encoding.
  EXPECT_FALSE(s.Admit("POST", board::kStorePath, 100, false, "identity", "127.0.0.1"));
}

TEST_P(BoardServiceTest, RateLimitsPerAddressAndPerKey) {
  // Each pair is tokens per second and burst. At 0.5 a second a token takes two seconds to come
  // back, which leaves the calls below time to run before a refill lets an extra one through.
  board::ServiceSettings settings;
  settings.per_address = {0.5, 2};
  settings.per_key = {0.5, 3};
  BoardService s(*store, settings);
  const std::string all = Encode({{"api_key", key}, {"board_id", "7"}});
  // Per address, before the body: two go through, the third waits.
  EXPECT_FALSE(s.Admit("POST", board::kAllScoresPath, 10, false, "", "10.0.0.1"));
  EXPECT_FALSE(s.Admit("POST", board::kAllScoresPath, 10, false, "", "10.0.0.1"));
  // The burst of 2 is spent, and this third call comes before a whole token has returned.
  auto limited = s.Admit("POST", board::kAllScoresPath, 10, false, "", "10.0.0.1");
  ASSERT_TRUE(limited);
  EXPECT_EQ(limited->http_status, 429);
  EXPECT_EQ(json::parse(limited->body)["status"]["code"], board::kTooManyRequests);
  EXPECT_GE(limited->retry_after, 1);
  // A second address has a bucket of its own, still full.
  EXPECT_FALSE(s.Admit("POST", board::kAllScoresPath, 10, false, "", "10.0.0.2"));
  // Per key, from any address: three go through, the fourth waits; another key does not.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Post(s, board::kAllScoresPath, all).http_status, 200);
  // Handle draws on the key's bucket, which the Admit calls above left alone: three replies fit
  // its burst of 3, the fourth does not.
  EXPECT_EQ(Post(s, board::kAllScoresPath, all).http_status, 429);
  EXPECT_EQ(Post(s, board::kAllScoresPath, Encode({{"api_key", other_key}, {"board_id", "8"}}))
                .http_status,
            200);
  // An unknown key spends nobody's tokens.
  BoardService fresh(*store, settings);
  // Five guesses are more than the burst of 3, so if they were charged to a shared bucket or to
  // the board, the good key after them would be refused. A new service is needed because the key's
  // bucket in the first one is empty.
  for (int i = 0; i < 5; ++i)
    Post(fresh, board::kAllScoresPath,
         Encode({{"api_key", "guess" + std::to_string(i)}, {"board_id", "7"}}));
  EXPECT_EQ(Post(fresh, board::kAllScoresPath, all).http_status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, BoardServiceTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

TEST(RateLimiter, RefillsAtItsRateUpToTheBurstAndForgetsIdleSources) {
  using Clock = board::RateLimiter::Clock;
  // Two tokens a second, a burst of 4, and at most 3 sources remembered.
  board::RateLimiter limiter({2, 4}, 3);
  // Take is given the time, so the test moves the clock by hand and needs no sleeping. A new
  // source starts with a full bucket, hence four takes at one instant.
  const Clock::time_point t0 = Clock::now();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.Take("a", t0));
  double wait = 0;
  EXPECT_FALSE(limiter.Take("a", t0, &wait));
  // The bucket is empty and one token at 2 a second takes 1 / 2 = 0.5 s.
  EXPECT_NEAR(wait, 0.5, 1e-9);
  // Half a second brings exactly one token, so one take passes and the next at the same instant
  // fails.
  EXPECT_TRUE(limiter.Take("a", t0 + std::chrono::milliseconds(500)));
  EXPECT_FALSE(limiter.Take("a", t0 + std::chrono::milliseconds(500)));
  // Ten idle seconds fill it to the burst, no further.
  const auto later = t0 + std::chrono::seconds(10);
  // 9.5 s since the last refill would bring 19 tokens; the cap leaves 4.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.Take("a", later));
  EXPECT_FALSE(limiter.Take("a", later));
  // At most three sources are kept; a full bucket is dropped first.
  EXPECT_TRUE(limiter.Take("b", later));
  EXPECT_TRUE(limiter.Take("c", later + std::chrono::seconds(10)));
  // By now "a" and "b" have had ten seconds to fill up while "c" has just spent a token. Dropping
  // a full bucket loses nothing, since a source that comes back starts full anyway.
  EXPECT_TRUE(limiter.Take("d", later + std::chrono::seconds(10)));
  EXPECT_LE(limiter.Tracked(), 3u);
  EXPECT_FALSE(board::RateLimit::Parse("x"));
  EXPECT_FALSE(board::RateLimit::Parse("5/0"));
  // Zero is a valid setting that turns the limit off, unlike the burst of zero above, which does
  // not parse.
  EXPECT_FALSE(board::RateLimit::Parse("0")->enabled());
  EXPECT_EQ(board::RateLimit::Parse("5/9")->burst, 9);
  // Without a burst of its own, a rate of 5 gets twice that, 10.
  EXPECT_EQ(board::RateLimit::Parse("5")->burst, 10);
}

}  // namespace
}  // namespace sw::test

namespace sw::test {
namespace {

// A database that cannot be reached.
class UnreachableStore : public board::BoardStore {
 public:
  // The attribute lets the overrides below end in Fail() without a return value and without a
  // compiler warning. The message carries an address on purpose, so the test can look for it in
  // the reply.
  [[noreturn]] static void Fail() { throw board::StoreError("connection refused by 127.0.0.1:1"); }
  // Every operation throws, so the test holds whichever one the service calls first.
  int SchemaVersion() override { Fail(); }
  std::vector<int> Migrate() override { Fail(); }
  std::optional<board::KeyRecord> FindKey(const std::string&) override { Fail(); }
  board::KeyRecord AddKey(int, const std::string&) override { Fail(); }
  std::vector<board::KeyRecord> Keys() override { Fail(); }
  bool RemoveKey(long long) override { Fail(); }
  board::StoreOutcome StoreScore(int, const std::string&, long long) override { Fail(); }
  board::RenameOutcome Rename(int, const std::string&, const std::string&) override { Fail(); }
  std::vector<board::Entry> Top(int, int) override { Fail(); }
  std::vector<board::StoredEntry> All(int) override { Fail(); }
  long long Count(int) override { Fail(); }
  void Import(int, const std::vector<board::StoredEntry>&,
              const std::vector<board::KeyRecord>&) override {
    Fail();
  }
  std::optional<long long> SubmitRun(const board::RunSubmission&) override { Fail(); }
  std::optional<board::RunRecord> FindRun(long long) override { Fail(); }
  bool VerifyNextRun(const board::RunCheck&) override { Fail(); }
  int RequeueUnfinishedRuns() override { Fail(); }
  std::vector<board::Entry> DayTop(int, const std::string&, int) override { Fail(); }
  std::optional<std::string> VerifiedRecording(long long) override { Fail(); }
};

// The client sends a store again after an HTTP error: a database that is down costs a delay,
// never a store.
TEST(BoardServiceStorage, ADatabaseThatIsDownIsAnHttpErrorSoTheClientTriesAgain) {
  UnreachableStore store;
  board::BoardService s(store, {});
  // A well-formed store, so no check of the form can answer first. The key is one no database has
  // confirmed, and the failed lookup must not be reported as an unknown key.
  auto reply = s.Handle(board::kStorePath, "application/x-www-form-urlencoded",
                        "api_key=k&score=5&username=Ana&board_id=7");
  // Refused input gets HTTP 200 with an error code, which a client takes as final; 503 is what
  // sets a failure worth repeating apart.
  EXPECT_EQ(reply.http_status, 503);
  EXPECT_GT(reply.retry_after, 0);
  EXPECT_EQ(json::parse(reply.body)["status"]["code"], board::kStorageUnavailable);
  EXPECT_NE(reply.detail.find("connection refused"), std::string::npos);  // for the log only
  // The cause goes into detail, while the body sent to the client must not give away where the
  // database is.
  EXPECT_EQ(reply.body.find("127.0.0.1"), std::string::npos);
}

}  // namespace
}  // namespace sw::test
