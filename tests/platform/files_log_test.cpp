#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/files.h"
#include "platform/log/log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sw_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    files::SetDataFolder(dir);
  }
  void TearDown() override {
    files::SetDataFolder({});
    Log::SetFile({});
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(FilesTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
  fs::path f = files::DataFolder() / "a.txt";
  ASSERT_TRUE(files::WriteFileAtomic(f, "first version, long"));
  ASSERT_TRUE(files::WriteFileAtomic(f, "second"));
  std::string got;
  ASSERT_TRUE(files::ReadFile(f, got));
  EXPECT_EQ(got, "second");
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST_F(FilesTest, FailuresAreReportedNotThrown) {
  std::string out, error;
  EXPECT_FALSE(files::ReadFile(dir / "missing", out, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(files::WriteFileAtomic(dir / "no" / "such" / "folder" / "f", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(files::CreateFolder(dir / "x" / "y"));
  EXPECT_TRUE(files::FolderExists(dir / "x" / "y"));
  EXPECT_TRUE(files::DeleteFolder(dir / "x"));
  EXPECT_FALSE(files::FolderExists(dir / "x"));
  EXPECT_TRUE(files::DeleteFile(dir / "never-there"));
}

TEST_F(FilesTest, LogReachesSinksAndTheLogFile) {
  std::vector<std::string> lines;
  int id = Log::AddSink([&](LogLevel l, std::string_view m) {
    lines.push_back(std::string(LogLevelName(l)) + ":" + std::string(m));
  });
  Log::SetEcho(false);
  Log::SetFile(files::DataFolder() / "spellwave.log");
  Log::Info("one");
  Log::Warning("two");
  Log::Error("three");
  Log::RemoveSink(id);
  Log::Info("not heard");
  Log::SetEcho(true);
  EXPECT_EQ(lines, (std::vector<std::string>{"info:one", "warning:two", "error:three"}));
  std::string text;
  ASSERT_TRUE(files::ReadFile(files::DataFolder() / "spellwave.log", text));
  EXPECT_NE(text.find("[warning] two"), std::string::npos);
  EXPECT_NE(text.find("[error] three"), std::string::npos);
}

}  // namespace
}  // namespace sw
