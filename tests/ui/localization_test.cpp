// String tables, fallbacks, the language list and the text-changed notifications.
#include "platform/localization/localization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "platform/localization/localized_string.h"
#include "platform/log/log.h"

namespace sw::test {
namespace {

namespace fs = std::filesystem;

// Every test gets its own folder of string tables with four languages listed, of which two load:
// en and pt-BR. The localization state is static and shared by the whole process, so it is reset
// both before and after each test.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localization::Reset();
    // The process id keeps test processes that run side by side from writing into or deleting each
    // other's folder.
    dir = fs::temp_directory_path() / ("sw_strings_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The order here sets the language indexes the tests use: en is 0 and pt-BR is 1.
    Write("languages.json", R"(["en", "pt-BR", "es", "fr"])");
    Write("en.json",
          R"({"code":"en","name":"English","tables":{"UI":{"play":"Play","quit":"Quit"}}})");
    // "quit" is left out and "n" is a number, so both lookups have to fall back. The X delimiter
    // is needed because the name holds )" after Brasil, which would end a plain raw string there.
    Write(
        "pt-BR.json",
        R"X({"code":"pt-BR","name":"Português (Brasil)","tables":{"UI":{"play":"Jogar","n":5}}})X");
    Write("es.json", R"X({"code":"es","name":"Español","tables":{"UI":{"play":"Jug)X");  // damaged
    // fr.json is missing altogether.
    sink = Log::AddSink([this](LogLevel l, std::string_view m) {
      if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture does.
    Log::RemoveSink(sink);
    fs::remove_all(dir);
    Localization::Reset();
  }
  void Write(const std::string& name, const std::string& body) {
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before a test loads it.
    std::ofstream(dir / name) << body;
  }

  fs::path dir;
  int sink = 0;
  std::vector<std::string> warnings;
};

struct Label {
  std::vector<std::string> seen;
  void Set(std::string v) { seen.push_back(v); }
};

TEST_F(LocalizationTest, DamagedFilesAreSkippedAndMissingTextsFallBack) {
  ASSERT_TRUE(Localization::Load(dir));
  const auto& langs = Localization::Languages();
  ASSERT_EQ(langs.size(), 2u);
  EXPECT_EQ(langs[1].name, "Português (Brasil)");
  EXPECT_FALSE(warnings.empty());  // the damaged and the missing file were reported

  ASSERT_TRUE(Localization::SelectLanguage("pt-BR"));
  // Drops the warnings from loading, so the count below covers lookups only.
  warnings.clear();
  EXPECT_EQ(Localization::GetText("UI", "play"), "Jogar");
  EXPECT_EQ(Localization::GetText("UI", "quit"), "Quit");  // English
  EXPECT_EQ(Localization::GetText("UI", "n"), "n");        // not text: the key
  EXPECT_EQ(Localization::GetText("Nope", "title"), "title");
  EXPECT_EQ(Localization::GetText("UI", "quit"), "Quit");
  // The three are UI/quit, UI/n and Nope/title; asking for quit a second time adds none.
  EXPECT_EQ(warnings.size(), 3u);  // once per missing entry
  // An index outside the list is refused and the selection stays as it was.
  EXPECT_FALSE(Localization::SelectLanguage(9));
  EXPECT_EQ(Localization::SelectedLanguage().code, "pt-BR");
}

TEST_F(LocalizationTest, SystemLocalesPickTheClosestLanguage) {
  ASSERT_TRUE(Localization::Load(dir));
  struct Case {
    std::vector<std::string> locales;
    // Index into the loaded languages, or -1 when no locale matches.
    int want;
  };
  // Underscore, letter case and region may all differ: "PT" and "pt-PT" both find pt-BR. With
  // {"fr", "pt"} the first choice has no loaded table, so the second one decides.
  const Case cases[] = {
      {{"pt_BR"}, 1}, {{"pt-PT"}, 1},     {{"PT"}, 1}, {{"fr", "pt"}, 1},
      {{"en-GB"}, 0}, {{"de", "ja"}, -1}, {{}, -1},    {{""}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Localization::MatchLocale(c.locales), c.want);
}

TEST_F(LocalizationTest, ListenersGetTheTextAtOnceAndOnEveryChange) {
  ASSERT_TRUE(Localization::Load(dir));
  LocalizedString play("UI", "play");
  Label a, b;
  play.AddStringChanged(&a, &Label::Set);
  EXPECT_EQ(a.seen, std::vector<std::string>{"Play"});
  play.AddStringChanged(&b, &Label::Set);
  // Removed before the language changes, so b keeps only the text it got on being added.
  play.RemoveStringChanged(&b, &Label::Set);
  play.RemoveStringChanged(&b, &Label::Set);  // absent: nothing happens
  std::vector<int> changes;
  struct Idx {
    std::vector<int>* out;
    void On(int i) { out->push_back(i); }
  } idx{&changes};
  Localization::selectedLanguageChanged.Add(&idx, &Idx::On);
  Localization::SelectLanguage(1);
  // Choosing the language already in use must stay silent: a second call to the listeners would
  // add another "Jogar" and another 1.
  Localization::SelectLanguage(1);  // no change, no notification
  EXPECT_EQ(a.seen, (std::vector<std::string>{"Play", "Jogar"}));
  EXPECT_EQ(b.seen, std::vector<std::string>{"Play"});
  EXPECT_EQ(changes, std::vector<int>{1});
}

TEST(LocalizationData, ShippedTablesHaveEveryEnglishEntryInEachLanguage) {
  Localization::Reset();
  ASSERT_TRUE(Localization::LoadDefault());
  const auto langs = Localization::Languages();
  ASSERT_EQ(langs.size(), 3u);
  EXPECT_EQ(langs[0].name, "English");
  EXPECT_EQ(langs[1].name, "Português (Brasil)");
  EXPECT_EQ(langs[2].name, "Español");
  for (const char* entry : {"play", "options", "language", "sfx_volume", "fullscreen"}) {
    for (int i = 0; i < 3; ++i) {
      Localization::SelectLanguage(i);
      // GetText would not do for this check, since it answers a missing entry with the English
      // text or the key.
      EXPECT_TRUE(Localization::HasText("UI", entry)) << langs[i].code << " " << entry;
    }
  }
  Localization::Reset();
}

// The HUD's badge, the how-to-play lines, the accessibility setting and the controls window
// call automatic fire by one name in each language.
TEST(LocalizationData, AutomaticFireHasOneNameInEachLanguage) {
  Localization::Reset();
  ASSERT_TRUE(Localization::LoadDefault());
  auto lower = [](std::string s) {
    // The cast matters for accented letters: their UTF-8 bytes can be negative as char, and
    // tolower is undefined for such values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::pair<const char*, const char*> uses[] = {{"HowToPlay", "auto_toggle"},
                                                      {"HowToPlay", "auto_hold"},
                                                      {"UI", "hold_to_fire"},
                                                      {"Controls", "action_AutoAttack"}};
  for (int i = 0; i < static_cast<int>(Localization::Languages().size()); ++i) {
    Localization::SelectLanguage(i);
    const std::string name = lower(Localization::GetText("Game", "auto_fire"));
    // An empty name would be found in any text at position 0, and the checks below would pass
    // without testing a thing.
    ASSERT_FALSE(name.empty());
    for (const auto& [table, entry] : uses) {
      const std::string text = Localization::GetText(table, entry);
      EXPECT_NE(lower(text).find(name), std::string::npos)
          << Localization::Languages()[i].code << " " << entry << ": \"" << text << "\"";
    }
  }
  Localization::Reset();
}

}  // namespace
}  // namespace sw::test
