// A writer killed at any moment of a write never leaves a half-written store file behind, and
// the temporary files such kills leave go at the next start-up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pugixml.hpp>
#include <random>

#include "save_fixture.h"

namespace {

using namespace save_test;

class SaveCrash : public SaveFixture {};

constexpr int kKeys = 6;

std::vector<Core::Management::SctValue> Snapshot(std::int32_t n) {
  std::vector<Core::Management::SctValue> values;
  for (int k = 0; k < kKeys; ++k) values.push_back({"key_" + std::to_string(k), n});
  return values;
}

// Reads one counter the child reported; false at the end of the pipe.
bool ReadReport(int fd, std::int32_t& n) {
  return ::read(fd, &n, sizeof n) == static_cast<ssize_t>(sizeof n);
}

TEST_F(SaveCrash, KilledWriterLeavesOldOrNewValues) {
  ASSERT_TRUE(SaveManager::SetValues(Snapshot(0)));
  std::mt19937 rng(20240611);
  std::int32_t last = 0;
  for (int round = 0; round < 20; ++round) {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Every write holds one counter under all keys, so a torn write would show as a mix.
      // Each finished write is reported, so the parent knows what must be in the file.
      ::close(pipe_fds[0]);
      for (std::int32_t n = last + 1;; ++n) {
        SaveManager::SetValues(Snapshot(n));
        if (::write(pipe_fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(1);
      }
    }
    ::close(pipe_fds[1]);
    // Kill only once a write has finished and the next has begun, at a moment inside it
    // (a write takes a few milliseconds: six key derivations and a flush).
    std::int32_t done = 0;
    ASSERT_TRUE(ReadReport(pipe_fds[0], done)) << "round " << round;
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    for (std::int32_t n; ReadReport(pipe_fds[0], n);) done = n;
    ::close(pipe_fds[0]);

    pugi::xml_document doc;
    std::string text = ReadText(StoreFile());
    ASSERT_TRUE(doc.load_string(text.c_str())) << "round " << round;
    ASSERT_EQ(std::distance(doc.document_element().begin(), doc.document_element().end()), kKeys);
    // The last reported write is in; at most the one after it also landed before the kill.
    const std::int32_t now = SaveManager::GetValue("key_0", -1);
    for (int k = 1; k < kKeys; ++k) {
      EXPECT_EQ(SaveManager::GetValue("key_" + std::to_string(k), -1), now) << "round " << round;
    }
    EXPECT_GE(now, done) << "round " << round;
    EXPECT_LE(now, done + 1) << "round " << round;
    EXPECT_GT(done, last) << "round " << round;
    last = now;
  }

  // Kills inside a write leave its temporary file; the start-up check removes those.
  // Besides what the kills left, one of a writer known to be gone, and two to keep.
  ASSERT_TRUE(SaveManager::SetValue("key_0", last));
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  WriteText(StoreFile().string() + ".tmp" + std::to_string(gone) + "_7", "<Preferences>");
  for (const char* name : {"Preferences.sav.tmp1_0", "Other.sav.tmp2_0"})
    WriteText(StoreFile().parent_path() / name, "running or not ours");
  SaveManager::RecoverDamagedStore();
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(StoreFile().parent_path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Other.sav.tmp2_0", "Preferences.sav",
                                             "Preferences.sav.tmp1_0"}));
  EXPECT_EQ(SaveManager::GetValue("key_0", -1), last);
}

}  // namespace
