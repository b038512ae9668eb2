// Recordings made and played by the game program itself, headless, as a player's command line
// would: the replay reaches the same end, refuses a game with other data, stops where a run
// plays out differently, and never writes the player's store.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/files/files.h"
#include "replay/recording.h"
#include "replay/recording_files.h"
#include "replay/session.h"

namespace sw::replay {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string output;
};

// Runs the game with `args` (and `env` before it), its output (standard error too unless
// `output_only`) and status.
Ran Game(const std::string& args, const std::string& env = "", bool output_only = false) {
  const std::string command =
      env + " '" SPELLWAVE_PROGRAM "' " + args + (output_only ? " 2>/dev/null" : " 2>&1");
  Ran r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string Slurp(const fs::path& path) {
  std::string text;
  files::ReadFile(path, text);
  return text;
}

// The game's part of a report: what a replay must reach again.
nlohmann::json GamePart(const fs::path& report) {
  nlohmann::json j = nlohmann::json::parse(Slurp(report));
  return {{"end", j["end"]},
          {"final_wave", j["final_wave"]},
          {"soul_orbs", j["soul_orbs"]},
          {"waves", j["waves"]},
          {"transcendences", j["transcendences"]}};
}

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("replay_run_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    data = (dir / "data").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  // A headless run of the built-in player, recorded to `file`.
  void Record(const std::string& options, const fs::path& file, const fs::path& report) {
    Ran r = Game("--headless --autoplay --data-dir '" + data + "' --record '" + file.string() +
                 "' --report '" + report.string() + "' " + options);
    ASSERT_EQ(r.status, 0) << r.output;
    ASSERT_TRUE(fs::exists(file)) << r.output;
  }

  fs::path dir;
  std::string data;
};

TEST_F(ReplayRun, AReplayReachesTheSameWavesShopsAndReport) {
  const fs::path file = dir / "run.swreplay";
  Record("--seed 11 --waves 3", file, dir / "recorded.json");
  Ran r = Game("--headless --replay '" + file.string() + "' --data-dir '" + data + "' --report '" +
               (dir / "replayed.json").string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const nlohmann::json recorded = GamePart(dir / "recorded.json");
  EXPECT_EQ(recorded["end"], "waves");
  ASSERT_EQ(recorded["waves"].size(), 3u);
  EXPECT_TRUE(recorded["waves"][0].contains("shop"));
  EXPECT_EQ(GamePart(dir / "replayed.json"), recorded);
}

// A run to the mage's death writes the score and progress; its replay writes nothing of the
// player's: the store file is byte for byte what it was, and no new recording appears.
TEST_F(ReplayRun, AReplayToTheDeathLeavesThePlayersStoreAlone) {
  const fs::path file = dir / "death.swreplay";
  Record("--seed 4 --start-wave 40", file, dir / "recorded.json");
  const nlohmann::json recorded = GamePart(dir / "recorded.json");
  ASSERT_EQ(recorded["end"], "death");
  std::map<fs::path, std::string> before;
  for (const auto& f : fs::recursive_directory_iterator(data))
    if (f.is_regular_file() && f.path().filename() != "spellwave.log")
      before[f.path()] = Slurp(f.path());
  ASSERT_FALSE(before.empty());

  Ran r = Game("--headless --replay '" + file.string() + "' --data-dir '" + data + "' --report '" +
               (dir / "replayed.json").string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(GamePart(dir / "replayed.json"), recorded);
  std::map<fs::path, std::string> after;
  for (const auto& f : fs::recursive_directory_iterator(data))
    if (f.is_regular_file() && f.path().filename() != "spellwave.log")
      after[f.path()] = Slurp(f.path());
  EXPECT_EQ(after, before);
}

TEST_F(ReplayRun, OtherDataFilesAreRefusedInOneLine) {
  const fs::path file = dir / "run.swreplay";
  Record("--seed 3 --waves 1", file, dir / "recorded.json");
  // The same game with one tuning value changed.
  const fs::path other = dir / "other-data";
  fs::copy(files::GameDataPath("tuning.json").parent_path(), other, fs::copy_options::recursive);
  nlohmann::json tuning = nlohmann::json::parse(Slurp(other / "tuning.json"));
  ASSERT_FALSE(tuning.empty());
  bool changed = false;
  std::function<void(nlohmann::json&)> bump = [&](nlohmann::json& j) {
    for (auto& v : j) {
      if (changed) return;
      if (v.is_number_integer() && v.get<long>() > 1) {
        v = v.get<long>() + 1;
        changed = true;
      } else if (v.is_structured()) {
        bump(v);
      }
    }
  };
  bump(tuning);
  ASSERT_TRUE(changed);
  std::ofstream(other / "tuning.json") << tuning.dump(2);

  Ran r = Game("--headless --replay '" + file.string() + "' --data-dir '" + data + "'",
               "SPELLWAVE_DATA='" + other.string() + "'");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("made with other data files"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
}

// A recording whose check values no longer match what the game does (a wave's, or the state's
// at the end), or whose header was changed after it was recorded, stops with one line, instead
// of showing another run as this one.
TEST_F(ReplayRun, APlaybackThatGoesDifferentlyStops) {
  const fs::path file = dir / "run.swreplay";
  Record("--seed 5 --waves 1", file, dir / "recorded.json");
  Recording recorded;
  std::string error;
  ASSERT_TRUE(DecodeRecording(Slurp(file), recorded, error)) << error;
  ASSERT_EQ(recorded.checks.size(), 1u);
  struct Case {
    std::function<void(Recording&)> change;
    const char* says;
  };
  const Case cases[] = {
      {[](Recording& r) { r.checks[0].value ^= 1; },
       "went differently from the recorded run at wave 1"},
      {[](Recording& r) { r.final_check ^= 1; }, "ended differently from the recorded run"},
      {[](Recording& r) { r.checks.clear(); }, "went past the recorded run at wave 1"},
      // A header edited after the run, its closing hash made again: what the report would
      // claim (the seed, the day) or what the run began from no longer matches its checks.
      {[](Recording& r) { r.seed += 1; }, "went differently from the recorded run at wave 1"},
      {[](Recording& r) { r.utc_day += 1; }, "went differently from the recorded run at wave 1"},
      {[](Recording& r) { r.invulnerable = !r.invulnerable; },
       "went differently from the recorded run at wave 1"},
      {[](Recording& r) { r.store.emplace_back("soul_orbs", "999"); },
       "went differently from the recorded run at wave 1"},
      // A recording of the format before, whose checks cover less, is refused as such.
      {[](Recording& r) { r.format = 2; },
       "the recording is in format 2; this game reads format 3"},
  };
  for (const Case& c : cases) {
    Recording changed = recorded;
    c.change(changed);
    ASSERT_TRUE(WriteRecordingFile(file, EncodeRecording(changed), error)) << error;
    Ran r = Game("--headless --replay '" + file.string() + "' --data-dir '" + data + "'");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST_F(ReplayRun, WhatIsNotARecordingIsRefused) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const fs::path file = dir / "run.swreplay";
  Record("--seed 2 --waves 1", file, dir / "recorded.json");
  const std::string good = Slurp(file);
  const Case cases[] = {
      {"text", "hello, this is no recording\n", "not a Spellwave recording"},
      {"cut", good.substr(0, good.size() / 2), "damaged or cut off"},
      {"empty", "", "not a Spellwave recording"},
  };
  for (const Case& c : cases) {
    const fs::path bad = dir / (std::string(c.name) + ".swreplay");
    std::ofstream(bad, std::ios::binary) << c.bytes;
    Ran r = Game("--headless --replay '" + bad.string() + "' --data-dir '" + data + "'");
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.name << ": " << r.output;
  }
  Ran missing = Game("--headless --replay '" + (dir / "none").string() + "'");
  EXPECT_EQ(missing.status, 1) << missing.output;
  EXPECT_NE(missing.output.find("cannot read the recording"), std::string::npos);
}

// A recording is checked as it is read: a device that never ends and a file past any
// recording's size are refused at once, in one line, without being read whole.
TEST_F(ReplayRun, AnEndlessOrHugeFileIsRefusedAsItIsRead) {
  const fs::path file = dir / "run.swreplay";
  Record("--seed 2 --waves 1", file, dir / "recorded.json");
  const fs::path huge = dir / "huge.swreplay";
  std::ofstream(huge, std::ios::binary) << Slurp(file);
  fs::resize_file(huge, kMaxRecordingBytes + 1);  // sparse: no disk spent
  struct Case {
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"/dev/zero", "/dev/zero: not a Spellwave recording"},
      {huge.string(), "larger than 64 MiB"},
  };
  for (const Case& c : cases) {
    Ran r = Game("--headless --replay '" + c.path + "' --data-dir '" + data + "'");
    EXPECT_EQ(r.status, 1) << c.path << ": " << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.path << ": " << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
  }
}

// When this process began, as its playback folders' owner files give it.
std::string OwnStartTime() {
  std::string stat = Slurp("/proc/self/stat");
  std::istringstream fields(stat.substr(stat.rfind(')') + 1));
  std::string field;
  for (int i = 0; i < 20; ++i) fields >> field;
  return field;
}

// A replay killed outright leaves its store's folder in the temporary folder: the next replay
// removes those whose program is gone (or whose process id another program now has), and no
// other folder.
TEST_F(ReplayRun, AReplayRemovesTheFoldersKilledReplaysLeft) {
  const fs::path file = dir / "run.swreplay";
  Record("--seed 2 --waves 1", file, dir / "recorded.json");
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  waitpid(gone, nullptr, 0);
  const std::string me = std::to_string(getpid());
  const fs::path temp = dir / "tmp";
  struct Folder {
    const char* name;
    std::string owner;  // empty: no owner file
    bool stays;
  };
  const Folder folders[] = {
      {"spellwave-replay-Gone00", std::to_string(gone) + " 1\n", false},
      {"spellwave-replay-Reused", me + " 1\n", false},
      {"spellwave-replay-Runs00", me + " " + OwnStartTime() + "\n", true},
      {"spellwave-replay-NoOwnr", "", true},
      {"spellwave-other-Gone00", std::to_string(gone) + " 1\n", true},
  };
  for (const Folder& f : folders) {
    fs::create_directories(temp / f.name / "Preferences");
    if (!f.owner.empty()) std::ofstream(temp / f.name / "owner") << f.owner;
  }
  Ran r = Game("--headless --replay '" + file.string() + "' --data-dir '" + data + "'",
               "TMPDIR='" + temp.string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  for (const Folder& f : folders) EXPECT_EQ(fs::exists(temp / f.name), f.stays) << f.name;
  // And the replay's own folder went with it.
  size_t left = 0;
  for (const auto& e : fs::directory_iterator(temp)) left += e.is_directory();
  EXPECT_EQ(left, 3u);
}

TEST_F(ReplayRun, ARecordingAskedForThatCannotBeWrittenFailsTheRun) {
  std::ofstream(dir / "blocker") << "a file, not a folder";
  Ran r = Game("--headless --autoplay --seed 1 --waves 1 --data-dir '" + data + "' --record '" +
               (dir / "blocker" / "run.swreplay").string() + "'");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("spellwave: the recording was not written: "), std::string::npos)
      << r.output;
}

// A session that goes on past deaths (here the built-in player restarts each time) records each
// run on its own: every earlier run's recording plays alone, from the middle of the session's
// random sequence and clock, to the death it recorded, and the run the session ended in goes
// to the named file with the session's report.
TEST_F(ReplayRun, EachRunOfASessionPlaysAlone) {
  const fs::path last = dir / "last.swreplay";
  // The mage of wave 1 at wave 40 dies quickly, so the session holds several runs; the session
  // stops in the middle of its third.
  Record("--seed 4 --start-wave 40 --build none --frames 1150", last, dir / "session.json");
  const fs::path folder = fs::path(data) / "replays";
  std::vector<fs::path> earlier;
  for (const auto& f : fs::directory_iterator(folder)) earlier.push_back(f.path());
  ASSERT_GE(earlier.size(), 2u) << "the player died and restarted more than once";
  std::set<uint64_t> starts;
  for (const fs::path& f : earlier) {
    Recording r;
    std::string error;
    ASSERT_TRUE(DecodeRecording(Slurp(f), r, error)) << error;
    EXPECT_EQ(r.end, "death") << f;
    starts.insert(r.random.state);
    const fs::path report = dir / (f.stem().string() + ".json");
    Ran played = Game("--headless --replay '" + f.string() + "' --data-dir '" + data +
                      "' --report '" + report.string() + "'");
    EXPECT_EQ(played.status, 0) << f << ": " << played.output;
    EXPECT_EQ(GamePart(report)["end"], "death") << f;
  }
  EXPECT_EQ(starts.size(), earlier.size()) << "each run began at its own point of the sequence";

  Ran r = Game("--headless --replay '" + last.string() + "' --data-dir '" + data + "' --report '" +
               (dir / "replayed.json").string() + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  const nlohmann::json session = GamePart(dir / "session.json");
  EXPECT_EQ(session["end"], "frames");
  EXPECT_EQ(GamePart(dir / "replayed.json")["waves"], session["waves"]);
  EXPECT_EQ(GamePart(dir / "replayed.json")["final_wave"], session["final_wave"]);
}

// Runs without --record land in the data folder's replays/, which keeps the newest 20; a
// session left at the start screen fought no run and leaves none.
TEST_F(ReplayRun, EveryRunRecordsItselfAndTheFolderKeepsTwenty) {
  const fs::path folder = fs::path(data) / "replays";
  Ran idle = Game("--headless --frames 30 --data-dir '" + data + "'");
  ASSERT_EQ(idle.status, 0) << idle.output;
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
  Ran r = Game("--headless --autoplay --seed 1 --waves 1 --data-dir '" + data + "'");
  ASSERT_EQ(r.status, 0) << r.output;
  std::vector<fs::path> found;
  for (const auto& f : fs::directory_iterator(folder)) found.push_back(f.path());
  ASSERT_EQ(found.size(), 1u);
  Recording recording;
  std::string error;
  EXPECT_TRUE(DecodeRecording(Slurp(found[0]), recording, error)) << error;
  EXPECT_EQ(recording.seed, 1u);

  // Older ones made by hand, then one more prune.
  for (int i = 0; i < 23; ++i) {
    const fs::path old = folder / ("old-" + std::to_string(100 + i) + kRecordingExtension);
    std::ofstream(old) << i;
    fs::last_write_time(old, fs::last_write_time(found[0]) - std::chrono::hours(24 - i));
  }
  EXPECT_EQ(PruneRecordings(folder), 4);
  EXPECT_TRUE(fs::exists(found[0]));
  EXPECT_FALSE(fs::exists(folder / ("old-100" + std::string(kRecordingExtension))));
  EXPECT_TRUE(fs::exists(folder / ("old-122" + std::string(kRecordingExtension))));
}

// --verify: one line a service can read, saying whether the replay reached the end and report
// the recording claims, and what that is; a recording with one input taken out, or with its
// claimed wave raised, is refused with status 1.
TEST_F(ReplayRun, VerifyPrintsOneLineOnWhatTheReplayReached) {
  const fs::path file = dir / "daily.swreplay";
  Record("--seed 6 --daily --waves 2", file, dir / "recorded.json");
  Recording recorded;
  std::string error;
  ASSERT_TRUE(DecodeRecording(Slurp(file), recorded, error)) << error;
  auto verify = [&](const fs::path& f) {
    Ran r = Game("--headless --verify --replay '" + f.string() + "' --data-dir '" + data + "'",
                 "", true);
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
    return std::pair(r.status, nlohmann::json::parse(r.output, nullptr, false));
  };
  const auto [status, line] = verify(file);
  EXPECT_EQ(status, 0) << line.dump();
  EXPECT_EQ(line["verified"], true);
  EXPECT_EQ(line["daily"], true);
  EXPECT_EQ(line["end"], "waves");
  EXPECT_EQ(line["final_wave"], 2);
  EXPECT_EQ(line["day"], DayText(recorded.utc_day));
  EXPECT_EQ(line["day_seed"], DailySeed(recorded.utc_day));
  EXPECT_EQ(line["data_hash"], recorded.data_hash);
  EXPECT_GT(line["seconds"].get<double>(), 1.0);

  Ran build = Game("--verify", "", true);
  EXPECT_EQ(build.status, 0);
  EXPECT_EQ(nlohmann::json::parse(build.output, nullptr, false)["data_hash"], recorded.data_hash);

  struct Case {
    const char* what;
    std::function<void(Recording&)> change;
  };
  const Case cases[] = {
      {"one input taken out",
       [](Recording& r) {
         r.frames = AllFrames(r);
         r.encoded_frames.clear();
         for (auto& f : r.frames)
           if (!f.events.empty()) {
             f.events.erase(f.events.begin());
             break;
           }
       }},
      {"its claimed wave raised",
       [](Recording& r) {
         nlohmann::json report = nlohmann::json::parse(r.report);
         report["final_wave"] = 30;
         r.report = report.dump();
       }},
  };
  for (const Case& c : cases) {
    Recording changed = recorded;
    c.change(changed);
    const fs::path copy = dir / "changed.swreplay";
    ASSERT_TRUE(WriteRecordingFile(copy, EncodeRecording(changed), error)) << error;
    const auto [bad_status, bad] = verify(copy);
    EXPECT_EQ(bad_status, 1) << c.what;
    EXPECT_EQ(bad["verified"], false) << c.what;
    EXPECT_FALSE(bad.value("reason", "").empty()) << c.what;
  }
  const auto [cut_status, cut] = verify(dir / "missing.swreplay");
  EXPECT_EQ(cut_status, 1);
  EXPECT_EQ(cut["verified"], false);
}

}  // namespace
}  // namespace sw::replay
