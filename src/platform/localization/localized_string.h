#pragma once
// LocalizedString: a reference to one entry of one string table, as set in the scene or the
// game's data. It gives the entry's text in the selected language, and tells listeners that
// text when they subscribe and again after each change of language.
#include <cstring>
#include <string>
#include <type_traits>

#include "platform/core/object.h"
#include "platform/localization/localization.h"

namespace sw {

struct LocalizedString {
  std::string table;
  std::string entry;

  LocalizedString() = default;
  LocalizedString(std::string table_name, std::string entry_name)
      : table(std::move(table_name)), entry(std::move(entry_name)) {}

  bool IsEmpty() const { return entry.empty(); }
  /// The text in the selected language (English, then the entry's name, when missing).
  std::string GetLocalizedString() const { return Localization::GetText(table, entry); }

  /// Subscribes obj->fn to the text: called now, and after each change of language. A
  /// listener whose object is destroyed is skipped.
  template <class C, class A>
  void AddStringChanged(C* obj, void (C::*fn)(A)) const {
    HandleTable::Handle owner{};
    bool tracked = false;
    if constexpr (std::is_base_of_v<Object, C>) {
      owner = static_cast<const Object*>(obj)->handle();
      tracked = true;
    }
    Localization::AddTextListener(table, entry, KeyOf(obj, fn), owner, tracked,
                                  [obj, fn](const std::string& text) { (obj->*fn)(text); });
  }
  /// Removes that subscription (nothing happens when it is absent).
  template <class C, class A>
  void RemoveStringChanged(C* obj, void (C::*fn)(A)) const {
    Localization::RemoveTextListener(table, entry, KeyOf(obj, fn));
  }

  bool operator==(const LocalizedString&) const = default;

 private:
  template <class C, class F>
  static Localization::ListenerKey KeyOf(C* obj, F fn) {
    std::string bytes(sizeof(F), '\0');
    std::memcpy(bytes.data(), &fn, sizeof(F));
    return {obj, bytes};
  }
};

}  // namespace sw
