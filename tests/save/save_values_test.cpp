// Reads and writes of values, passwords, the previous save file, registries and debug output.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "save_fixture.h"

namespace {

using namespace save_test;
using Core::Management::SctEncryption;
using Core::Management::SctFilePath;

class SaveValues : public SaveFixture {};

// Each read passes a default that differs from what was written, so a read that failed would show.
// The float is compared exactly, so its stored text must carry enough digits to give 0.3f back.
TEST_F(SaveValues, EveryKindRoundTripsThroughTheDefaultFile) {
  ASSERT_TRUE(SaveManager::SetValue("b", true));
  ASSERT_TRUE(SaveManager::SetValue("i", -123456));
  ASSERT_TRUE(SaveManager::SetValue("f", 0.3f));
  ASSERT_TRUE(SaveManager::SetValue("t", "Ma\xC3\xA7\xC3\xA3 \xE9\xAD\x94\xE6\xB3\x95 <&>"));
  ASSERT_TRUE(SaveManager::SetValue("empty", ""));
  EXPECT_EQ(SaveManager::GetValue("b", false), true);
  EXPECT_EQ(SaveManager::GetValue("i", 0), -123456);
  EXPECT_EQ(SaveManager::GetValue("f", 0.0f), 0.3f);
  EXPECT_EQ(SaveManager::GetValue("t", ""), "Ma\xC3\xA7\xC3\xA3 \xE9\xAD\x94\xE6\xB3\x95 <&>");
  EXPECT_EQ(SaveManager::GetValue("empty", "x"), "");
  // Nothing kept in memory: the next process state sees the same.
  SaveManager::ResetState();
  EXPECT_EQ(SaveManager::GetValue("i", 0), -123456);
  // Stored plain, text goes into the file as it is and must come back the same.
  for (const char* text : {" ", "\n\t", "  a\r\nb\rc  ", "x\r"}) {
    // An XML parser turns \r\n and a lone \r into \n, and pugixml by default drops text made of
    // white space alone. These texts come back unchanged just when both writing and reading allow
    // for that.
    ASSERT_TRUE(SaveManager::SetValue("plain", text, SaveManager::DefaultPath(), false));
    EXPECT_EQ(SaveManager::GetValue("plain", "<default>"), text);
  }
}

// A stored text converts as a whole to the kind of the caller's default, or the default comes
// back. "1.5" read as an int gives 42 and not 1. Reading as text needs no conversion, so it hands
// out the stored form.
TEST_F(SaveValues, ConversionsFailToTheDefault) {
  ASSERT_TRUE(SaveManager::SetValue("word", "letters"));
  ASSERT_TRUE(SaveManager::SetValue("real", 1.5f));
  ASSERT_TRUE(SaveManager::SetValue("flag", true));
  EXPECT_EQ(SaveManager::GetValue("word", 42), 42);
  EXPECT_EQ(SaveManager::GetValue("real", 42), 42);
  EXPECT_EQ(SaveManager::GetValue("flag", 7.0f), 7.0f);
  EXPECT_EQ(SaveManager::GetValue("word", true), true);
  EXPECT_EQ(SaveManager::GetValue("real", ""), "1.5");  // text is returned as stored
  EXPECT_FALSE(SaveManager::SetValue("nan", std::numeric_limits<float>::quiet_NaN()));
  EXPECT_EQ(SaveManager::GetValue("nan", 1.0f), 1.0f);
}

TEST_F(SaveValues, PasswordsAndPlainValues) {
  // The check of the log line below needs debug mode, as a read that ends at its default is quiet
  // without it.
  SaveManager::DebugMode(true);
  const SctFilePath& p = SaveManager::DefaultPath();
  ASSERT_TRUE(SaveManager::SetValue("secret", 5, p, true, "other"));
  ASSERT_TRUE(SaveManager::SetValue("plain", 6, p, false));
  lines_.clear();
  EXPECT_EQ(SaveManager::GetValue("secret", -1), -1);
  ASSERT_FALSE(lines_.empty());
  EXPECT_EQ(lines_.back().text.rfind("Preferences > Get > secret > Value setted to Default > ", 0),
            0u);
  EXPECT_EQ(SaveManager::GetValue("secret", -1, p, "other"), 5);
  // The record says false for encryption, yet the read still decrypts: the entry's own Encryption
  // element decides, and the record supplies just the password.
  EXPECT_EQ(SaveManager::GetValue("secret", -1, p, SctEncryption("", false, "other")), 5);
  // Plain values read back whatever password is passed.
  for (const char* pw : {"StandardPhrase1", "other", "x"}) {
    EXPECT_EQ(SaveManager::GetValue("plain", -1, p, pw), 6) << pw;
    EXPECT_EQ(SaveManager::GetValue("plain", -1, "Preferences", "sav", "Preferences", pw), 6);
  }
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(StoreFile().c_str()));
  EXPECT_STREQ(doc.document_element().child("plain").child_value("Value"), "6");
  EXPECT_STREQ(doc.document_element().child("plain").child_value("Encryption"), "False");
  EXPECT_STREQ(doc.document_element().child("secret").child_value("Encryption"), "True");
}

// The sizes follow from the layout: 32 bytes of salt, 32 of IV, then cipher text padded to blocks
// of 32 bytes, all in Base64. 31 letters plus one byte of padding fill one block, so 96 bytes
// become 128 characters. 32 letters need a second block for the padding, so 128 bytes become 43
// groups of four, 172 characters. The last text is 12 bytes of UTF-8 and fits one block.
TEST_F(SaveValues, EncryptedValueLengths) {
  struct Case {
    std::string text;
    std::size_t chars;
  };
  const Case cases[] = {{"5", 128},
                        {std::string(31, 'a'), 128},
                        {std::string(32, 'a'), 172},
                        {"\xE9\xAD\x94\xE6\xB3\x95\xE9\xAD\x94\xE6\xB3\x95", 128}};
  for (const Case& c : cases) {
    ASSERT_TRUE(SaveManager::SetValue("v", c.text));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(StoreFile().c_str()));
    EXPECT_EQ(std::string(doc.document_element().child("v").child_value("Value")).size(), c.chars);
    EXPECT_EQ(SaveManager::GetValue("v", ""), c.text);
  }
}

// The default password comes from the environment variable when that is set, and from the built-in
// value otherwise. A value stays bound to the password it was written with: after the switch, k
// gives its default until the old password is passed by hand.
TEST_F(SaveValues, PasswordIsASettingWithTheFactoryValue) {
  EXPECT_EQ(SaveManager::DefaultEncryptionPassword(), "StandardPhrase1");
  EXPECT_EQ(SctEncryption().Password(), "StandardPhrase1");
  ASSERT_TRUE(SaveManager::SetValue("k", 9));
  ::setenv("SPELLWAVE_SAVE_PASSWORD", "Elsewhere", 1);
  SaveManager::ResetState();
  EXPECT_EQ(SaveManager::DefaultEncryptionPassword(), "Elsewhere");
  EXPECT_EQ(SaveManager::GetValue("k", 0), 0);  // written with the factory password
  EXPECT_EQ(SaveManager::GetValue("k", 0, SaveManager::DefaultPath(), "StandardPhrase1"), 9);
  ::unsetenv("SPELLWAVE_SAVE_PASSWORD");
}

TEST_F(SaveValues, RepeatedKeyInOneArrayIsAppendedTwice) {
  // The second entry does not overwrite the first within one call. A single read then takes the
  // first and gives 1, while reading the whole file into a map throws.
  ASSERT_TRUE(SaveManager::SetValues({{"dup", 1}, {"dup", 2}}));
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file(StoreFile().c_str()));
  int n = 0;
  for (auto k : doc.document_element().children("dup")) n += k ? 1 : 0;
  EXPECT_EQ(n, 2);
  EXPECT_EQ(SaveManager::GetValue("dup", 0), 1);
  EXPECT_THROW(SaveManager::GetFileValues(SaveManager::DefaultPath()), std::exception);
}

// A password literal where the encryption state belongs must not compile (it would read as
// "true" and encrypt with the default password).
template <typename M, typename State>
concept FolderShapeTakes = requires(State s) {
  // M is a template parameter so that a call no overload accepts makes the concept false instead
  // of stopping the build.
  M::SetValue("k", 1, "F", "f", "e", s);
};
template <typename M, typename State>
concept FolderShapesTake = requires(State s) {
  M::SetValues({}, "F", "f", "e", s);
};
template <typename M, typename State>
concept PathShapeTakes = requires(State s) {
  M::SetValue("k", 1, M::DefaultPath(), s);
};
static_assert(!FolderShapeTakes<SaveManager, const char*>);
static_assert(!FolderShapesTake<SaveManager, const char*>);
static_assert(!PathShapeTakes<SaveManager, const char*>);
// With a bool the same two calls compile, so their refusals above come from the pointer type and
// not from the other arguments.
static_assert(FolderShapeTakes<SaveManager, bool> && PathShapeTakes<SaveManager, bool>);

// Writes name the folder first, then file and extension; reads and HasKey name the file first,
// then extension and folder. Parts left out take the default, so "F1" alone writes
// F1/Preferences.sav, while "Other" alone reads Preferences/Other.sav. The five writes land in
// five files, and the distinct numbers show which one a read opened.
TEST_F(SaveValues, WriteAndReadShapesPickTheirFiles) {
  ASSERT_TRUE(SaveManager::SetValue("a", 1, "F1"));
  ASSERT_TRUE(SaveManager::SetValue("a", 2, "Preferences", "Other"));
  ASSERT_TRUE(SaveManager::SetValue("a", 3, "Preferences", "Other", "ext"));
  ASSERT_TRUE(SaveManager::SetValue("a", 4, "F2", "G", "e", false));
  ASSERT_TRUE(SaveManager::SetValue("a", 5, "F3", "G", "e", true, "pw3"));
  EXPECT_TRUE(fs::exists(dir_ / "F1" / "Preferences.sav"));
  EXPECT_EQ(SaveManager::GetValue("a", 0, "Other"), 2);
  EXPECT_EQ(SaveManager::GetValue("a", 0, "Other", "ext"), 3);
  EXPECT_EQ(SaveManager::GetValue("a", 0, "G", "e", "F2"), 4);
  EXPECT_EQ(SaveManager::GetValue("a", 0, "G", "e", "F3"), 0);
  EXPECT_EQ(SaveManager::GetValue("a", 0, "G", "e", "F3", "pw3"), 5);
  EXPECT_EQ(SaveManager::GetValue("a", 0, SctFilePath("", "F1", "Preferences", "sav")), 1);
  EXPECT_TRUE(SaveManager::HasKey("a", "Other"));
  EXPECT_TRUE(SaveManager::HasKey("a", "Other", "ext"));
  EXPECT_TRUE(SaveManager::HasKey("a", "G", "e", "F2"));
  EXPECT_FALSE(SaveManager::HasKey("a"));
  EXPECT_FALSE(SaveManager::HasKey("b", "G", "e", "F2"));
}

TEST_F(SaveValues, FileValuesAndLimiter) {
  ASSERT_TRUE(SaveManager::SetValues({{"score_0", "Ann 12"}, {"score_1", "Bo 9"}, {"hp_lvl", 3}}));
  auto all = SaveManager::GetFileValues(SaveManager::DefaultPath());
  EXPECT_EQ(all, (std::map<std::string, std::string>{
                     {"score_0", "Ann 12"}, {"score_1", "Bo 9"}, {"hp_lvl", "3"}}));
  auto scores = SaveManager::GetFileValues(SaveManager::DefaultPath(), "score_");
  EXPECT_EQ(scores.size(), 2u);
  // Keys outside the limiter are not read: a doubled one fails only the unlimited read.
  ASSERT_TRUE(SaveManager::SetValues({{"dup", 1}, {"dup", 2}}));
  EXPECT_THROW(SaveManager::GetFileValues(SaveManager::DefaultPath()), std::exception);
  EXPECT_EQ(SaveManager::GetFileValues(SaveManager::DefaultPath(), "score_"), scores);
  SctFilePath missing("", "Nowhere", "x", "y");
  // A missing file has two outcomes: without a limiter the call throws, with one it logs the path
  // and gives an empty map.
  EXPECT_THROW(SaveManager::GetFileValues(missing), std::exception);
  lines_.clear();
  EXPECT_TRUE(SaveManager::GetFileValues(missing, "a").empty());
  ASSERT_EQ(lines_.size(), 1u);  // written although DebugMode is off
  EXPECT_EQ(lines_[0].text, "Could not find file: " + missing.ToString());
}

TEST_F(SaveValues, FileEntriesReadWhatTheCoreReadReads) {
  ASSERT_TRUE(SaveManager::SetValues({{"b", 2}, {"a", "two\nlines"}, {"d", 1}, {"d", 2}}));
  ASSERT_TRUE(SaveManager::SetValue("p", 3, SaveManager::DefaultPath(), false));
  std::string text = ReadText(StoreFile());
  // Raw entries go in before the closing root tag: one without Value, one whose Encryption is
  // neither True nor False, and one with a colon in its name. The listing names them whether or
  // not they can be read.
  text.insert(text.rfind("</Preferences>"),
              "<bare>1</bare><e><Value>x</Value><Encryption>maybe</Encryption></e>"
              "<ns:k><Value>1</Value><Encryption>False</Encryption></ns:k>");
  WriteText(StoreFile(), text);
  const auto entries = SaveManager::GetFileEntries(SaveManager::DefaultPath());
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.key);
  // Entries keep the order of the file, and the doubled d is listed once. The indexes below rely
  // on this: 0 is b, 1 is a, 2 is d, 3 is p.
  EXPECT_EQ(names, (std::vector<std::string>{"b", "a", "d", "p", "bare", "e", "ns:k"}));
  // ReadFileEntry and GetValue must agree under the right and a wrong password. Found has to carry
  // the text GetValue gives; another status has to go with GetValue's default and a reason in
  // error. No entry holds "(default)", so it cannot pass for a stored value.
  for (const std::string password : {"StandardPhrase1", "another"}) {
    for (const auto& e : entries) {
      auto r = SaveManager::ReadFileEntry(e, password);
      const std::string read =
          SaveManager::GetValue(e.key, "(default)", SaveManager::DefaultPath(), password);
      if (r.status == Core::Management::ReadResult<std::string>::Status::Found) {
        EXPECT_EQ(*r.value, read) << e.key;
      } else {
        EXPECT_EQ(read, "(default)") << e.key;
        EXPECT_FALSE(r.error.empty()) << e.key;
      }
    }
  }
  EXPECT_EQ(*SaveManager::ReadFileEntry(entries[1], "StandardPhrase1").value, "two\nlines");
  EXPECT_EQ(*SaveManager::ReadFileEntry(entries[2], "StandardPhrase1").value, "1");
  EXPECT_FALSE(entries[3].encrypted);
  EXPECT_EQ(*SaveManager::ReadFileEntry(entries[3], "another").value, "3");
  EXPECT_FALSE(SaveManager::ReadFileEntry(entries[0], "another").value.has_value());
  EXPECT_THROW(SaveManager::GetFileEntries(SctFilePath("", "Nowhere", "x", "y")), std::exception);
}

// The previous format keeps a value as the text of an element right under the root of Slot_0.sav,
// at the top of the data folder. Without the file or the key the default comes back; atk_lvl must
// not pick up the text of the stray Value element.
TEST_F(SaveValues, PreviousSaveFile) {
  EXPECT_EQ(SaveManager::GetValueOnPrevious("soul_orbs", "d"), "d");
  WriteText(dir_ / "Slot_0.sav",
            "<?xml version=\"1.0\"?>\n<Slot><soul_orbs>120</soul_orbs><i3_Unlocked>True"
            "</i3_Unlocked><Value>x</Value></Slot>");
  EXPECT_EQ(SaveManager::GetValueOnPrevious("soul_orbs", "d"), "120");
  EXPECT_EQ(SaveManager::GetValueOnPrevious("i3_Unlocked", "d"), "True");
  EXPECT_EQ(SaveManager::GetValueOnPrevious("atk_lvl", "d"), "d");
}

TEST_F(SaveValues, QuietWithoutDebugModeAndMessagesWithIt) {
  ASSERT_TRUE(SaveManager::SetValue("k", 1));
  SaveManager::GetValue("k", 0);
  SaveManager::GetValue("missing", 0);
  SaveManager::SetValue("9bad", 1);
  SaveManager::AddCustomFilePath("P", "F", "f", "e");
  SaveManager::AddCustomFilePath("P", "F", "f", "e");
  EXPECT_TRUE(lines_.empty());

  SaveManager::DebugMode(true);
  // With the folder gone, the next write has to create the file and log that. It also adds k, the
  // second write finds k and changes it, and p is looked up and not found before it is added.
  fs::remove_all(dir_ / "Preferences");
  ASSERT_TRUE(SaveManager::SetValue("k", 1));
  ASSERT_TRUE(SaveManager::SetValue("k", 2));
  ASSERT_TRUE(SaveManager::SetValue("p", 3, SaveManager::DefaultPath(), false));
  SaveManager::GetValue("k", 0);
  SaveManager::GetValue("p", 0);
  SaveManager::GetValue("missing", 0);
  for (const char* line :
       {"Preferences > Set > Preferences file created", "Preferences > Set > k added to file",
        "Preferences > HasKeyMethod > k Found", "Preferences > Set > k value changed",
        "Preferences > HasKeyMethod > p Not Found", "Preferences > Get > Value Got",
        "Preferences > Get > p > Value Got", "Preferences > Get > missing > Value not found"}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
}

TEST_F(SaveValues, Registries) {
  SaveManager::DebugMode(true);
  // With an empty registry, index 0 gives no value or a null pointer. Once there is an entry, an
  // index outside the list throws std::out_of_range, as the checks for 3 and -1 show.
  EXPECT_FALSE(SaveManager::GetCustomFilePathName(0).has_value());
  EXPECT_EQ(SaveManager::GetPathByIndex(0), nullptr);
  EXPECT_TRUE(Logged("Preferences > GetPathByIndex > Could not find Path"));
  SaveManager::AddCustomFilePath("Scores", "S", "board", "xml");
  EXPECT_TRUE(Logged("Preferences > AddCustomFilePath > Scores PathStruct Saved"));
  lines_.clear();
  // Name and coordinates must both be new. Either clash alone leaves the registry as it was, so
  // its size stays 1.
  SaveManager::AddCustomFilePath("Scores", "T", "other", "xml");  // same name
  SaveManager::AddCustomFilePath("Two", "S", "board", "xml");     // same coordinates
  EXPECT_EQ(SaveManager::CustomFilePaths().size(), 1u);
  EXPECT_TRUE(
      Logged("Preferences > AddCustomFilePath > Path with given name already exist\n > "
             "Solution: Change PathName string."));
  EXPECT_TRUE(
      Logged("Preferences > AddCustomFilePath > Path with given coordinates already "
             "exist\n > Solution: Change Folder/Filename/Extension string."));
  EXPECT_EQ(SaveManager::GetCustomFilePathIndex("Scores"), 0);
  EXPECT_EQ(SaveManager::GetCustomFilePathIndex("Nope"), -1);
  EXPECT_TRUE(Logged("Preferences > GetCustomFilePathIndex > Path not found"));
  EXPECT_EQ(SaveManager::GetPathByName("Nope"), nullptr);
  EXPECT_EQ(SaveManager::GetPathByName("Scores")->Filename(), "board");
  EXPECT_EQ(SaveManager::CustomFilePathNames(), std::vector<std::string>{"Scores"});
  EXPECT_THROW(SaveManager::GetPathByIndex(3), std::out_of_range);
  EXPECT_THROW(SaveManager::GetCustomFilePathName(-1), std::out_of_range);
  // A replaced registry with an empty slot answers without a crash.
  SaveManager::CustomFilePaths({nullptr, SaveManager::GetPathByName("Scores")});
  // The null entry keeps its place, so Scores sits at index 1, and a lookup by name has to pass
  // over the null to reach it.
  EXPECT_EQ(SaveManager::GetCustomFilePathName(0), "");
  EXPECT_EQ(SaveManager::GetCustomFilePathName(1), "Scores");
  SaveManager::CustomEncryptions({nullptr});
  EXPECT_EQ(SaveManager::GetCustomEncryptionName(0), "");
  SaveManager::CustomEncryptions({});

  SaveManager::AddCustomEncryption("E1", true, "pw1");
  lines_.clear();
  SaveManager::AddCustomEncryption("E2", false, "pw1");  // same password, other flag
  EXPECT_TRUE(
      Logged("Preferences > AddCustomEncryption > Encryption with given properties "
             "already exist\n > Solution: Change Password string."));
  EXPECT_EQ(SaveManager::CustomEncryptionNames(), std::vector<std::string>{"E1"});
  EXPECT_EQ(SaveManager::GetEncryptionByName("E1")->Password(), "pw1");
  EXPECT_EQ(SaveManager::GetCustomEncryptionIndex("E9"), -1);
  EXPECT_EQ(SaveManager::GetCustomEncryptionName(0), "E1");
  // A registered record is shared: a change through it is what the next write uses.
  SaveManager::GetEncryptionByName("E1")->Encryption(false);
  // The flag was switched off on the shared record, so the value is stored plain, and the read
  // below gets 4 with an unrelated password.
  ASSERT_TRUE(SaveManager::SetValue("k", 4, *SaveManager::GetPathByName("Scores"),
                                    *SaveManager::GetEncryptionByName("E1")));
  EXPECT_EQ(SaveManager::GetValue("k", 0, *SaveManager::GetPathByName("Scores"), "any"), 4);
}

// Each setter call here fires the listener once: four on the path, then three on the encryption,
// which takes the shared counter from 4 to 7.
TEST_F(SaveValues, RecordsNotifyTheirListeners) {
  SctFilePath p;
  int calls = 0;
  p.OnValueChanged().AddListener([&] { ++calls; });
  p.FolderName("A");
  p.Filename("B");
  p.Extension("C");
  p.PathName("D");
  EXPECT_EQ(calls, 4);
  SctEncryption e;
  e.OnValueChanged().AddListener([&] { ++calls; });
  e.Password("x");
  e.Encryption(false);
  e.EncryptionName("n");
  EXPECT_EQ(calls, 7);
  // Keys and values pair up by position, and a pair lacking either side is dropped. Here a goes
  // with 1, the empty key loses 2, c has no value and d has no partner, so one pair is left.
  EXPECT_EQ(
      SaveManager::GetValuesArray({"a", std::nullopt, "c", "d"}, {"1", "2", std::nullopt}).size(),
      1u);
}

}  // namespace
