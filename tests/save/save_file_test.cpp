// Store files: layout, paths, folders, deletion and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <pugixml.hpp>

#include "save_fixture.h"

namespace {

using namespace save_test;
using Core::Management::SctFilePath;

// Each test works on real files below `dir_` through SaveManager and then looks at the result from
// two sides: the bytes or XML on disk, and the values SaveManager reads back. Damaged or foreign
// stores are planted with WriteText, so the tests can start from contents SaveManager would not
// write itself. A refused write is proved by comparing the whole file text before and after, not
// just the return value. Messages are checked through `lines_`, which tests clear right before the
// call whose lines they count.
class SaveFile : public SaveFixture {};

// A well-formed store whose one key holds `depth` nested elements.
std::string Nested(int depth) {
  // The `keep` entry is complete and plain, so only the depth can make a reader refuse the store.
  // Nested(1) gives the two normal children, then one `<n>` and its `</n>`, inside `keep`.
  std::string text = "<Preferences><keep><Value>7</Value><Encryption>False</Encryption>";
  for (int i = 0; i < depth; ++i) text += "<n>\n";
  for (int i = 0; i < depth; ++i) text += "</n>";
  return text + "</keep></Preferences>";
}

// Names come in document order, which the order test relies on. A file that does not load fails
// the test through EXPECT and gives an empty list; ASSERT cannot be used here because the function
// returns a value.
std::vector<std::string> KeyNames(const fs::path& file) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(file.c_str()));
  std::vector<std::string> names;
  for (auto n : doc.document_element().children()) names.push_back(n.name());
  return names;
}

TEST_F(SaveFile, FirstWriteMakesFolderFileAndLayout) {
  // The folder must be missing at this point, or the write would not prove that it creates the
  // folder itself.
  ASSERT_FALSE(fs::exists(dir_ / "Preferences"));
  ASSERT_TRUE(SaveManager::SetValue("soul_orbs", 5));
  ASSERT_TRUE(fs::is_regular_file(StoreFile()));
  const std::string text = ReadText(StoreFile());
  // Declaration, two-space indentation, one element a line, Value then Encryption.
  const std::string value = text.substr(text.find("<Value>") + 7, 128);
  // The encrypted text differs from run to run, so it is cut out of the file and put into the
  // expected text. Its 128 characters are the Base64 of 96 bytes: 96 / 3 * 4 = 128. A value of
  // another length would still fail, as `</Value>` has to follow at once.
  const std::string expected =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Preferences>\n"
      "  <soul_orbs>\n    <Value>" +
      value +
      "</Value>\n    <Encryption>True</Encryption>\n"
      "  </soul_orbs>\n</Preferences>\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(SaveManager::GetDecryptedText(value), "5");
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 5);
}

TEST_F(SaveFile, RewriteInPlaceAndAppendInFirstWrittenOrder) {
  ASSERT_TRUE(SaveManager::SetValue("b", 1));
  ASSERT_TRUE(SaveManager::SetValue("a", 2));
  ASSERT_TRUE(SaveManager::SetValue("c", 3));
  // The second write of `a` must change the value where it stands: the order stays b, a, c rather
  // than becoming b, c, a.
  ASSERT_TRUE(SaveManager::SetValue("a", 20));
  EXPECT_EQ(KeyNames(StoreFile()), (std::vector<std::string>{"b", "a", "c"}));
  ASSERT_TRUE(SaveManager::SetValue("d", true));
  EXPECT_EQ(KeyNames(StoreFile()), (std::vector<std::string>{"b", "a", "c", "d"}));
  EXPECT_EQ(SaveManager::GetValue("a", 0), 20);
  EXPECT_EQ(SaveManager::GetValue("b", 0), 1);
}

TEST_F(SaveFile, PathsResolveByPlainConcatenation) {
  struct Case {
    SctFilePath path;
    fs::path file;
  };
  SctFilePath unset;  // extension never set: "save", not "sav"
  // An empty folder name puts the file straight into the data folder, with no `Preferences` level
  // between.
  SctFilePath empty_folder("", "", "Top", "dat");
  SctFilePath nested("", "a/b", "F", "x");
  const Case cases[] = {{unset, dir_ / "Preferences" / "Preferences.save"},
                        {empty_folder, dir_ / "Top.dat"},
                        {nested, dir_ / "a" / "b" / "F.x"},
                        {SaveManager::DefaultPath(), StoreFile()}};
  for (const Case& c : cases) {
    // The joined text may hold doubled or missing-looking separators, so both sides are normalized
    // first. This works on the text alone and needs no file, which matters because the file is
    // only written on the next line.
    EXPECT_EQ(fs::path(c.path.ToString()).lexically_normal(), c.file.lexically_normal());
    // Writing through the path shows that the file lands there too, and for `a/b` that both folder
    // levels are made.
    ASSERT_TRUE(SaveManager::SetValue("k", 1, c.path));
    EXPECT_TRUE(fs::is_regular_file(c.file)) << c.file;
  }
  EXPECT_EQ(SaveManager::DefaultWindowsFolderPath(), DefaultFolderText());
}

TEST_F(SaveFile, RootIsNamedAtCreationAndNeverComparedLater) {
  // The root takes the file name, `Scores`, and neither the folder nor the extension.
  ASSERT_TRUE(SaveManager::SetValue("k", 1, "Folder", "Scores", "xml"));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((dir_ / "Folder" / "Scores.xml").c_str()));
  EXPECT_STREQ(doc.document_element().name(), "Scores");
  // This root does not match the file name `Preferences`. The write must keep both the root and
  // the key `a` already under it, instead of starting a new store.
  WriteText(StoreFile(), "<Other><a><Value>1</Value><Encryption>False</Encryption></a></Other>");
  ASSERT_TRUE(SaveManager::SetValue("b", 2));
  ASSERT_TRUE(doc.load_file(StoreFile().c_str()));
  EXPECT_STREQ(doc.document_element().name(), "Other");
  EXPECT_EQ(SaveManager::GetValue("a", 0), 1);
}

TEST_F(SaveFile, DeleteSaveCallsBackOnlyAfterDeleting) {
  int calls = 0;
  // With no file there is nothing to delete, so the callback must stay silent.
  SaveManager::DeleteSave(SaveManager::DefaultPath(), [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(SaveManager::SetValue("k", 1));
  SaveManager::DeleteSave(SaveManager::DefaultPath(), [&] {
    ++calls;
    EXPECT_FALSE(fs::exists(StoreFile()));  // deleted before the call
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fs::exists(StoreFile()));
  SaveManager::DeleteSave(SaveManager::DefaultPath());  // no callback, no file: nothing
  EXPECT_TRUE(lines_.empty());
}

TEST_F(SaveFile, FolderRefreshOverloads) {
  SaveManager::DebugMode(true);
  const std::string created = "Preferences > RefreshPreferencesFolder > Folder Created";
  const std::string exists = "Preferences > RefreshPreferencesFolder > Folder already exists";
  const std::string recreated = "Preferences > RefreshPreferencesFolder > Folder Recreated";
  // `folder_before` sets up the state before the call. `file_kept` tells whether a file already in
  // the folder must survive it.
  struct Case {
    std::function<void()> call;
    bool folder_before;
    std::string line;
    bool file_kept;
  };
  // Only the folder part counts for a refresh: the file name `x.y` appears in none of the expected
  // lines.
  const SctFilePath path("", "Preferences", "x", "y");
  // Asking for a fresh folder where none exists reports "Folder Created", not "Folder Recreated".
  // Only the overload taking a folder name adds the full folder path to the created line.
  const Case cases[] = {
      {[] { SaveManager::RefreshPreferencesFolder(); }, false, created, false},
      {[] { SaveManager::RefreshPreferencesFolder(); }, true, exists, true},
      {[] { SaveManager::RefreshPreferencesFolder(false); }, true, exists, true},
      {[] { SaveManager::RefreshPreferencesFolder(true); }, true, recreated, false},
      {[] { SaveManager::RefreshPreferencesFolder(true); }, false, created, false},
      {[] { SaveManager::RefreshPreferencesFolder("Preferences"); }, false,
       created + " > " + DefaultFolderText(), false},
      {[] { SaveManager::RefreshPreferencesFolder("Preferences", true); }, true, recreated, false},
      {[] { SaveManager::RefreshPreferencesFolder("Preferences", false); }, true, exists, true},
      {[&] { SaveManager::RefreshPreferencesFolder(path); }, false, created, false},
      {[&] { SaveManager::RefreshPreferencesFolder(path, true); }, true, recreated, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    fs::remove_all(dir_ / "Preferences");
    // `old.txt` tells a folder left alone from one deleted and made again, since both exist
    // afterwards. Writing it also creates the folder.
    if (c.folder_before) WriteText(dir_ / "Preferences" / "old.txt", "x");
    lines_.clear();
    c.call();
    ASSERT_EQ(lines_.size(), 1u) << i;
    EXPECT_EQ(lines_[0].text, c.line) << i;
    EXPECT_TRUE(fs::is_directory(dir_ / "Preferences")) << i;
    EXPECT_EQ(fs::exists(dir_ / "Preferences" / "old.txt"), c.file_kept && c.folder_before) << i;
  }
}

TEST_F(SaveFile, ReaderAcceptsByteOrderMarkAndAnyWhitespace) {
  WriteText(StoreFile(),
            "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Preferences><a>"
            "<Value>  12 </Value>\n\t<Encryption> false </Encryption></a>  </Preferences>");
  // The spaces around `12` and `false` are ignored. Were ` false ` not recognised, the value would
  // be taken as encrypted and the read would give 0.
  EXPECT_EQ(SaveManager::GetValue("a", 0), 12);
  ASSERT_TRUE(SaveManager::SetValue("b", 3));
  EXPECT_EQ(ReadText(StoreFile()).rfind("<?xml", 0), 0u);  // rewritten without the mark
  EXPECT_EQ(SaveManager::GetValue("a", 0), 12);
  // White space in an empty root is layout: the first key still goes on its own line.
  WriteText(StoreFile(), "<Preferences>\r\n \t</Preferences>");
  ASSERT_TRUE(SaveManager::SetValue("c", 1));
  EXPECT_NE(ReadText(StoreFile()).find("<Preferences>\n  <c>\n"), std::string::npos);
}

// Damaged files: every read gives the default, every write fails and leaves the file alone.
TEST_F(SaveFile, DamagedFilesReadDefaultsAndRefuseWrites) {
  // Two keys make sure that cutting the text in half loses real content.
  ASSERT_TRUE(SaveManager::SetValue("keep", 7));
  ASSERT_TRUE(SaveManager::SetValue("other", 8));
  const std::string good = ReadText(StoreFile());
  // The text ends in `</Preferences>` and a line break, so dropping four characters leaves
  // `</Preferenc`: all the values are intact, yet the store still counts as damaged.
  const std::string cases[] = {
      good.substr(0, good.size() / 2),      // cut off in the middle
      good.substr(0, good.size() - 4),      // cut in the closing tag
      "",                                   // empty
      "<Preferences><keep></Preferences>",  // mismatched tags
      good + "<Second/>",                   // two roots
      "garbage",
      // Well-formed, but deeper than keys and their values: not a store.
      "<Preferences><keep><Value><x/></Value><Encryption>False</Encryption></keep></Preferences>",
      "<Preferences><keep><Value>7</Value><Encryption>False</Encryption><More><x/></More></keep>"
      "</Preferences>",
      Nested(10000),
  };
  SaveManager::DebugMode(true);
  for (const std::string& damaged : cases) {
    WriteText(StoreFile(), damaged);
    // Cleared for each case, or lines logged for an earlier one would satisfy the checks below.
    lines_.clear();
    EXPECT_EQ(SaveManager::GetValue("keep", -1), -1);
    // An existing key and a new one are both tried, because one would replace a value and the
    // other append an element.
    EXPECT_FALSE(SaveManager::SetValue("keep", 9));
    EXPECT_FALSE(SaveManager::SetValue("new_key", 9));
    EXPECT_EQ(ReadText(StoreFile()), damaged);
    EXPECT_TRUE(Logged("Preferences > Get > keep > Value not found"));
    // The key test's report has exactly its three parts.
    EXPECT_TRUE(Logged("Preferences > HasKeyMethod > Error found trying to find keep key"));
    bool write_error = false;
    for (const auto& l : lines_) {
      // Only the start is compared, as the reason after the line break depends on the kind of
      // damage.
      write_error |= l.level == sw::LogLevel::Error &&
                     l.text.rfind("Preferences > Set > Exception generated\n", 0) == 0;
    }
    EXPECT_TRUE(write_error);
  }
}

// `a` lacks its Encryption element, while `b` is complete and still reads as 2.
TEST_F(SaveFile, KeyWithoutItsChildrenFailsTheWholeWrite) {
  WriteText(StoreFile(),
            "<?xml version=\"1.0\"?><Preferences><a><Value>1</Value></a>"
            "<b><Value>2</Value><Encryption>False</Encryption></b></Preferences>");
  const std::string before = ReadText(StoreFile());
  EXPECT_EQ(SaveManager::GetValue("a", -1), -1);
  EXPECT_EQ(SaveManager::GetValue("b", -1), 2);
  // `b` comes first and could be written on its own. The unchanged file shows that its new value 5
  // is not saved when `a` fails after it.
  EXPECT_FALSE(SaveManager::SetValues({{"b", 5}, {"a", 6}}));
  EXPECT_EQ(ReadText(StoreFile()), before);
}

TEST_F(SaveFile, WriteWhoseFolderCannotBeMadeEndsThere) {
  WriteText(dir_ / "Preferences", "a file where the folder belongs");
  SaveManager::DebugMode(true);
  EXPECT_FALSE(SaveManager::SetValue("k", 1));
  std::vector<std::string> set_lines;
  for (const auto& l : lines_) {
    // Other steps may log lines of their own, so only those of the write itself are collected.
    if (l.text.rfind("Preferences > Set > ", 0) == 0) set_lines.push_back(l.text);
  }
  ASSERT_EQ(set_lines.size(), 1u);  // no "file created", no "added to file"
  EXPECT_EQ(set_lines[0], "Preferences > Set > Exception generated\ncannot create the folder " +
                              DefaultFolderText() + ": a file of that name is there");
  // The checked form hands the reason back in its result, so a caller gets it without looking at
  // the log.
  auto result = SaveManager::SetValuesChecked({{"k", 1}}, SaveManager::DefaultPath(),
                                              SaveManager::DefaultEncryption());
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find(DefaultFolderText()), std::string::npos);
}

TEST_F(SaveFile, InvalidKeysLeaveTheFileUnchanged) {
  EXPECT_FALSE(SaveManager::SetValue("1abc", 1));
  EXPECT_FALSE(fs::exists(StoreFile()));  // nothing on a fresh device either
  ASSERT_TRUE(SaveManager::SetValue("fine", 1));
  const std::string before = ReadText(StoreFile());
  // A key becomes an XML element name, which rules out a leading digit, a space, an empty name and
  // angle brackets. The colon is refused as well.
  for (const char* bad : {"1abc", "a b", "ns:k", "", "<x>"}) {
    EXPECT_FALSE(SaveManager::SetValue(bad, 2)) << bad;
    // A valid key ahead of the bad one must not be saved either: the batch is written whole or not
    // at all.
    EXPECT_FALSE(SaveManager::SetValues({{"fresh", 1}, {bad, 2}})) << bad;
    EXPECT_EQ(ReadText(StoreFile()), before) << bad;
  }
}

TEST_F(SaveFile, RecoverDamagedStoreMovesItAsideAndKeepsEarlierOnes) {
  EXPECT_FALSE(SaveManager::RecoverDamagedStore());  // no file
  ASSERT_TRUE(SaveManager::SetValue("k", 1));
  EXPECT_FALSE(SaveManager::RecoverDamagedStore());  // good file stays
  EXPECT_TRUE(fs::exists(StoreFile()));
  for (const char* damaged : {"<Pref", "<Preferences><a>", "x",
                              "<Preferences><a><Value><b/></Value></a></Preferences>"}) {
    // Replaces the good store that the previous round wrote at its end, so each round starts from
    // a damaged file.
    WriteText(StoreFile(), damaged);
    lines_.clear();
    EXPECT_TRUE(SaveManager::RecoverDamagedStore());  // logged whatever the debug mode
    EXPECT_FALSE(fs::exists(StoreFile()));
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_EQ(lines_[0].level, sw::LogLevel::Error);
    // The newest damaged file has the plain `.damaged` name after every round; the earlier ones
    // move to numbered names.
    EXPECT_EQ(ReadText(StoreFile().string() + ".damaged"), damaged);
    EXPECT_TRUE(SaveManager::SetValue("k", 2));  // play goes on with a fresh store
    EXPECT_EQ(SaveManager::GetValue("k", 0), 2);
  }
  // Numbers go up with age turned round: the oldest file, `<Pref`, has 1 and the next has 2, so no
  // earlier copy is overwritten.
  EXPECT_EQ(ReadText(StoreFile().string() + ".damaged.1"), "<Pref");
  EXPECT_EQ(ReadText(StoreFile().string() + ".damaged.2"), "<Preferences><a>");
}

// A store written with another password reads as defaults: were it written, the game would
// put those defaults over the player's progress. It is held as it stands instead.
TEST_F(SaveFile, AStoreOfAnotherPasswordIsHeldAsItIs) {
  ASSERT_TRUE(SaveManager::SetValues({{"soul_orbs", 500}, {"score_0", "12;Ann"}}));
  // Stored unencrypted, this value does not depend on the password. It is left out of the count,
  // so the message speaks of 2 values and not 3.
  ASSERT_TRUE(SaveManager::SetValue("plain", 1, SaveManager::DefaultPath(), false));
  const std::string written = ReadText(StoreFile());
  ::setenv("SPELLWAVE_SAVE_PASSWORD", "another one", 1);
  // The reset has to come after the variable is changed, so that the check below starts afresh
  // with the new password.
  SaveManager::ResetState();
  lines_.clear();
  EXPECT_TRUE(SaveManager::HoldStoreOfOtherPassword());
  EXPECT_EQ(SaveManager::HeldStore(), StoreFile().string());
  ASSERT_EQ(lines_.size(), 1u);  // whatever the debug mode
  EXPECT_EQ(lines_[0].level, sw::LogLevel::Error);
  EXPECT_NE(lines_[0].text.find("None of the 2 encrypted values of " + StoreFile().string()),
            std::string::npos)
      << lines_[0].text;
  EXPECT_EQ(lines_[0].text.find('\n'), std::string::npos);

  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 0);
  // This is the write the hold exists for: the read above gave the default 0, and saving it would
  // replace the 500.
  EXPECT_FALSE(SaveManager::SetValue("soul_orbs", 0));
  EXPECT_FALSE(SaveManager::SetValue("new_key", 1));
  // The same file named another way is the same file.
  EXPECT_FALSE(SaveManager::SetValue("soul_orbs", 0, "Preferences/", "Preferences", "sav"));
  // DeleteSave returns no result, so it reports the refusal by throwing.
  EXPECT_THROW(SaveManager::DeleteSave(SaveManager::DefaultPath()), std::runtime_error);
  EXPECT_EQ(ReadText(StoreFile()), written);
  EXPECT_TRUE(SaveManager::SetValue("k", 1, "Elsewhere"));  // other files are not held

  // Given the password it was written with again, all of it is there.
  ::unsetenv("SPELLWAVE_SAVE_PASSWORD");
  // A hold lasts in SaveManager's state, so the password and the state are both put back before
  // reading again. The variable belongs to the whole process and would otherwise reach later
  // tests.
  SaveManager::ResetState();
  EXPECT_FALSE(SaveManager::HoldStoreOfOtherPassword());
  EXPECT_EQ(SaveManager::GetValue("soul_orbs", 0), 500);
  EXPECT_EQ(SaveManager::GetValue("score_0", ""), "12;Ann");
}

// Only a store that no value of opens is held: a fresh one, a plain one, one that opens in
// part or a damaged one (moved aside at start-up) are used as they are.
TEST_F(SaveFile, OnlyAStoreNoValueOfOpensIsHeld) {
  // `encrypted` is the count PasswordOpens must report, whether or not the values open.
  struct Case {
    const char* name;
    std::function<void()> make;
    int encrypted;
  };
  const Case cases[] = {
      {"no store", [] {}, 0},
      {"right password", [] { ASSERT_TRUE(SaveManager::SetValue("a", 1)); }, 1},
      {"plain values only",
       [] { ASSERT_TRUE(SaveManager::SetValue("a", 1, SaveManager::DefaultPath(), false)); }, 0},
      {"one value of two opens",
       [] {
         // `a` is written with the password "other" and `b` with the default one. One of the two
         // opens, which is enough for the store to stay in use.
         ASSERT_TRUE(SaveManager::SetValue("a", 1, SaveManager::DefaultPath(), true, "other"));
         ASSERT_TRUE(SaveManager::SetValue("b", 2));
       },
       2},
      {"damaged", [this] { WriteText(StoreFile(), "<Preferences><a>"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "Preferences");
    SaveManager::ResetState();
    c.make();
    // No case expects -1, so PasswordOpens must set the count even when there is no store or it
    // cannot be parsed.
    int encrypted = -1;
    // The answer is true also where there is nothing to open, as with a count of 0; false is left
    // for stores whose encrypted values all fail.
    EXPECT_TRUE(SaveManager::PasswordOpens(SaveManager::DefaultPath(),
                                           SaveManager::DefaultEncryptionPassword(), &encrypted));
    EXPECT_EQ(encrypted, c.encrypted);
    EXPECT_FALSE(SaveManager::HoldStoreOfOtherPassword());
    EXPECT_TRUE(SaveManager::HeldStore().empty());
    // A damaged store refuses writes until it is moved aside, which this test does not do.
    if (std::string(c.name) != "damaged") {
      EXPECT_TRUE(SaveManager::SetValue("z", 3));
    }
  }
}

}  // namespace
