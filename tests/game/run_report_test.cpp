/*
 * Checks the run report in two halves: the JSON made from a run's summary and its performance
 * figures, and the writing of a text to whatever kind of path is given. The writing tests work in
 * a new temporary folder, removed afterwards, and look at both the content and what the path still
 * is once written. Failures are judged by the message handed back in the error string.
 */
#include "game/run_report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace sw::game {
namespace {

namespace fs = std::filesystem;

// Reads to the end of the file, which for a pipe means until the writer closes it. A file that
// can't be opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class RunReport : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "spellwave-report-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs the string's own buffer.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(RunReport, MembersAndPercentiles) {
  RunSummary run;
  run.seed = 5;
  run.end = "interrupted";
  run.frames = 120;
  run.steps = 100;
  Engine::Perf perf;
  // One sample of each value from 1 to 100, so the percentile and the value are the same number:
  // p50 is 50, p99 is 99.
  for (int us = 1; us <= 100; ++us) perf.step_us.Add(us);
  perf.frame_us.Add(2500);
  perf.peak_bodies = 8;
  nlohmann::json j = RunReportJson(run, perf);
  EXPECT_EQ(j["seed"], 5);
  EXPECT_EQ(j["end"], "interrupted");
  EXPECT_EQ(j["frames"], 120);
  EXPECT_EQ(j["steps"], 100);
  EXPECT_EQ(j["perf"]["step_us_p50"], 50);
  EXPECT_EQ(j["perf"]["step_us_p99"], 99);
  // A larger value may come back slightly off: 2500 / 64 allows about 39 either way.
  EXPECT_NEAR(j["perf"]["frame_us_p50"].get<double>(), 2500, 2500.0 / 64);
  EXPECT_EQ(j["perf"]["peak_bodies"], 8);
}

// Where --report points decides how it is written.
TEST_F(RunReport, WritesStandardOutputDevicesPipesLinksAndNewFolders) {
  std::string error;
  testing::internal::CaptureStdout();
  ASSERT_TRUE(WriteReportText("-", "{}\n", error)) << error;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{}\n");

  ASSERT_TRUE(WriteReportText("/dev/null", "{}\n", error)) << error;
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));  // still the device

  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string through_pipe;
  // Opening a pipe for writing waits for a reader, so the reader must run on its own thread before
  // the write. Joining it makes through_pipe ready to compare.
  std::thread reader([&] { through_pipe = Slurp(fifo); });
  EXPECT_TRUE(WriteReportText(fifo.string(), "{\"a\": 1}\n", error)) << error;
  reader.join();
  EXPECT_EQ(through_pipe, "{\"a\": 1}\n");
  EXPECT_TRUE(fs::is_fifo(fifo));

  const fs::path target = dir / "real.json", link = dir / "link.json";
  std::ofstream(target) << "old";
  fs::create_symlink(target, link);
  ASSERT_TRUE(WriteReportText(link.string(), "new\n", error)) << error;
  // The text must go through the link into its target; a file renamed over the link would replace
  // it.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new\n");

  const fs::path nested = dir / "a" / "b" / "r.json";
  ASSERT_TRUE(WriteReportText(nested.string(), "x\n", error)) << error;
  EXPECT_EQ(Slurp(nested), "x\n");
  for (const auto& e : fs::directory_iterator(nested.parent_path()))
    EXPECT_EQ(e.path(), nested);  // no temporary file left
}

TEST_F(RunReport, FailuresNameThePathAsked) {
  std::string error;
  EXPECT_FALSE(WriteReportText(dir.string(), "x", error));
  EXPECT_EQ(error, "cannot write " + dir.string() + ": Is a directory");
  std::ofstream(dir / "file") << "x";
  // A plain file stands where a folder is needed, so the parent can't be created.
  const fs::path under_file = dir / "file" / "r.json";
  EXPECT_FALSE(WriteReportText(under_file.string(), "x", error));
  EXPECT_NE(error.find((dir / "file").string()), std::string::npos) << error;
  // The message must speak of the path the user gave, not of a temporary name used while writing.
  EXPECT_EQ(error.find(".tmp"), std::string::npos) << error;
}

}  // namespace
}  // namespace sw::game
