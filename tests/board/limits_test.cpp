// A replay runs as a child that costs a bounded amount and reaches nothing: its deadline kills
// its whole group, it sees only the environment given, works in its folder, writes no file
// past its bound and, where the system allows, has no network.
#include <sys/socket.h>
#include <netinet/in.h>

#include "board/limited_child.h"
#include "board_fixture.h"

namespace sw::test {
namespace {

board::ChildResult Shell(const std::string& script, const fs::path& folder,
                         board::ChildLimits limits = {}) {
  return board::RunLimited("/bin/sh", {"-c", script}, folder.string(), {"ONLY=this"}, limits);
}

TEST(LimitedChild, ADeadlineKillsTheChildAndWhatItStarted) {
  TempFolder folder;
  board::ChildLimits limits;
  limits.wall_seconds = 0.5;
  const auto start = std::chrono::steady_clock::now();
  // The grandchild holds the output open: the deadline, not the pipe, ends the wait.
  const auto r = Shell("sleep 30 & sleep 30", folder.path(), limits);
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(r.timed_out);
  EXPECT_LT(took, 5.0);
  EXPECT_EQ(r.signal, SIGKILL);
}

TEST(LimitedChild, TheChildSeesOnlyItsEnvironmentAndFolderAndItsFilesAreBounded) {
  TempFolder folder;
  const auto r = Shell("env; pwd", folder.path());
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.output, "ONLY=this\nPWD=" + fs::canonical(folder.path()).string() + "\n" +
                          fs::canonical(folder.path()).string() + "\n");
  board::ChildLimits small;
  small.file_bytes = 1000;
  Shell("head -c 5000 /dev/zero > f; echo $?", folder.path(), small);
  EXPECT_LE(fs::file_size(folder.path() / "f"), 1000u);
  board::ChildLimits quiet;
  quiet.output_bytes = 100;
  EXPECT_TRUE(Shell("yes", folder.path(), quiet).output_overflowed);
  const auto missing = board::RunLimited("/no/such/program", {}, folder.path().string(), {}, {});
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("No such file"), std::string::npos) << missing.error;
}

TEST(LimitedChild, WhereTheSystemAllowsItTheChildHasNoNetwork) {
  if (!board::CanCutNetwork()) GTEST_SKIP() << "no network namespace can be made here";
  // A port listening on this machine's loopback, which the child must not reach.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(s, 4), 0);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string port = std::to_string(ntohs(a.sin_port));
  TempFolder folder;
  const auto r = board::RunLimited(
      "/bin/bash", {"-c", "exec 3<>/dev/tcp/127.0.0.1/" + port + " && echo reached || echo cut"},
      folder.path().string(), {}, {});
  close(s);
  EXPECT_EQ(r.output, "cut\n");
}

}  // namespace
}  // namespace sw::test
