/*
 * Drives the leaderboard client against a local test service and checks both ends: the requests
 * the service received, and what the controller and its listeners hold afterwards. Control sets
 * the service's boards or queues replies, each used up by one request, after which it answers from
 * its boards again. RunUntil steps the game until an answer has been heard, because nothing
 * arrives within the call that asks. A controller reloads as soon as it is created, so boards,
 * replies and listeners have to be in place before that, and request counts include that first
 * reload.
 */
#include "leaderboard/lb_log_text.h"
#include "leaderboard/lb_store_score.h"
#include "leaderboard_fixture.h"

namespace sw::test {
namespace {

using Result = LB_ChangeUsernameResult;
constexpr const char* kStore = LB_StoreScore::kPath;
constexpr const char* kAll = LB_GetAllScores::kPath;
constexpr const char* kRename = LB_ChangeUsername::kPath;

// Gives the service's boards as an object with the board's number as a text key and its rows as
// [name, points] pairs, without ranks.
json Board(std::initializer_list<std::pair<const char*, int>> rows) {
  json list = json::array();
  for (auto& [name, points] : rows) list.push_back({name, points});
  return {{std::to_string(LeaderboardTest::kBoard), list}};
}

// The body is sent as it stands, so a test can answer with text that is no valid reply. The delay
// is in seconds.
json Raw(const std::string& body, double delay = 0) {
  return {{"kind", "raw"}, {"body", body}, {"delay", delay}};
}

// Ranks are written as given, not worked out from the points, which lets a test send lists that a
// real board might not, such as one name at two ranks.
std::string EntriesJson(std::initializer_list<LB_Entry> entries) {
  json list = json::array();
  for (const LB_Entry& e : entries)
    list.push_back({{"rank", e.rank}, {"name", e.name}, {"points", e.points}});
  return json{{"status", {{"code", 0}, {"msg", "ok"}}}, {"entries", list}}.dump();
}

class LeaderboardClient : public LeaderboardTest {
 protected:
  /// Loads a controller for `s` and waits for the reload it makes on creation.
  LB_Controller* Ready(const LeaderboardSettings& settings) {
    // Listening starts first, since the answer to the controller's own reload would otherwise be
    // missed.
    listener.Listen();
    LB_Controller* c = LoadController(settings);
    // An ASSERT returns without a value and does not compile in a function that returns a pointer,
    // hence EXPECT here.
    EXPECT_NE(c, nullptr);
    // An error reply is an update too, so this also returns for a board that refuses. The update
    // stays in the list: a test's own first reload is updates[1].
    EXPECT_TRUE(RunUntil([&] { return listener.updates.size() == 1; }));
    return c;
  }
  LB_Controller* Ready(TestService& s) { return Ready(SettingsFor(s)); }
  template <class T>
  size_t Count() const {
    // A request lives as an object in the scene until it has been answered, so a count of 0 means
    // that it is finished, not merely sent.
    return engine->scene()->FindObjectsOfType<T>().size();
  }
  Listener listener;
};

TEST_F(LeaderboardClient, FormsCarryTheirFieldsInOrderWithNamesEncoded) {
  TestService& s = StartService();
  LB_Controller* c = Ready(s);
  // A space, "&", "=", "+" and letters beyond ASCII, in both names.
  const std::string name = "Zoë & Ana = 1+1";
  const std::string renamed = "Ægir Ñandú";
  c->StoreScore(11110, name);
  // The rename needs the stored name on the board. Sent together, the two requests could arrive in
  // either order.
  ASSERT_TRUE(RunUntil([&] { return Count<LB_StoreScore>() == 0; }));
  c->ChangeUsername(name, renamed);
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 1; }));

  auto body = [&](const char* path) {
    auto requests = s.Requests(path);
    // Anything but exactly one request gives an empty text, so a request posted twice fails the
    // comparison as well.
    return requests.size() == 1 ? requests[0]["body"].get<std::string>() : "";
  };
  EXPECT_EQ(body(kAll), "api_key=test-key&board_id=7");
  EXPECT_EQ(body(kStore),
            "api_key=test-key&score=11110&username=Zo%C3%AB+%26+Ana+%3D+1%2B1&board_id=7");
  EXPECT_EQ(body(kRename),
            "api_key=test-key&board_id=7&new_name=%C3%86gir+%C3%91and%C3%BA"
            "&old_name=Zo%C3%AB+%26+Ana+%3D+1%2B1");
  for (const json& r : s.Requests())
    EXPECT_EQ(r["content_type"], "application/x-www-form-urlencoded");
  // The service read the names back exactly: the renamed entry comes back as typed.
  EXPECT_EQ(listener.renames[0].first, Result::OK);
  EXPECT_EQ(listener.renames[0].second, Entries({{1, renamed, 11110}}));
  EXPECT_EQ(c->Entries(), Entries({{1, renamed, 11110}}));
  EXPECT_EQ(Count<LB_ChangeUsername>(), 0u);
}

TEST_F(LeaderboardClient, RankIsTheLastExactMatch) {
  TestService& s = StartService();
  s.Control(
      {{"replies",
        {Raw(EntriesJson({{1, "Ana", 900}, {2, "ana", 800}, {3, "Bo", 700}, {4, "Ana", 600}}))}}});
  // Ready is not used here, because it would return after the first answer and the rank before it
  // could not be checked.
  listener.Listen();
  LB_Controller* c = LoadController(SettingsFor(s));
  EXPECT_EQ(c->GetRankForUser("Ana"), 0);  // nothing received yet: an empty list
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 1; }));
  ASSERT_TRUE(c->Entries());
  EXPECT_EQ(c->Entries()->size(), 4u);
  // Ana stands at ranks 1 and 4, and the later one wins. Case counts: "ana" is an entry of its
  // own, and "ANA" is nobody.
  EXPECT_EQ(c->GetRankForUser("Ana"), 4);
  EXPECT_EQ(c->GetRankForUser("ana"), 2);
  EXPECT_EQ(c->GetRankForUser("ANA"), 0);
  EXPECT_EQ(c->GetRankForUser("Bo"), 3);
  EXPECT_EQ(c->GetRankForUser("Cy"), 0);
}

TEST_F(LeaderboardClient, RenameErrorsPassTheCodeAndKeepTheList) {
  TestService& s = StartService();
  s.Control({{"boards", Board({{"Ana", 900}, {"Bo", 500}})}});
  LB_Controller* c = Ready(s);
  // A copy, so the comparisons below are with the list as it was and not with whatever the
  // controller holds by then.
  const LB_Entries before = c->Entries();
  ASSERT_EQ(before, Entries({{1, "Ana", 900}, {2, "Bo", 500}}));

  struct Case {
    const char* from;
    const char* to;
    Result result;
    const char* message;
  };
  for (const Case& k : {Case{"Ana", "Bo", Result::USERNAME_ALREADY_TAKEN, "already taken"},
                        Case{"Cy", "Dee", Result::USER_NOT_FOUND, "user not found"}}) {
    SCOPED_TRACE(k.message);
    size_t n = listener.renames.size();
    c->ChangeUsername(k.from, k.to);
    ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == n + 1; }));
    EXPECT_EQ(listener.renames.back().first, k.result);
    EXPECT_EQ(listener.renames.back().second, before);
    EXPECT_EQ(c->Entries(), before);
    EXPECT_TRUE(Logged(k.message, LogLevel::Warning));
  }
  c->ChangeUsername("Ana", "Cy");
  // The two refusals above were heard as renames as well, which makes this the third.
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 3; }));
  EXPECT_EQ(listener.renames.back().first, Result::OK);
  EXPECT_EQ(c->GetRankForUser("Cy"), 1);
  // An answered rename is never sent again, and its object goes.
  RunFor(0.1f);
  EXPECT_EQ(s.Requests(kRename).size(), 3u);
  EXPECT_EQ(Count<LB_ChangeUsername>(), 0u);
}

TEST_F(LeaderboardClient, ReloadAnsweredWithAnErrorLeavesNoList) {
  TestService& s = StartService();
  s.Control({{"boards", Board({{"Ana", 900}})}});
  LB_Controller* c = Ready(s);
  ASSERT_EQ(c->GetRankForUser("Ana"), 1);
  // A negative code with a message is a complete answer from the service. It differs from a failed
  // exchange, which is posted again without anyone being told.
  s.Control({{"replies", {Raw(R"({"status":{"code":-5,"msg":"board 7 is closed"}})")}}});
  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 2; }));
  // No list at all, which is different from a list without entries: the old entries are dropped,
  // and the rank falls back to 0.
  EXPECT_FALSE(listener.updates[1].has_value());
  EXPECT_FALSE(c->Entries().has_value());
  EXPECT_EQ(c->GetRankForUser("Ana"), 0);
  EXPECT_TRUE(Logged("board 7 is closed", LogLevel::Warning));
  // Longer than the 5 s retry delay, so a wrong second attempt would have reached the service by
  // now.
  RunFor(6);
  EXPECT_EQ(s.Requests(kAll).size(), 2u);  // an error reply is an answer: no retry
}

TEST_F(LeaderboardClient, MissingStatusIsSuccessAndMissingEntriesAnEmptyList) {
  TestService& s = StartService();
  // The reply without a status still carries the board's entries, so the client has to take them
  // without a code to go by.
  s.Control({{"boards", Board({{"Ana", 900}})}, {"replies", {{{"kind", "omit_status"}}}}});
  LB_Controller* c = Ready(s);
  EXPECT_EQ(listener.updates[0], Entries({{1, "Ana", 900}}));
  // The first queued reply was used up by the controller's own reload, so the next one is queued
  // now.
  s.Control({{"replies", {{{"kind", "omit_entries"}}}}});
  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 2; }));
  ASSERT_TRUE(listener.updates[1].has_value());
  EXPECT_TRUE(listener.updates[1]->empty());
}

// A day's board is asked for with its day; its entries carry the run behind each, which a
// reply of an ordinary board, or a run number that cannot be read, leaves at 0.
TEST_F(LeaderboardClient, ADaysBoardIsAskedForWithItsDayAndItsEntriesNameTheirRuns) {
  TestService& s = StartService();
  LB_Controller* c = Ready(s);
  // Set after the first reload, so the two requests can be compared: the earlier body has no day
  // field, the later one has it.
  c->day = "2027-01-03";
  s.Control({{"replies",
              {Raw(R"({"entries": [{"rank": 1, "name": "Ana", "points": 31, "run": 12},)"
                   R"( {"rank": 2, "name": "Bo", "points": 9, "run": "x"}]})")}}});
  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 2; }));
  ASSERT_TRUE(listener.updates[1].has_value());
  ASSERT_EQ(listener.updates[1]->size(), 2u);
  EXPECT_EQ((*listener.updates[1])[0].run, 12);
  // A run number given as text costs the entry its run but does not spoil the reply: both entries
  // are still listed.
  EXPECT_EQ((*listener.updates[1])[1].run, 0);
  const auto asked = s.Requests(kAll);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0]["body"].get<std::string>().find("day="), std::string::npos);
  EXPECT_NE(asked[1]["body"].get<std::string>().find("day=2027-01-03"), std::string::npos);
}

TEST_F(LeaderboardClient, UnreadableRepliesAreErrorRepliesWithAWarning) {
  TestService& s = StartService();
  LB_Controller* c = Ready(s);
  // Each row breaks the reply in another way, and one bad field is enough to refuse it whole. The
  // oversize row is 3 * 524288 = 1572864 bytes, which is past what the client accepts.
  const json cases[] = {
      Raw("{\"status\": {\"code\": 0, "),                                  // not JSON
      {{"kind", "oversize"}, {"bytes", 3 << 19}},                          // 1.5 MiB
      Raw(R"({"status": {"code": "none"}})"),                              // a code that is text
      Raw(R"({"status": {"code": 0}, "entries": {"rank": 1}})"),           // entries not a list
      Raw(R"({"entries": [{"rank": 1.5, "name": "Ana", "points": 3}]})"),  // half a rank
      Raw(R"([1, 2, 3])"),                                                 // not an object
  };
  for (const json& reply : cases) {
    SCOPED_TRACE(reply.dump().substr(0, 80));
    size_t n = listener.updates.size();
    // Counts lines of every level. The log is not cleared between cases, so its growth shows that
    // this reply was logged too and that the text found is not just left from the case before.
    size_t warnings = logs.size();
    s.Control({{"replies", {reply}}});
    c->ReloadLeaderboard();
    ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == n + 1; }));
    EXPECT_FALSE(listener.updates.back().has_value());
    EXPECT_GT(logs.size(), warnings);
    EXPECT_TRUE(Logged("cannot be read", LogLevel::Warning));
  }
  // A rename answered so gets a result of its own, never OK.
  s.Control({{"replies", {Raw("<html>")}}});
  c->ChangeUsername("Ana", "Bo");
  ASSERT_TRUE(RunUntil([&] { return listener.renames.size() == 1; }));
  EXPECT_EQ(listener.renames[0].first, Result::INVALID_REPLY);
  RunFor(6);
  // One request from Ready and one for each of the six cases make 7. The 6 s before this leave
  // room for a retry, and none came.
  EXPECT_EQ(s.Requests(kAll).size(), 1u + std::size(cases));
  EXPECT_EQ(s.Requests(kRename).size(), 1u);
}

// Each way an exchange can fail: the same request is posted again 5 s (game time) later and
// nobody hears of the failure.
struct Failure {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  json reply;
  float timeout = 30;  // the exchange's time-out, real seconds
  float lasts = 0;     // how long the failed exchange takes before it counts as failed
};

class LeaderboardRetry : public LeaderboardClient, public testing::WithParamInterface<Failure> {};

TEST_P(LeaderboardRetry, FailedExchangeIsPostedAgainAfterFiveSeconds) {
  const Failure& f = GetParam();
  TestService& s = StartService();
  // A single failing reply is queued, so the second attempt is answered from the board.
  s.Control({{"boards", Board({{"Ana", 900}})}, {"replies", {f.reply}}});
  LeaderboardSettings settings = SettingsFor(s);
  settings.timeout_seconds = f.timeout;
  listener.Listen();
  LoadController(settings);
  // Holds the game time of the frame in which each request was first seen at the service, so it is
  // exact to about a frame.
  std::vector<double> arrivals;
  ASSERT_TRUE(RunUntil([&] {
    while (s.Requests(kAll).size() > arrivals.size()) arrivals.push_back(Time::time());
    return !listener.updates.empty();
  }));
  // The failed attempt and one more. A success ends the retries.
  ASSERT_EQ(arrivals.size(), 2u);
  // The wait starts when the exchange has failed, not when it was sent. For "slow" that is 1.5 s
  // of time-out and then 5 s, about 6.5 s, within the 5 to 7 s allowed; for "http500" the range is
  // 5 to 5.5 s.
  const double gap = arrivals[1] - arrivals[0];
  EXPECT_GE(gap, LB_Request::kRetryDelay);
  // Frames keep to real time while in flight; the slack is for a slow handshake.
  EXPECT_LE(gap, LB_Request::kRetryDelay + f.lasts + 0.5);
  // The listener hears of the success alone; the failure before it brought no update.
  ASSERT_EQ(listener.updates.size(), 1u);
  EXPECT_EQ(listener.updates[0], Entries({{1, "Ana", 900}}));
}

// In "slow" the service answers after 4 s but the client gives up at 1.5 s, so the late answer
// must not count.
INSTANTIATE_TEST_SUITE_P(
    Failures, LeaderboardRetry,
    testing::Values(Failure{"http500", {{"kind", "http"}, {"status", 500}}},
                    Failure{"http404", {{"kind", "http"}, {"status", 404}}},
                    Failure{"dropped", {{"kind", "drop"}}},
                    Failure{"slow", {{"kind", "normal"}, {"delay", 4.0}}, 1.5f, 1.5f}),
    [](const testing::TestParamInfo<Failure>& p) { return p.param.name; });

TEST_F(LeaderboardClient, StoreWhileTheServiceIsDownArrivesOnAFiveSecondBeatAcrossALoad) {
  // Nothing listens on this port yet. The settings are filled in by hand because there is no
  // service to take them from, and the port is handed to the service when it starts.
  const int port = TestService::FreePort();
  LeaderboardSettings settings;
  settings.url = "https://127.0.0.1:" + std::to_string(port);
  settings.api_key = kKey;
  settings.board_id = kBoard;
  settings.ca_file = (dir / "certs" / "ca.pem").string();  // made when the service starts
  listener.Listen();
  LB_Controller* c = LoadController(settings);
  const double t0 = Time::time();
  c->StoreScore(11110, "Ana");
  // Covers the attempts at 0 and 5 s and stops between two beats, so the scene changes while the
  // store is waiting for its next try.
  RunFor(7);
  // A new scene brings a second controller, which goes; the store goes on.
  engine->LoadScene("Board");
  Frame();
  EXPECT_EQ(LB_Controller::instance.get(), c);
  EXPECT_EQ(Count<LB_Controller>(), 1u);
  EXPECT_EQ(Count<LB_StoreScore>(), 1u);
  // Brings the time to 12 s, past the third attempt at 10 s and before the one at 15 s, which is
  // the first to find the service.
  RunFor(5);
  TestService::Options at_port;
  at_port.port = port;
  TestService& s = StartService(at_port);
  ASSERT_TRUE(s.ok());
  // Below zero means not arrived yet. The time is taken once, in the first frame that sees the
  // request, while the loop goes on until the store's object is gone.
  double arrived = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (arrived < 0 && !s.Requests(kStore).empty()) arrived = Time::time();
    return arrived >= 0 && Count<LB_StoreScore>() == 0;
  }));
  // Tried at 0, 5 and 10 s while nothing listened; through at 15 s.
  EXPECT_GE(arrived - t0, 3 * LB_Request::kRetryDelay);
  EXPECT_LE(arrived - t0, 3 * LB_Request::kRetryDelay + 0.5);
  // The attempts before the service started reached nobody, so the score is stored once.
  EXPECT_EQ(s.Requests(kStore).size(), 1u);
}

TEST_F(LeaderboardClient, SecondControllerRemovesItselfAndTheFirstKeepsItsList) {
  TestService& s = StartService();
  s.Control({{"boards", Board({{"Ana", 900}})}});
  LB_Controller* c = Ready(s);
  engine->LoadScene("Board");
  Frame();
  EXPECT_EQ(LB_Controller::instance.get(), c);
  // The first controller has moved into the new scene, and its list has come with it.
  EXPECT_EQ(c->scene(), engine->scene());
  EXPECT_EQ(Count<LB_Controller>(), 1u);
  EXPECT_EQ(c->Entries(), Entries({{1, "Ana", 900}}));
  RunFor(1);
  EXPECT_EQ(s.Requests(kAll).size(), 1u);  // the second one asked for nothing
  // The first still works from the new scene, templates and all.
  c->StoreScore(5, "Bo");
  c->ReloadLeaderboard();
  // The two go out together: either may arrive first.
  ASSERT_TRUE(RunUntil(
      [&] { return listener.updates.size() == 2 && !s.Requests(kStore).empty(); }));
  EXPECT_EQ(s.Requests(kStore).size(), 1u);
}

TEST_F(LeaderboardClient, TwoReloadsBeforeTheFirstAnswerGetTheFirstAnswerTwice) {
  TestService& s = StartService();
  LB_Controller* c = Ready(s);
  const std::string first = EntriesJson({{1, "First", 2}});
  const std::string second = EntriesJson({{1, "Second", 1}});
  // Replies are handed out in order of arrival, so it does not matter which reload gets in first.
  // The delays, 0.2 and 0.8 s, keep the answers well apart and in this order.
  s.Control({{"replies", {Raw(first, 0.2), Raw(second, 0.8)}}});
  std::vector<LB_Entries> answers;
  // The delegate is shared by all such requests, so the test's own callback sees both answers,
  // while the controller's listeners show what became of them.
  LB_GetAllScores::OnFinishedDelegate.AddCallback(
      [&](const LB_Entries& e) { answers.push_back(e); });
  c->ReloadLeaderboard();
  c->ReloadLeaderboard();
  ASSERT_TRUE(RunUntil([&] { return answers.size() == 2; }));
  EXPECT_EQ(answers[0], Entries({{1, "First", 2}}));
  EXPECT_EQ(answers[1], Entries({{1, "Second", 1}}));
  ASSERT_EQ(listener.updates.size(), 3u);
  // The first answer settles both waiting reloads, which gives two equal updates. When the second
  // answer comes, the controller is no longer waiting, so it changes neither the updates nor the
  // list.
  EXPECT_EQ(listener.updates[1], Entries({{1, "First", 2}}));
  EXPECT_EQ(listener.updates[2], Entries({{1, "First", 2}}));
  EXPECT_EQ(c->Entries(), Entries({{1, "First", 2}}));
  EXPECT_EQ(LB_GetAllScores::OnFinishedDelegate.Count(), 1u);  // only the test's own
}

// A certificate the game cannot trust: the handshake fails, nothing reaches the service, and
// the request is posted again 5 s later like any transport failure.
struct Untrusted {
  const char* name;
  const char* san;
  // Whether the settings name the CA file. Without it the issuer is unknown to the client, even if
  // the certificate's address is right.
  bool name_ca;
};

class LeaderboardTls : public LeaderboardClient, public testing::WithParamInterface<Untrusted> {};

TEST_P(LeaderboardTls, UntrustedCertificateIsATransportFailureAndRetried) {
  const Untrusted& u = GetParam();
  TestService::Options options;
  options.san = u.san;
  TestService& s = StartService(options);
  LeaderboardSettings settings = SettingsFor(s);
  if (!u.name_ca) settings.ca_file.clear();
  listener.Listen();
  LoadController(settings);
  ASSERT_TRUE(RunUntil([&] { return s.Events("connection").size() == 1; }));
  // Long enough for the second attempt at 5 s and too short for a third at 10 s, hence exactly two
  // connections.
  RunFor(LB_Request::kRetryDelay + 0.5f);
  EXPECT_EQ(s.Events("connection").size(), 2u);
  // Connections were opened, but the handshake failed before a request was sent, so the form with
  // the key in it never left the client.
  EXPECT_TRUE(s.Requests().empty());
  EXPECT_TRUE(listener.updates.empty());
  EXPECT_TRUE(Logged("did not get through", LogLevel::Info));
}

// Each row has one thing wrong: the first has the right address but an unnamed CA, the second a
// named CA but another host.
INSTANTIATE_TEST_SUITE_P(Certificates, LeaderboardTls,
                         testing::Values(Untrusted{"ca_not_named", "IP:127.0.0.1,DNS:localhost",
                                                   false},
                                         Untrusted{"other_host", "DNS:elsewhere.invalid", true}),
                         [](const testing::TestParamInfo<Untrusted>& p) { return p.param.name; });

TEST_F(LeaderboardClient, NamingTheCaLetsTheNextAttemptThrough) {
  TestService& s = StartService();
  LeaderboardSettings settings = SettingsFor(s);
  settings.ca_file.clear();
  listener.Listen();
  LoadController(settings);
  ASSERT_TRUE(RunUntil([&] { return s.Events("connection").size() == 1; }));
  // Changed while the request waits for its retry. The next attempt succeeds without a new reload,
  // so settings are read at each attempt and not kept from the first.
  LeaderboardSettings::SetCurrent(SettingsFor(s));
  ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == 1; }));
  EXPECT_EQ(s.Requests(kAll).size(), 1u);
}

TEST_F(LeaderboardClient, PlainHttpReachesAServiceOnThisMachine) {
  TestService::Options options;
  options.plain = true;
  TestService& s = StartService(options);
  ASSERT_EQ(s.url().rfind("http://", 0), 0u);
  Ready(s);
  EXPECT_EQ(s.Requests(kAll).size(), 1u);
}

TEST_F(LeaderboardClient, TheKeyNeverReachesTheLog) {
  TestService& s = StartService();
  LeaderboardSettings settings = SettingsFor(s);
  settings.api_key = "Zq8-secret key";  // the service echoes a key it does not know
  Ready(settings);
  // An unknown key gets an error reply, so the update that Ready waited for carries no list.
  EXPECT_FALSE(listener.updates[0].has_value());
  EXPECT_TRUE(Logged("no board for key ***", LogLevel::Warning));
  // Searches for the start of the key alone: the space in it may be written differently once
  // encoded, but these letters stay the same, and a part of the key would be found too.
  EXPECT_EQ(AllLogs().find("Zq8"), std::string::npos) << AllLogs();
}

// The service's message is its own text: in the log it is one line, escaped and cut short, so
// it cannot forge lines or drive the terminal.
TEST_F(LeaderboardClient, TheServicesMessageIsOneShortEscapedLine) {
  TestService& s = StartService();
  LB_Controller* c = Ready(s);
  // Holds a line break, a carriage return, terminal sequences, a bell, a control character beyond
  // ASCII and a backslash. The backslash is doubled in the log, so that an escape can be told from
  // the same characters typed in the message.
  const std::string forged = "closed\n[error] forged line\r\x1b[2J\x1b]0;title\x07\xc2\x9b\\";
  const std::string flood(100 * 1024, 'A');
  // Each character takes two bytes, 2000 in all. With the "A" in front, 149 of them end at byte
  // 299 and the next would need bytes 300 and 301, so a cut at 300 has to step back: 298 bytes are
  // kept and 1702 cut.
  std::string accents;
  for (int i = 0; i < 1000; ++i) accents += "\xc3\xa9";
  struct Case {
    std::string msg;
    std::string logged;  // how the line begins
  };
  for (const Case& k : {Case{forged,
                             "closed\\n[error] forged line\\r\\x1b[2J\\x1b]0;title\\x07"
                             "\\xc2\\x9b\\\\"},
                        Case{flood, std::string(kLoggedTextBytes, 'A') + " ... (" +
                                        std::to_string(flood.size() - kLoggedTextBytes) +
                                        " bytes cut)"},
                        // Cut at a whole character, never inside one.
                        Case{"A" + accents, "A" + accents.substr(0, 298) + " ... (" +
                                                std::to_string(accents.size() - 298) +
                                                " bytes cut)"}}) {
    SCOPED_TRACE(k.logged.substr(0, 40));
    // Cleared for each case, so that the count below finds this reply's warning and no earlier
    // one. A line break let through could then not hide among other lines.
    logs.clear();
    const size_t n = listener.updates.size();
    // dump escapes the control characters for the way over and throws on broken UTF-8, so the
    // message has to be valid UTF-8 and reaches the client unchanged.
    s.Control({{"replies", {Raw(json{{"status", {{"code", -2}, {"msg", k.msg}}}}.dump())}}});
    c->ReloadLeaderboard();
    ASSERT_TRUE(RunUntil([&] { return listener.updates.size() == n + 1; }));
    std::vector<std::string> warnings;
    for (auto& [level, line] : logs)
      if (level == LogLevel::Warning) warnings.push_back(line);
    ASSERT_EQ(warnings.size(), 1u) << AllLogs();
    EXPECT_EQ(warnings[0], k.logged);
    // The cast matters where char is signed: the bytes of an accented letter would be negative
    // there and count as below 0x20.
    for (char ch : warnings[0]) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f);
  }
}

TEST_F(LeaderboardClient, WithoutAnAddressNothingIsSent) {
  listener.Listen();
  // Default settings have no address. The controller is still created, so callers can use it
  // without a check for null and ask IsSetUp instead.
  LB_Controller* c = LoadController(LeaderboardSettings{});
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->IsSetUp());
  c->StoreScore(1, "Ana");
  c->ChangeUsername("Ana", "Bo");
  c->ReloadLeaderboard();
  EXPECT_EQ(Http::InFlight(), 0);
  // Outlasts the retry delay, so a request put off rather than dropped would show.
  RunFor(6);
  EXPECT_EQ(Count<LB_StoreScore>(), 0u);
  EXPECT_EQ(Count<LB_ChangeUsername>(), 0u);
  // Callers are not told that nothing was sent: neither the reload nor the rename reports back.
  EXPECT_TRUE(listener.updates.empty());
  EXPECT_TRUE(listener.renames.empty());
}

}  // namespace
}  // namespace sw::test
