// The day's runs end to end with the game itself as verifier: a short daily run of the built-in
// player is handed in, replayed headless under limits and put on the day's board; what cannot
// count is refused before a replay, and a claim its replay does not reach is refused after.
#include <nlohmann/json.hpp>

#include "board/run_head.h"
#include "board/run_verifier.h"
#include "board_fixture.h"
#include "platform/crypto/openssl_primitives.h"

namespace sw::test {
namespace {

using nlohmann::json;

// Records one short run with the real game program, then hands it to a service object in this
// process and follows it through submission, replay and the day's board. The recording is made
// once and shared by the suite, while each test gets its own database, key, verifier and service.
// No worker runs in the background: a submitted run stays queued until a test calls VerifyNextRun
// with the verifier. Requests go through Post, which returns the JSON answer with the HTTP status
// added.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Encodes the values only, so field names must be plain text already. Base64 depends on it: a bare
// + would be read as a space by a form decoder, so it is sent as %2B.
std::string Form(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out;
  for (const auto& [k, v] : fields) {
    if (!out.empty()) out += '&';
    out += k + '=';
    // Unsigned matters: a negative char is not a valid argument for isalnum, and as %02X it would
    // print more than two digits.
    for (unsigned char c : v) {
      if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
        out += static_cast<char>(c);
      } else {
        // Room for the percent sign, two digits and the closing null.
        char hex[4];
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
      }
    }
  }
  return out;
}

class VerifiedRuns : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempFolder;
    const fs::path file = folder_->path() / "daily.swreplay";
    // Two waves played by the built-in player fix what the tests may claim: wave 2 is true,
    // anything higher is not.
    const std::string command = std::string("'") + SPELLWAVE_PROGRAM +
                                "' --headless --autoplay --daily --waves 2 --data-dir '" +
                                (folder_->path() / "game").string() + "' --record '" +
                                file.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    recording_ = new std::string(Slurp(file));
  }
  static void TearDownTestSuite() {
    delete recording_;
    delete folder_;
  }
  void SetUp() override {
    store = board::OpenBoardStore("sqlite:" + (folder.path() / "board.sqlite").string());
    store->Migrate();
    key = board::NewApiKey();
    store->AddKey(7, board::HashApiKey(key));
    verifier = std::make_unique<board::RunVerifier>(
        std::vector<board::VerifierBuild>{board::ProbeVerifier(SPELLWAVE_PROGRAM)},
        board::VerifyLimits{});
    board::ServiceSettings settings;
    // The service gets a bare pointer, so the verifier has to outlive it. The member order sees to
    // that, as members are destroyed last to first.
    settings.verifier = verifier.get();
    settings.per_key = settings.per_address = board::RateLimit{0, 0};
    service = std::make_unique<board::BoardService>(*store, settings);
  }
  // Adds the test's key and board 7 in front of the given fields. A body that is not JSON makes
  // the parse throw, which fails the test.
  json Post(const char* path, std::vector<std::pair<std::string, std::string>> fields) {
    fields.insert(fields.begin(), {{"api_key", key}, {"board_id", "7"}});
    auto r = service->Handle(path, "application/x-www-form-urlencoded", Form(fields));
    json j = json::parse(r.body);
    j["http"] = r.http_status;
    return j;
  }
  // The claimed wave travels in the score field, and the recording as Base64.
  json Submit(const std::string& name, int wave, const std::string& bytes, double seconds) {
    const std::vector<uint8_t> raw(bytes.begin(), bytes.end());
    return Post(board::kSubmitRunPath, {{"username", name},
                                        {"score", std::to_string(wave)},
                                        {"seconds", std::to_string(seconds)},
                                        {"recording", crypto::Base64Encode(raw)}});
  }
  // Asks the game to replay the shared recording and takes the game time from the JSON it prints.
  // The static local keeps the answer, so only the first call pays for a replay. Error output is
  // dropped so that it cannot mix with the JSON.
  double Seconds() {
    static double seconds = [] {
      const fs::path f = folder_->path() / "daily.swreplay";
      const std::string command = std::string("'") + SPELLWAVE_PROGRAM + "' --headless --verify --replay '" +
                                  f.string() + "' 2>/dev/null";
      FILE* p = popen(command.c_str(), "r");
      char line[2048] = {};
      const size_t n = fread(line, 1, sizeof line - 1, p);
      pclose(p);
      return json::parse(std::string(line, n))["seconds"].get<double>();
    }();
    return seconds;
  }

  static TempFolder* folder_;
  static std::string* recording_;
  // Declared first and so destroyed last: the store has let go of its database file by the time
  // the folder goes.
  TempFolder folder;
  std::unique_ptr<board::BoardStore> store;
  std::string key;
  std::unique_ptr<board::RunVerifier> verifier;
  std::unique_ptr<board::BoardService> service;
};
TempFolder* VerifiedRuns::folder_ = nullptr;
std::string* VerifiedRuns::recording_ = nullptr;

TEST_F(VerifiedRuns, ARunThatReplaysAsClaimedGoesOnTheDaysBoardAndItsRecordingIsServed) {
  const json queued = Submit("Ana", 2, *recording_, Seconds());
  ASSERT_EQ(queued["status"]["code"], 0) << queued.dump();
  const long long id = queued["run"]["id"];
  // The same recording is taken once, whoever hands it in.
  const json raised = Submit("Bo", 9, *recording_, Seconds());
  // Neither the new name nor the higher claim of wave 9 makes it a new run; the recording alone
  // decides.
  EXPECT_EQ(raised["status"]["code"], board::kRunSubmittedBefore);
  EXPECT_EQ(Post(board::kRunStatusPath, {{"run", std::to_string(id)}})["run"]["state"], "queued");
  // Verifies until the call returns false, which means no run is waiting.
  while (store->VerifyNextRun([&](long long, const board::RunSubmission& r) {
    return verifier->Verify(r);
  })) {
  }
  const json status = Post(board::kRunStatusPath, {{"run", std::to_string(id)}});
  EXPECT_EQ(status["run"]["state"], "verified") << status.dump();
  EXPECT_EQ(status["run"]["wave"], 2);
  std::string why;
  const auto head = board::ReadRunHead(*recording_, &why);
  ASSERT_TRUE(head) << why;
  // The day is taken from the recording, not from the clock, so the test still finds the right
  // board when midnight UTC passes after the recording was made.
  const json today = Post(board::kAllScoresPath, {{"day", board::DayText(head->utc_day)}});
  // A single entry also shows that Bo's second submission left nothing behind.
  ASSERT_EQ(today["entries"].size(), 1u) << today.dump();
  EXPECT_EQ(today["entries"][0]["name"], "Ana");
  EXPECT_EQ(today["entries"][0]["points"], 2);
  EXPECT_EQ(today["entries"][0]["run"], id);
  EXPECT_TRUE(Post(board::kAllScoresPath, {})["entries"].empty()) << "the ordinary board is apart";
  const auto served = service->Get(board::kRunRecordingPrefix + std::to_string(id));
  EXPECT_EQ(served.http_status, 200);
  // The recording has to come back byte for byte, so that anyone can replay what was verified.
  EXPECT_EQ(served.body, *recording_);
  EXPECT_EQ(service->Get(std::string(board::kRunRecordingPrefix) + "999").http_status, 404);
}

TEST_F(VerifiedRuns, AClaimItsReplayDoesNotReachIsRefusedInOneLine) {
  // The recording's run reached wave 2; the claim is wave 5.
  const json claimed = Submit("Bo", 5, *recording_, Seconds());
  // The false claim is accepted at first, because only the replay can show which wave was reached.
  ASSERT_EQ(claimed["status"]["code"], 0);
  ASSERT_TRUE(store->VerifyNextRun(
      [&](long long, const board::RunSubmission& r) { return verifier->Verify(r); }));
  const json status = Post(board::kRunStatusPath, {{"run", std::to_string(claimed["run"]["id"].get<long long>())}});
  EXPECT_EQ(status["run"]["state"], "refused");
  EXPECT_EQ(status["run"]["reason"], "it claims wave 5; its replay reached wave 2");
}

TEST_F(VerifiedRuns, WhatCannotCountIsRefusedBeforeAnyReplay) {
  std::string damaged = *recording_;
  // One flipped bit in the middle is enough to have the recording refused.
  damaged[damaged.size() / 2] ^= 1;
  std::string other_build = *recording_;
  other_build[14] ^= 1;  // inside the game version's text
  struct Case {
    std::string bytes;
    int code;
  };
  // The last case is one byte over the limit and no recording either, so its expected code shows
  // that size is judged before content.
  const Case cases[] = {
      {"not a recording at all", board::kBadRecording},
      {damaged, board::kBadRecording},
      {other_build, board::kOtherBuild},
      {std::string(board::kMaxRunRecordingBytes + 1, 'x'), board::kRecordingTooLarge},
  };
  for (const Case& c : cases) {
    // Name, claim and seconds are in order here, which leaves the recording as the only reason to
    // refuse.
    const json r = Submit("Ana", 2, c.bytes, Seconds());
    EXPECT_EQ(r["status"]["code"], c.code) << r.dump();
  }
  // "AAAA" is valid Base64, so the seconds field is what makes the form bad, and that is reported
  // ahead of the recording's content.
  EXPECT_EQ(Post(board::kSubmitRunPath, {{"username", "Ana"}, {"score", "2"}, {"seconds", "soon"},
                                         {"recording", "AAAA"}})["status"]["code"],
            board::kBadForm);
  // Here the seconds are fine, but an exclamation mark is not in the Base64 alphabet.
  EXPECT_EQ(Post(board::kSubmitRunPath, {{"username", "Ana"}, {"score", "2"}, {"seconds", "1"},
                                         {"recording", "!!!!"}})["status"]["code"],
            board::kBadRecording);
  // Text that is no date gets the same code as a day that is not open, instead of an empty board.
  EXPECT_EQ(Post(board::kAllScoresPath, {{"day", "yesterday"}})["status"]["code"], board::kOtherDay);
  // Nothing of that was queued.
  EXPECT_FALSE(store->VerifyNextRun([](long long, const board::RunSubmission&) {
    ADD_FAILURE() << "nothing should have been queued";
    return board::RunVerdict{};
  }));
}

}  // namespace
}  // namespace sw::test
