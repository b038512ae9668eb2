// The atomic write puts the folder on disk after the rename: what each fsync reached is
// recorded by standing in for the C library's fsync in this program.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

struct Synced {
  std::string path;  // what the descriptor names
  bool is_folder;
  std::string target;  // the target file's bytes at that moment
};
std::vector<Synced>* g_synced = nullptr;
fs::path g_target;
// Set: each fsync of a file does what a signal handler ending the program does.
bool g_end_mid_write = false;

}  // namespace

extern "C" int fsync(int fd) {
  if (g_end_mid_write) sw::files::RemoveTemporaryFilesInProgress();
  if (g_synced) {
    char name[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), name, sizeof(name) - 1);
    std::string bytes;
    sw::files::ReadFile(g_target, bytes);
    std::error_code ec;
    const std::string path = n > 0 ? std::string(name, static_cast<size_t>(n)) : "";
    g_synced->push_back({path, fs::is_directory(path, ec), bytes});
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace sw {
namespace {

TEST(FilesSync, TheFolderIsSyncedAfterTheRename) {
  const fs::path dir = fs::temp_directory_path() / ("sw_sync_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  g_target = dir / "store.sav";
  ASSERT_TRUE(files::WriteFileAtomic(g_target, "old"));
  std::vector<Synced> synced;
  g_synced = &synced;
  const bool written = files::WriteFileAtomic(g_target, "new");
  g_synced = nullptr;
  ASSERT_TRUE(written);
  ASSERT_EQ(synced.size(), 2u);
  // The temporary file's bytes first, before the rename; then the folder, after it.
  EXPECT_FALSE(synced[0].is_folder);
  EXPECT_EQ(synced[0].path.rfind(g_target.string() + ".tmp", 0), 0u) << synced[0].path;
  EXPECT_EQ(synced[0].target, "old");
  EXPECT_TRUE(synced[1].is_folder);
  EXPECT_EQ(fs::path(synced[1].path), dir);
  EXPECT_EQ(synced[1].target, "new");
  fs::remove_all(dir);
}

// A program ended by a signal in the middle of a write leaves no temporary file, and the file
// it was replacing stays as it was.
TEST(FilesSync, EndingMidWriteLeavesNoTemporaryFile) {
  const fs::path dir = fs::temp_directory_path() / ("sw_sync_end_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  g_target = dir / "report.json";
  ASSERT_TRUE(files::WriteFileAtomic(g_target, "old"));
  g_end_mid_write = true;
  std::string error;
  const bool written = files::WriteFileAtomic(g_target, "new", &error);
  g_end_mid_write = false;
  EXPECT_FALSE(written);
  std::string got;
  ASSERT_TRUE(files::ReadFile(g_target, got));
  EXPECT_EQ(got, "old");
  std::vector<fs::path> left;
  for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path());
  EXPECT_EQ(left, std::vector<fs::path>{g_target});
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sw
