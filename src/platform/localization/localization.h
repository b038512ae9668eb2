#pragma once
// The localization service: string tables per language (data/strings/<code>.json), the list of
// languages with their names in their own language, the selected language, and the listeners
// of localized texts, told again whenever the selected language changes.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

namespace sw {

/// One language the game offers.
struct Language {
  std::string code;  // "en", "pt-BR", "es"
  std::string name;  // in the language itself: "Português (Brasil)"
};

class Localization {
 public:
  /// Reads languages.json (the order) and every listed language's file from a folder. A damaged
  /// or missing file is skipped with a warning; English is always offered. False when nothing
  /// could be read.
  static bool Load(const std::filesystem::path& folder);
  /// Loads strings/ of the game's data folder (files::GameDataPath).
  static bool LoadDefault();
  /// Adds (or replaces) one language from JSON text; false with a warning when it is damaged.
  static bool AddLanguage(std::string_view json_text, std::string_view origin = "text");
  /// Start-up: the tables, then the first of the system's preferred locales (most preferred
  /// first, as "pt-BR" or "es") that a table serves, else English.
  static void Init(const std::vector<std::string>& preferred_locales = {});

  /// The languages in their fixed order (loads the default tables on first use).
  static const std::vector<Language>& Languages();
  static int SelectedIndex();
  static const Language& SelectedLanguage();
  /// Selects a language by index or code; false (selection unchanged) when not offered. A
  /// change re-sends every text listener its text, then fires selectedLanguageChanged.
  static bool SelectLanguage(int index);
  static bool SelectLanguage(std::string_view code);
  /// Index of the offered language that best fits a list of system locales ("pt_BR", "es-MX",
  /// "fr"), by full code first, then by the language part; -1 when none fits.
  static int MatchLocale(const std::vector<std::string>& locales);

  /// The entry's text in the selected language; else in English; else the entry's name (both
  /// fallbacks log a warning once per entry).
  static std::string GetText(std::string_view table, std::string_view entry);
  /// Whether the selected language itself has the entry.
  static bool HasText(std::string_view table, std::string_view entry);

  /// Fired with the new index after a language change.
  static inline Event<int> selectedLanguageChanged;

  /// Identity of a text listener: its object and operation.
  struct ListenerKey {
    const void* target = nullptr;
    std::string fn;  // the operation pointer's bytes
    bool operator==(const ListenerKey&) const = default;
  };
  /// Registers a listener of one entry's text and sends it the current text at once.
  static void AddTextListener(const std::string& table, const std::string& entry, ListenerKey key,
                              HandleTable::Handle owner, bool tracked,
                              std::function<void(const std::string&)> call);
  /// Removes the last matching registration, if any.
  static void RemoveTextListener(const std::string& table, const std::string& entry,
                                 const ListenerKey& key);
  /// Live text listeners (tests).
  static size_t TextListenerCount();

  /// Forgets every table, listener and selection (test fixtures).
  static void Reset();
};

}  // namespace sw
