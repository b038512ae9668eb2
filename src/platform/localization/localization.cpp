/*
 * Holds the string tables of each language, parsed from JSON, and answers lookups by going from
 * the selected language to English and then to the entry's own name. All calls share one state
 * object, and the lookup and selection calls fill it with the default tables on first use. Loading
 * goes through AddLanguage file by file, and RebuildList then brings the public list back in line
 * with the tables. A change of selection stores the new index first, then sends listeners their
 * texts, and fires the event last.
 */
#include "platform/localization/localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/files/files.h"
#include "platform/log/log.h"

namespace sw {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct LanguageData {
  Language language;
  std::map<std::string, Table, std::less<>> tables;
};

// An untracked listener has no owner to check, so it stays until it is removed by key or the state
// is reset.
struct Listener {
  std::string table, entry;
  Localization::ListenerKey key;
  HandleTable::Handle owner{};
  bool tracked = false;
  std::function<void(const std::string&)> call;
};

// `selected` indexes both `languages` and `list`, so the two must keep the same order and length.
// RebuildList must follow every change to `languages`.
struct State {
  bool loaded = false;
  std::vector<LanguageData> languages;
  std::vector<Language> list;  // the public view of `languages`
  int selected = 0;
  std::set<std::string, std::less<>> warned;
  std::vector<Listener> listeners;
};

State& S() {
  static State s;
  return s;
}

// Inserting English at the front shifts the other languages: with only "es" loaded, "es" moves
// from 0 to 1. The selection is only brought into range here, so callers that must keep it look
// its code up again afterwards.
void RebuildList() {
  State& s = S();
  // English is always there, so every fallback has somewhere to land.
  auto has_en = std::any_of(s.languages.begin(), s.languages.end(),
                            [](const LanguageData& l) { return l.language.code == "en"; });
  if (!has_en) s.languages.insert(s.languages.begin(), LanguageData{{"en", "English"}, {}});
  s.list.clear();
  for (auto& l : s.languages) s.list.push_back(l.language);
  if (s.selected < 0 || s.selected >= static_cast<int>(s.list.size())) s.selected = 0;
}

// The flag is set even when loading finds nothing, so a missing folder is not searched again on
// each lookup. AddLanguage sets it too, so a language added first keeps the default tables from
// being loaded.
void EnsureLoaded() {
  if (!S().loaded) Localization::LoadDefault();
}

int IndexOf(std::string_view code) {
  auto& l = S().languages;
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i].language.code == code) return static_cast<int>(i);
  return -1;
}

const std::string* Find(const LanguageData& lang, std::string_view table, std::string_view entry) {
  auto t = lang.tables.find(table);
  if (t == lang.tables.end()) return nullptr;
  auto e = t->second.find(entry);
  return e == t->second.end() ? nullptr : &e->second;
}

// insert reports false for a key already in the set, which silences repeats until Reset.
void WarnOnce(const std::string& key, const std::string& message) {
  if (S().warned.insert(key).second) Log::Warning(message);
}

// Makes "pt_BR" and "pt-BR" both "pt-br". The cast to unsigned char is needed because tolower is
// undefined for negative char values.
std::string Lower(std::string_view s) {
  std::string out;
  for (char c : s)
    out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Works on a copy because a callback may add or remove listeners, which would invalidate the loop.
// Owners are checked right before each call, so an object destroyed by an earlier callback is
// skipped too; LocalizedString's callbacks hold a plain pointer to it.
void NotifyListeners() {
  auto snapshot = S().listeners;
  for (auto& l : snapshot) {
    if (l.tracked && !HandleTable::IsLive(l.owner)) continue;
    l.call(Localization::GetText(l.table, l.entry));
  }
}

}  // namespace

bool Localization::AddLanguage(std::string_view json_text, std::string_view origin) {
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  nlohmann::json j = nlohmann::json::parse(json_text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("code") || !j["code"].is_string() ||
      !j.contains("tables") || !j["tables"].is_object()) {
    Log::Warning("Strings: " + std::string(origin) +
                 " is not a string table file (needs \"code\" and \"tables\"); skipped");
    return false;
  }
  LanguageData data;
  data.language.code = j["code"].get<std::string>();
  data.language.name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                   : data.language.code;
  for (auto& [table, entries] : j["tables"].items()) {
    if (!entries.is_object()) {
      Log::Warning("Strings: table " + table + " of " + std::string(origin) + " is not an object");
      continue;
    }
    Table& t = data.tables[table];
    for (auto& [key, value] : entries.items()) {
      if (value.is_string()) {
        t[key] = value.get<std::string>();
      } else {
        Log::Warning("Strings: " + table + "/" + key + " of " + std::string(origin) +
                     " is not text; skipped");
      }
    }
  }
  State& s = S();
  // The selection is remembered by code, since adding English at the front can move the indices.
  std::string selected_code = s.list.empty() ? "" : s.list[static_cast<size_t>(s.selected)].code;
  int at = IndexOf(data.language.code);
  if (at >= 0) {
    // Replacing in place keeps the language's index, and the whole earlier set of tables goes;
    // entries are not merged.
    s.languages[static_cast<size_t>(at)] = std::move(data);
  } else {
    s.languages.push_back(std::move(data));
  }
  s.loaded = true;
  RebuildList();
  if (int keep = IndexOf(selected_code); keep >= 0) s.selected = keep;
  return true;
}

bool Localization::Load(const std::filesystem::path& folder) {
  State& s = S();
  // Read before anything is cleared, because each AddLanguage below may move the selected index.
  std::string selected_code = s.list.empty() ? "en" : s.list[static_cast<size_t>(s.selected)].code;
  s.languages.clear();
  s.loaded = true;
  std::vector<std::string> order{"en", "pt-BR", "es"};
  std::string text, error;
  if (files::ReadFile(folder / "languages.json", text, &error)) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_array() && !j.empty()) {
      order.clear();
      for (auto& c : j)
        if (c.is_string()) order.push_back(c.get<std::string>());
    } else {
      Log::Warning("Strings: languages.json is not a list of codes; using en, pt-BR, es");
    }
  } else {
    Log::Warning("Strings: no languages.json in " + folder.string() + "; using en, pt-BR, es");
  }
  int read = 0;
  for (const auto& code : order) {
    std::string body;
    if (!files::ReadFile(folder / (code + ".json"), body, &error)) {
      Log::Warning("Strings: cannot read " + code + ".json: " + error);
      continue;
    }
    // Adds 1 for an accepted file and 0 for a damaged one.
    read += AddLanguage(body, code + ".json");
  }
  // Needed when no file was accepted: the list would otherwise still show the languages from
  // before the load.
  RebuildList();
  // A language that is no longer offered gives -1, which becomes the first in the list.
  s.selected = std::max(0, IndexOf(selected_code));
  return read > 0;
}

bool Localization::LoadDefault() {
  std::filesystem::path folder = files::GameDataPath("strings");
  // The presence of en.json decides whether the folder counts as having tables at all.
  if (files::FileExists(folder / "en.json")) return Load(folder);
  Log::Warning("Strings: no string tables found; texts show their keys");
  S().languages.clear();
  S().loaded = true;
  // With the languages cleared, this leaves English alone with no entries, so the selected index
  // stays valid and GetText returns entry names.
  RebuildList();
  return false;
}

void Localization::Init(const std::vector<std::string>& preferred_locales) {
  LoadDefault();
  int preferred = MatchLocale(preferred_locales);
  SelectLanguage(preferred >= 0 ? preferred : std::max(0, IndexOf("en")));
}

const std::vector<Language>& Localization::Languages() {
  EnsureLoaded();
  return S().list;
}

int Localization::SelectedIndex() {
  EnsureLoaded();
  return S().selected;
}

const Language& Localization::SelectedLanguage() {
  EnsureLoaded();
  return S().list[static_cast<size_t>(S().selected)];
}

// Selecting the current language again succeeds without telling anyone. Otherwise the index must
// be stored before the listeners run, because GetText reads it to choose their text.
bool Localization::SelectLanguage(int index) {
  EnsureLoaded();
  State& s = S();
  if (index < 0 || index >= static_cast<int>(s.list.size())) {
    Log::Warning("Localization: no language at index " + std::to_string(index) + "; keeping " +
                 s.list[static_cast<size_t>(s.selected)].code);
    return false;
  }
  if (index == s.selected) return true;
  s.selected = index;
  NotifyListeners();
  selectedLanguageChanged.Invoke(index);
  return true;
}

bool Localization::SelectLanguage(std::string_view code) {
  EnsureLoaded();
  int i = IndexOf(code);
  if (i < 0) {
    Log::Warning("Localization: language \"" + std::string(code) + "\" is not offered");
    return false;
  }
  return SelectLanguage(i);
}

// Each locale is tried by full code and then by language part before the next one is looked at.
// With en, pt-BR and es offered, "es-MX" finds no full match and gives 2 through "es"; the list
// "pt-PT", "es" gives 1, because the earlier locale wins even with a looser match.
int Localization::MatchLocale(const std::vector<std::string>& locales) {
  EnsureLoaded();
  const auto& langs = S().list;
  for (const auto& raw : locales) {
    std::string want = Lower(raw);
    if (want.empty()) continue;
    for (size_t i = 0; i < langs.size(); ++i)
      if (Lower(langs[i].code) == want) return static_cast<int>(i);
    // Without a hyphen, find gives npos and substr keeps the whole code.
    std::string part = want.substr(0, want.find('-'));
    for (size_t i = 0; i < langs.size(); ++i) {
      std::string code = Lower(langs[i].code);
      if (code.substr(0, code.find('-')) == part) return static_cast<int>(i);
    }
  }
  return -1;
}

std::string Localization::GetText(std::string_view table, std::string_view entry) {
  EnsureLoaded();
  State& s = S();
  const LanguageData& sel = s.languages[static_cast<size_t>(s.selected)];
  if (const std::string* t = Find(sel, table, entry)) return *t;
  std::string key = std::string(table) + "/" + std::string(entry);
  int en = IndexOf("en");
  // When English is itself selected, a second search of the same tables would find nothing new.
  if (en >= 0 && en != s.selected) {
    if (const std::string* t = Find(s.languages[static_cast<size_t>(en)], table, entry)) {
      // The language code in the key gives each language its own warning for the same entry; the
      // "*" key below serves entries that English lacks as well.
      WarnOnce(sel.language.code + ":" + key,
               "Strings: " + key + " missing in " + sel.language.code + "; showing English");
      return *t;
    }
  }
  WarnOnce("*:" + key, "Strings: " + key + " missing; showing its key");
  return std::string(entry);
}

// Looks only in the selected language and logs nothing, so it can be false where GetText still
// finds English text.
bool Localization::HasText(std::string_view table, std::string_view entry) {
  EnsureLoaded();
  State& s = S();
  return Find(s.languages[static_cast<size_t>(s.selected)], table, entry) != nullptr;
}

void Localization::AddTextListener(const std::string& table, const std::string& entry,
                                   ListenerKey key, HandleTable::Handle owner, bool tracked,
                                   std::function<void(const std::string&)> call) {
  EnsureLoaded();
  // The list gets a copy and the first call goes through the local one, because the callback may
  // itself subscribe and make the vector move its elements.
  Listener l{table, entry, std::move(key), owner, tracked, std::move(call)};
  S().listeners.push_back(l);
  // Subscribing delivers the current text, so a label shown late catches up at once.
  l.call(GetText(table, entry));
}

void Localization::RemoveTextListener(const std::string& table, const std::string& entry,
                                      const ListenerKey& key) {
  auto& ls = S().listeners;
  // Searches from the back, so of several equal registrations the latest goes first.
  for (auto it = ls.rbegin(); it != ls.rend(); ++it) {
    if (it->table == table && it->entry == entry && it->key == key) {
      // A reverse iterator's base lies one past its element, hence the step before converting: for
      // the last of three, base is 3 and the stepped base is 2.
      ls.erase(std::next(it).base());
      return;
    }
  }
}

// Counting also shrinks the list, so the result covers what is left after the purge.
size_t Localization::TextListenerCount() {
  auto& ls = S().listeners;
  // Listeners of destroyed objects are dropped here rather than on every change.
  ls.erase(
      std::remove_if(ls.begin(), ls.end(),
                     [](const Listener& l) { return l.tracked && !HandleTable::IsLive(l.owner); }),
      ls.end());
  return ls.size();
}

// Clears the loaded flag as well, so the next lookup reads the default tables again. The event
// lives outside State and has to be cleared separately.
void Localization::Reset() {
  S() = State{};
  selectedLanguageChanged.Clear();
}

}  // namespace sw
