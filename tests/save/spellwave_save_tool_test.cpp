// The spellwave-save tool, run as a separate program on a data folder of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "save_fixture.h"

#ifdef SPELLWAVE_SAVE_TOOL

namespace {

using namespace save_test;

// Each command runs the real program through the shell, and its exit code, output and error text
// come back as one Outcome. The tool and the test process share the data folder, so a test can
// write with one and read with the other. The tests also plant damaged stores, and files or
// folders in the wrong place, to check the exit codes and the one-line reasons. Exit code 1 goes
// with a command that was understood but failed, 2 with arguments that make no valid command.
struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

class SaveTool : public SaveFixture {
 protected:
  // `args` reaches the shell as written, so a test quotes its own values and can use shell
  // features such as `$(...)`. Commands run one after another, as each run overwrites the same two
  // output files.
  Outcome Run(const std::string& args) {
    const fs::path out = dir_ / "tool.out", err = dir_ / "tool.err";
    // The test's data folder, unless the arguments name one of their own.
    const std::string data = args.find("--data-dir") == std::string::npos
                                 ? "--data-dir '" + dir_.string() + "' "
                                 : std::string();
    const std::string command = std::string("'") + SPELLWAVE_SAVE_TOOL + "' " + data + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    Outcome o;
    // A crash appears as -1, or as the shell's 128 plus the signal number, such as 139 for
    // SIGSEGV. Neither matches the codes 0, 1 and 2 the tests expect.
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
  // After C++ and the shell have taken their backslashes, printf produces `two`, a line break,
  // `lines`, a tab, `and `, and then a real backslash followed by `n`. The value thus holds both
  // true control characters and text that looks like an escape.
  EXPECT_EQ(Run("set note \"$(printf 'two\\nlines\\tand \\\\n')\" --as text").code, 0);
  // What the tool wrote is what the game reads.
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 120);
  // The default is the opposite of the stored value, so a failed read cannot pass.
  EXPECT_EQ(SaveManager::GetValue("particles_enabled", true), false);
  EXPECT_EQ(SaveManager::GetValue("sfx_volume", 0.0f), 0.75f);

  struct Case {
    const char* args;
    const char* out;
  };
  // Without `--as` the stored text is printed. A bool entered as `false` comes back as `False`,
  // the form the store uses.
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
  // One line a key: line breaks, tabs and backslashes are escaped.
  EXPECT_NE(list.out.find("note\ttwo\\nlines\\tand \\\\n\n"), std::string::npos) << list.out;
  // Five keys were set. An unescaped line break in `note` would make this six.
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 5);
  Outcome exported = Run("export");
  ASSERT_EQ(exported.code, 0);
  auto json = nlohmann::json::parse(exported.out);
  EXPECT_EQ(json.size(), 5u);
  EXPECT_EQ(json["soul_orbs"], "120");
  // Export leaves the escaping to JSON, so parsing gives back the original characters, not the
  // escaped form that `list` prints.
  EXPECT_EQ(json["note"], "two\nlines\tand \\n");
  EXPECT_EQ(json["score_0"], "Ann 12 \xC3\xA9");

  EXPECT_EQ(Run("delete").code, 0);
  EXPECT_FALSE(fs::exists(StoreFile()));
  EXPECT_EQ(Run("delete").code, 0);  // nothing to delete is not an error

  Outcome version = Run("--version");
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("spellwave-save ") + SPELLWAVE_VERSION + "\n");
}

TEST_F(SaveTool, FailuresAndBadArguments) {
  ASSERT_TRUE(SaveManager::SetValue("soul_orbs", 5));
  struct Case {
    const char* args;
    int code;
  };
  // A missing key is a failure, code 1, but a name no key can have, such as `1abc`, is a bad
  // argument, code 2. `--as bool` on the stored 5 is also a failure, since the command itself is
  // valid.
  for (Case c : {Case{"get nothing_here", 1},
                 {"get soul_orbs --as bool", 1},
                 {"--password wrong get soul_orbs", 1},
                 {"--password wrong list", 1},
                 {"--password wrong set soul_orbs 6 --as int", 1},
                 {"list --force", 2},
                 {"", 2},
                 {"frobnicate", 2},
                 {"get", 2},
                 {"get 1abc", 2},
                 {"set k v", 2},
                 {"set k notanint --as int", 2},
                 {"get k --as colour", 2},
                 {"list --plain", 2},
                 {"--data-dir", 2},
                 {"--password a --password b list", 2},
                 {"set k 1 --as int --as text", 2}}) {
    Outcome o = Run(c.args);
    EXPECT_EQ(o.code, c.code) << c.args;
    // One line of reason, no crash.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << c.args << ": " << o.err;
  }
  EXPECT_EQ(Run("get nothing_here").err,
            "spellwave-save: no key nothing_here in " + StoreFile().string() + "\n");
  EXPECT_NE(Run("set k x --as int").err.find("'x' is not an int"), std::string::npos);
  EXPECT_EQ(Run("get soul_orbs --as int --as text").err, "spellwave-save: --as is given twice\n");
  // A password that opens none of the store's values writes only when forced to.
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 5);
  // With `--force` the value is written under the password "other". From then on that password
  // opens a value of the store, so the next write with it needs no force.
  EXPECT_EQ(Run("--password other set soul_orbs 6 --as int --force").code, 0);
  EXPECT_EQ(Run("--password other get soul_orbs").out, "6\n");
  EXPECT_EQ(Run("--password other set soul_orbs 7 --as int").code, 0);  // now it reads one
  // "third" opens nothing here, yet no `--force` is needed because the value is stored plain.
  EXPECT_EQ(Run("--password third set plain_one 1 --as int --plain").code, 0);

  std::string deep = "<Preferences><soul_orbs><Value>5</Value><Encryption>False</Encryption>";
  for (int i = 0; i < 10000; ++i) deep += "<n>";
  for (int i = 0; i < 10000; ++i) deep += "</n>";
  deep += "</soul_orbs></Preferences>";
  // One store is cut off, the other is well-formed XML nested 10000 levels deep. Both must end in
  // a one-line reason, not a crash.
  for (const std::string& damaged : {std::string("<Preferences><soul_orbs><Value>"), deep}) {
    WriteText(StoreFile(), damaged);
    for (const char* args : {"list", "export", "get soul_orbs", "set soul_orbs 1 --as int"}) {
      Outcome o = Run(args);
      EXPECT_EQ(o.code, 1) << args;
      EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
    }
    EXPECT_EQ(ReadText(StoreFile()), damaged);
  }
}

// One value that cannot be read does not hide the others.
TEST_F(SaveTool, ListAndExportShowEveryValueThatReads) {
  ASSERT_TRUE(SaveManager::SetValues({{"a", 1}, {"c", "three"}}));
  // Written with a password of its own, `b` is the first of three unreadable keys. `d` has no
  // Value element, and `e` is marked encrypted but holds no Base64.
  ASSERT_TRUE(SaveManager::SetValue("b", 2, SaveManager::DefaultPath(), true, "elsewhere"));
  std::string text = ReadText(StoreFile());
  // Searching from the end finds the root's closing tag, so the new elements become its last
  // children.
  text.insert(text.rfind("</Preferences>"),
              "<d>bare</d><e><Value>no base64</Value><Encryption>True</Encryption></e>");
  WriteText(StoreFile(), text);
  Outcome list = Run("list");
  // The exit code tells a script that the list is incomplete, even though the readable values are
  // printed.
  EXPECT_EQ(list.code, 1);
  EXPECT_EQ(list.out, "a\t1\nc\tthree\n");
  Outcome exported = Run("export");
  EXPECT_EQ(exported.code, 1);
  EXPECT_EQ(nlohmann::json::parse(exported.out), nlohmann::json({{"a", "1"}, {"c", "three"}}));
  for (const Outcome& o : {list, exported}) {
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 3) << o.err;
    for (const char* key : {"b", "d", "e"}) {
      EXPECT_NE(o.err.find(std::string("spellwave-save: cannot read ") + key + ": "),
                std::string::npos)
          << key << " in " << o.err;
    }
  }
}

// Whatever stands where the data folder or the store file belongs, every command says so.
TEST_F(SaveTool, FoldersAndFilesInTheWay) {
  const fs::path file = dir_ / "a-file";
  WriteText(file, "x");
  const char* commands[] = {"list", "export", "get k", "set k 1 --as int", "delete"};
  std::string first;
  for (const char* command : commands) {
    // The arguments name a data folder, so Run does not add the usual one.
    Outcome o = Run(std::string("--data-dir '") + file.string() + "' " + command);
    EXPECT_EQ(o.code, 1) << command;
    // The first command's reason becomes the model for the other four. Were it empty, the line
    // count below would fail.
    if (first.empty()) first = o.err;
    EXPECT_EQ(o.err, first) << command;  // the same reason for each
  }
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
  EXPECT_NE(first.find(file.string()), std::string::npos) << first;

  // Makes a folder at the very path of the store file, parents included.
  fs::create_directories(StoreFile());
  for (const char* command : commands) {
    Outcome o = Run(command);
    EXPECT_EQ(o.code, 1) << command;
    EXPECT_EQ(o.err,
              "spellwave-save: the store " + StoreFile().string() + " is not a regular file\n")
        << command;
  }
  // `delete` was among the commands, and it must not remove a folder that stands in the file's
  // place.
  EXPECT_TRUE(fs::is_directory(StoreFile()));

  // A folder that cannot be made: the reason names the store file and the real cause.
  fs::remove_all(dir_ / "Preferences");
  WriteText(dir_ / "Preferences", "x");
  Outcome o = Run("set k 1 --as int");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "spellwave-save: cannot set k in " + StoreFile().string() +
                       ": cannot create the folder " + DefaultFolderText() +
                       ": a file of that name is there\n");
  if (::geteuid() != 0) {  // permissions do not stop root
    fs::remove(dir_ / "Preferences");
    fs::create_directories(dir_ / "Preferences");
    // The owner can still list and enter the folder but cannot create files in it, so the write
    // itself fails, not the making of the folder.
    fs::permissions(dir_ / "Preferences", fs::perms::owner_read | fs::perms::owner_exec);
    o = Run("set k 1 --as int");
    // Write permission comes back before the check, so the folder can be removed whatever the
    // check finds.
    fs::permissions(dir_ / "Preferences", fs::perms::owner_all);
    EXPECT_EQ(o.err, "spellwave-save: cannot set k in " + StoreFile().string() + ": cannot write " +
                         StoreFile().string() + ": Permission denied\n");
  }
}

}  // namespace

#endif
