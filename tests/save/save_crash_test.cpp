// A writer killed at random moments never leaves a half-written store file behind.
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

TEST_F(SaveCrash, KilledWriterLeavesOldOrNewValues) {
  ASSERT_TRUE(SaveManager::SetValues(Snapshot(0)));
  std::mt19937 rng(20240611);
  std::int32_t last = 0;
  int advanced = 0;
  for (int round = 0; round < 25; ++round) {
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Every write holds one counter under all keys, so a torn write would show as a mix.
      for (std::int32_t n = last + 1;; ++n) SaveManager::SetValues(Snapshot(n));
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(2000, 40000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);

    pugi::xml_document doc;
    std::string text = ReadText(StoreFile());
    ASSERT_TRUE(doc.load_string(text.c_str())) << "round " << round;
    ASSERT_EQ(std::distance(doc.document_element().begin(), doc.document_element().end()), kKeys);
    const std::int32_t now = SaveManager::GetValue("key_0", -1);
    for (int k = 1; k < kKeys; ++k) {
      EXPECT_EQ(SaveManager::GetValue("key_" + std::to_string(k), -1), now) << "round " << round;
    }
    EXPECT_GE(now, last);
    advanced += now > last ? 1 : 0;
    last = now;
  }
  EXPECT_GT(advanced, 0);  // the writer did get writes in, so the kills hit live writes
}

}  // namespace
