// Where the system says the game keeps its data: the XDG data folder when it is an absolute
// path, else ~/.local/share, as the XDG rules say of an empty or relative value.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/files/files.h"
#include "platform/sdl/sdl_system.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

class SdlFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("sw_sdl_folders_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "home");
    for (const char* name : {"HOME", "XDG_DATA_HOME"})
      if (const char* v = std::getenv(name)) saved[name] = v;
    ::setenv("HOME", (dir / "home").c_str(), 1);
  }
  void TearDown() override {
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
      if (saved.count(name))
        ::setenv(name, saved[name].c_str(), 1);
      else
        ::unsetenv(name);
    }
    files::SetSystemFolders({}, {});
    fs::remove_all(dir);
  }
  fs::path dir;
  std::map<std::string, std::string> saved;
};

TEST_F(SdlFolders, AnEmptyOrRelativeXdgDataHomeIsIgnored) {
  const fs::path fallback = dir / "home" / ".local" / "share" / "spellwave";
  struct Case {
    std::optional<std::string> xdg;
    fs::path want;
  };
  const Case cases[] = {
      {std::nullopt, fallback},
      {"", fallback},
      {"relative/data", fallback},
      {(dir / "xdg").string(), dir / "xdg" / "spellwave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("(unset)"));
    if (c.xdg)
      ::setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
    UseSdlFolders();
    EXPECT_EQ(fs::path(files::DataFolder()).lexically_normal(), c.want.lexically_normal() / "");
    EXPECT_TRUE(fs::is_directory(c.want));
  }
}

}  // namespace
}  // namespace sw
