// The spellwave-save tool, run as a separate program on a data folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "save_fixture.h"

#ifdef SPELLWAVE_SAVE_TOOL

namespace {

using namespace save_test;

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

class SaveTool : public SaveFixture {
 protected:
  Outcome Run(const std::string& args) {
    const fs::path out = dir_ / "tool.out", err = dir_ / "tool.err";
    const std::string command = std::string("'") + SPELLWAVE_SAVE_TOOL + "' --data-dir '" +
                                dir_.string() + "' " + args + " >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    int status = std::system(command.c_str());
    Outcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadText(out);
    o.err = ReadText(err);
    return o;
  }
};

TEST_F(SaveTool, SetGetListExportDelete) {
  EXPECT_EQ(Run("set soul_orbs 120 --as int").code, 0);
  EXPECT_EQ(Run("set particles_enabled false --as bool --plain").code, 0);
  EXPECT_EQ(Run("set sfx_volume 0.75 --as float").code, 0);
  EXPECT_EQ(Run("set score_0 'Ann 12 \xC3\xA9' --as text").code, 0);
  // What the tool wrote is what the game reads.
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 120);
  EXPECT_EQ(SaveManager::GetValue("particles_enabled", true), false);
  EXPECT_EQ(SaveManager::GetValue("sfx_volume", 0.0f), 0.75f);

  struct Case {
    const char* args;
    const char* out;
  };
  for (Case c : {Case{"get soul_orbs --as int", "120\n"},
                 {"get soul_orbs", "120\n"},
                 {"get particles_enabled --as bool", "False\n"},
                 {"get sfx_volume --as float", "0.75\n"},
                 {"get score_0", "Ann 12 \xC3\xA9\n"}}) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 0) << c.args;
    EXPECT_EQ(o.out, c.out) << c.args;
  }
  Outcome list = Run("list");
  EXPECT_EQ(list.code, 0);
  EXPECT_NE(list.out.find("soul_orbs\t120\n"), std::string::npos);
  EXPECT_NE(list.out.find("particles_enabled\tFalse\n"), std::string::npos);
  Outcome exported = Run("export");
  ASSERT_EQ(exported.code, 0);
  auto json = nlohmann::json::parse(exported.out);
  EXPECT_EQ(json.size(), 4u);
  EXPECT_EQ(json["soul_orbs"], "120");
  EXPECT_EQ(json["score_0"], "Ann 12 \xC3\xA9");

  EXPECT_EQ(Run("delete").code, 0);
  EXPECT_FALSE(fs::exists(StoreFile()));
  EXPECT_EQ(Run("delete").code, 0);  // nothing to delete is not an error
}

TEST_F(SaveTool, FailuresAndBadArguments) {
  ASSERT_TRUE(SaveManager::SetValue("soul_orbs", 5));
  struct Case {
    const char* args;
    int code;
  };
  for (Case c : {Case{"get nothing_here", 1},
                 {"get soul_orbs --as bool", 1},
                 {"--password wrong get soul_orbs", 1},
                 {"--password wrong list", 1},
                 {"", 2},
                 {"frobnicate", 2},
                 {"get", 2},
                 {"get 1abc", 2},
                 {"set k v", 2},
                 {"set k notanint --as int", 2},
                 {"get k --as colour", 2},
                 {"list --plain", 2},
                 {"--data-dir", 2}}) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, c.code) << c.args;
    if (c.code == 1 && std::string(c.args).rfind("get nothing", 0) == 0) {
      EXPECT_TRUE(o.out.empty() && o.err.empty()) << c.args;
    } else {
      // One line of reason, no crash.
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
    }
  }
  EXPECT_EQ(Run("--password other set soul_orbs 6 --as int").code, 0);
  EXPECT_EQ(Run("--password other get soul_orbs").out, "6\n");

  WriteText(StoreFile(), "<Preferences><soul_orbs><Value>");  // cut off
  for (const char* args : {"list", "export", "get soul_orbs", "set soul_orbs 1 --as int"}) {
    Outcome o = Run(args);
    EXPECT_EQ(o.code, 1) << args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
  }
}

}  // namespace

#endif
