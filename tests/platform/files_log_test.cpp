#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/files/files.h"
#include "platform/log/log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folder.
    // Tests within one process share the name, which is why the folder is wiped first.
    dir = fs::temp_directory_path() / ("sw_files_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    files::SetDataFolder(dir);
  }
  void TearDown() override {
    // The log file lies inside the folder, so it is let go before the folder is deleted.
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
  // Each regular file adds 1. Both writes went to the same name, so a total of 1 means neither
  // left a temporary beside it.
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
  // Deleting a file that does not exist counts as success: the caller wanted it gone, and it is.
  EXPECT_TRUE(files::DeleteFile(dir / "never-there"));
}

TEST_F(FilesTest, WriteFailuresNameTheTargetAndTheCause) {
  std::string error;
  const fs::path target = dir / "missing" / "store.sav";
  EXPECT_FALSE(files::WriteFileAtomic(target, "x", &error));
  EXPECT_EQ(error, "cannot write " + target.string() + ": No such file or directory");
  ASSERT_TRUE(files::CreateFolder(dir / "sub"));
  EXPECT_FALSE(files::WriteFileAtomic(dir / "sub", "x", &error));  // a folder is in the way
  EXPECT_EQ(error, "cannot write " + (dir / "sub").string() + ": Is a directory");
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
  ASSERT_TRUE(files::WriteFileAtomic(dir / "plain", "x"));
  EXPECT_FALSE(files::CreateFolder(dir / "plain", &error));
  EXPECT_EQ(error, "cannot create the folder " + (dir / "plain").string() +
                       ": a file of that name is there");
  EXPECT_FALSE(files::CreateFolder(dir / "plain" / "deeper", &error));
  EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
}

// What is not a regular file is written in place and stays what it is: a pipe, a socket, a
// link to a device or a pipe, a link to this program's standard output. A full device fails.
// The devices are reached through links in the test's folder, so a writer that renames over
// its target only ever replaces a link there.
TEST_F(FilesTest, OutputsThatAreNoRegularFileAreWrittenInPlace) {
  fs::create_directories(dir);
  const fs::path fifo = dir / "pipe", to_fifo = dir / "to_pipe", to_null = dir / "to_null",
                 to_full = dir / "to_full", to_stdout = dir / "to_stdout",
                 socket_path = dir / "socket";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("pipe", to_fifo);  // relative, as ln -s makes them
  fs::create_symlink("/dev/null", to_null);
  fs::create_symlink("/dev/full", to_full);
  fs::create_symlink("/dev/stdout", to_stdout);
  const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, socket_path.c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

  struct Case {
    fs::path path;
    bool ok;
    const char* says;  // part of the reason when it fails
  };
  const Case cases[] = {
      {to_null, true, ""},
      {fifo, true, ""},
      {to_fifo, true, ""},
      {to_stdout, true, ""},
      {to_full, false, "No space left on device"},
      {socket_path, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    struct stat before {};
    ASSERT_EQ(::lstat(c.path.c_str(), &before), 0);
    std::string error;
    const bool to_out = c.path == to_stdout;
    // Held open for reading, a pipe keeps what is written until it is read back.
    const int reader =
        !to_out && fs::is_fifo(c.path) ? ::open(c.path.c_str(), O_RDONLY | O_NONBLOCK) : -1;
    if (to_out) testing::internal::CaptureStdout();
    EXPECT_EQ(files::WriteFileAtomic(c.path, "bytes\n", &error), c.ok) << error;
    if (to_out) {
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "bytes\n");
    }
    if (reader >= 0) {
      char buf[64] = {};
      EXPECT_EQ(::read(reader, buf, sizeof buf), 6);
      EXPECT_STREQ(buf, "bytes\n");
      ::close(reader);
    }
    if (!c.ok) {
      EXPECT_EQ(error.rfind("cannot write " + c.path.string() + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(c.path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same thing, not a file renamed over it
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
  ::close(sock);
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

// A link to a regular file stays a link, and the file it names is replaced whole.
TEST_F(FilesTest, ALinkToAFileKeepsPointingAtTheNewFile) {
  fs::create_directories(dir / "real");
  std::ofstream(dir / "real" / "a.json") << "old";
  fs::create_symlink("real/a.json", dir / "link.json");
  ASSERT_TRUE(files::WriteFileAtomic(dir / "link.json", "new"));
  EXPECT_TRUE(fs::is_symlink(dir / "link.json"));
  std::string got;
  ASSERT_TRUE(files::ReadFile(dir / "real" / "a.json", got));
  EXPECT_EQ(got, "new");
}

TEST_F(FilesTest, AFolderIsNoFileToRead) {
  fs::create_directories(dir / "tuning.json");
  std::string out, error;
  EXPECT_FALSE(files::ReadFile(dir / "tuning.json", out, &error));
  EXPECT_EQ(error, (dir / "tuning.json").string() + " is a folder, not a file");
}

TEST_F(FilesTest, RelativeDataFolderIsMadeAbsolute) {
  const fs::path cwd = fs::current_path();
  fs::create_directories(dir);
  // The relative name has to be resolved inside SetDataFolder. The working directory is changed
  // back before DataFolder is read, so resolving it late would give a path under the old directory
  // instead of under dir.
  fs::current_path(dir);
  files::SetDataFolder("rel");
  fs::current_path(cwd);
  EXPECT_EQ(files::DataFolder(), dir / "rel");
  EXPECT_TRUE(fs::is_directory(dir / "rel"));
}

// Where the game's data is looked for: the variable, then beside the installed program's prefix,
// then beside a build's programs; each layout with only its own copy of the data.
TEST_F(FilesTest, GameDataIsFoundBesideTheProgramAndTheVariableWins) {
  const char* was = std::getenv("SPELLWAVE_DATA");
  // The text is copied because the pointer from getenv may no longer be valid once the environment
  // is changed. After that the pointer serves only to tell whether the variable was set.
  const std::string saved = was ? was : "";
  ::unsetenv("SPELLWAVE_DATA");
  auto with_strings = [](const fs::path& root) {
    fs::create_directories(root / "strings");
    return root / "strings";
  };
  struct Layout {
    const char* name;
    fs::path program;  // SDL names the program's folder with a slash at the end
    fs::path data;
  };
  // The expected path is normalised because path equality compares the parts as written, and a
  // path with dots in it would differ from its plain form.
  const Layout layouts[] = {
      {"installed", dir / "usr/bin/",
       (dir / "usr/bin" / SPELLWAVE_DATA_FROM_PROGRAM).lexically_normal()},
      {"build", dir / "build/src/", dir / "build/data"},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    fs::create_directories(l.program);
    const fs::path want = with_strings(l.data);
    files::SetSystemFolders(dir / "prefs", l.program);
    EXPECT_EQ(files::GameDataPath("strings"), want);
    // Taken away before the next layout, so that a lookup cannot succeed through data the previous
    // one left.
    fs::remove_all(l.data);
  }
  const fs::path mine = with_strings(dir / "mine");
  ::setenv("SPELLWAVE_DATA", (dir / "mine").c_str(), 1);
  // The program folder is still the build layout's from the last pass, so with its data back both
  // places would do. The result then shows the variable winning over a real rival.
  with_strings(dir / "build/data");
  EXPECT_EQ(files::GameDataPath("strings"), mine);

  files::SetSystemFolders({}, {});
  if (was)
    ::setenv("SPELLWAVE_DATA", saved.c_str(), 1);
  else
    ::unsetenv("SPELLWAVE_DATA");
}

// A data folder named by the environment is the whole of the game's data, or refused in one
// line that names what it lacks; nothing is taken from the installed copy.
TEST_F(FilesTest, AnExplicitDataFolderIsUsedWholeOrRefused) {
  const char* was = std::getenv("SPELLWAVE_DATA");
  const std::string saved = was ? was : "";
  const fs::path mine = dir / "mine";
  auto put = [&](const char* file) {
    fs::create_directories((mine / file).parent_path());
    std::ofstream(mine / file) << "{}";
  };
  struct Case {
    std::vector<const char*> files;
    std::string says;  // empty: accepted
  };
  const std::string head = "the data folder " + mine.string() + " (SPELLWAVE_DATA) has no ";
  const Case cases[] = {
      {{}, head + "tuning.json, items.json, input/inputs.json, strings/en.json"},
      {{"items.json", "input/inputs.json", "strings/en.json"}, head + "tuning.json"},
      {{"tuning.json", "input/inputs.json", "strings/en.json"}, head + "items.json"},
      {{"tuning.json", "items.json", "strings/en.json"}, head + "input/inputs.json"},
      {{"tuning.json", "items.json", "input/inputs.json", "strings/en.json"}, ""},
  };
  ::setenv("SPELLWAVE_DATA", (dir / "nonexistent").c_str(), 1);
  EXPECT_EQ(files::CheckGameDataFolder(),
            "SPELLWAVE_DATA names " + (dir / "nonexistent").string() + ", which is no folder");
  ::setenv("SPELLWAVE_DATA", mine.c_str(), 1);
  for (const Case& c : cases) {
    fs::remove_all(mine);
    fs::create_directories(mine);
    for (const char* f : c.files) put(f);
    EXPECT_EQ(files::CheckGameDataFolder(), c.says);
  }
  // What it lacks is looked for in it alone, even where the build's copy has it.
  fs::remove(mine / "items.json");
  EXPECT_EQ(files::GameDataPath("items.json"), mine / "items.json");
  if (was)
    ::setenv("SPELLWAVE_DATA", saved.c_str(), 1);
  else
    ::unsetenv("SPELLWAVE_DATA");
}

TEST_F(FilesTest, LeftoversOfGoneWritersAreRemoved) {
  // Gives a process id that belongs to nobody. The child ends with _exit so that it does not run
  // the parent's exit handlers, and it must be waited for, because an ended child still holds its
  // id until then.
  pid_t gone = ::fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) ::_exit(0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string g = std::to_string(gone), self = std::to_string(::getpid());
  fs::create_directories(dir);
  const fs::path target = dir / "a.sav";
  // Names that look like temporaries but must survive. A name is a leftover only if it is the
  // target's name, .tmp, the id of a process that is gone, an underscore and digits up to the end.
  const std::vector<std::string> kept = {
      "a.sav.tmp" + self + "_3",  // this process may be writing it
      "a.sav.tmp1_0",             // a running process
      "b.sav.tmp" + g + "_0",     // another file's
      "a.sav.tmp" + g + "_",      // not a writer's name
      "a.sav.tmp" + g + "_1x",
      "a.sav.tmpx_1",
  };
  for (const std::string& name : kept) ASSERT_TRUE(files::WriteFileAtomic(dir / name, "k"));
  ASSERT_TRUE(files::WriteFileAtomic(dir / ("a.sav.tmp" + g + "_0"), "left"));
  ASSERT_TRUE(files::WriteFileAtomic(dir / ("a.sav.tmp" + g + "_12"), "left"));
  EXPECT_EQ(files::RemoveLeftoverTemporaryFiles(target), 2);
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir / name)) << name;
  EXPECT_FALSE(fs::exists(dir / ("a.sav.tmp" + g + "_0")));
  // A folder that does not exist has no leftovers: the answer is 0, not a failure.
  EXPECT_EQ(files::RemoveLeftoverTemporaryFiles(dir / "none" / "x.sav"), 0);
}

TEST_F(FilesTest, LogReachesSinksAndTheLogFile) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local vector, so it has to be removed before the test
  // returns.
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
  // Three entries, not four: the message logged after RemoveSink is missing. A sink gets the level
  // apart from the bare message, while the file line carries it in brackets.
  EXPECT_EQ(lines, (std::vector<std::string>{"info:one", "warning:two", "error:three"}));
  std::string text;
  ASSERT_TRUE(files::ReadFile(files::DataFolder() / "spellwave.log", text));
  EXPECT_NE(text.find("[warning] two"), std::string::npos);
  EXPECT_NE(text.find("[error] three"), std::string::npos);
}

}  // namespace
}  // namespace sw
