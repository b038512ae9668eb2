// spellwave-save: reads and changes the game's store file from the command line, through the
// store's own operations, so what it shows is exactly what the game would read.
//
//   spellwave-save [--data-dir DIR] [--password PW] list | get KEY [--as bool|int|float|text]
//                  | set KEY VALUE --as T [--plain] | export | delete
//
// Exit status: 0 done, 1 missing key or unreadable store, 2 bad arguments.
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/sdl/sdl_system.h"
#include "save/save_manager.h"
#include "save/save_password_setting.h"
#include "save/value_text.h"

namespace {

using Core::Management::ReadResult;
using Core::Management::SaveManager;
using Core::Management::SaveValue;

constexpr const char* kUsage =
    "usage: spellwave-save [--data-dir DIR] [--password PW] list | get KEY [--as "
    "bool|int|float|text] | set KEY VALUE --as T [--plain] | export | delete";

struct UsageError {
  std::string reason;
};

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

int Fail(const std::string& message) {
  std::cerr << "spellwave-save: " << OneLine(message) << '\n';
  return 1;
}

enum class Kind { Bool, Int, Float, Text };

Kind ParseKind(const std::string& name) {
  if (name == "bool") return Kind::Bool;
  if (name == "int") return Kind::Int;
  if (name == "float") return Kind::Float;
  if (name == "text") return Kind::Text;
  throw UsageError{"--as takes bool, int, float or text, not '" + name + "'"};
}

template <typename T>
std::string Show(const T& value) {
  return *Core::Management::ValueToText(SaveValue(value));
}

template <typename T>
int GetAs(const std::string& key) {
  ReadResult<T> r = SaveManager::ReadValue<T>(key, SaveManager::DefaultPath(),
                                              SaveManager::DefaultEncryptionPassword());
  switch (r.status) {
    case ReadResult<T>::Status::Found:
      std::cout << Show(*r.value) << '\n';
      return 0;
    case ReadResult<T>::Status::NotFound:
      return 1;
    case ReadResult<T>::Status::Failed:
      break;
  }
  return Fail("cannot read " + key + ": " + r.error);
}

// Every key of the store with its text, in the file's order of names; none when the file is
// missing. Fails on a damaged file or a value the password does not open.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadAll(std::string& error) {
  const auto& path = SaveManager::DefaultPath();
  std::vector<std::pair<std::string, std::string>> out;
  if (!sw::files::FileExists(path.ToString())) return out;
  std::map<std::string, std::string> values;
  try {
    values = SaveManager::GetFileValues(path);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  for (const auto& [key, text] : values) {
    // GetFileValues turns a failed read into empty text; ask again to tell the two apart.
    ReadResult<std::string> r =
        SaveManager::ReadValue<std::string>(key, path, SaveManager::DefaultEncryptionPassword());
    if (r.status != ReadResult<std::string>::Status::Found) {
      error = "cannot read " + key + ": " + (r.error.empty() ? "not readable" : r.error);
      return std::nullopt;
    }
    out.emplace_back(key, *r.value);
  }
  return out;
}

int Run(std::vector<std::string> args) {
  std::optional<std::string> data_dir;
  std::optional<std::string> password;
  std::optional<std::string> as;
  bool plain = false;
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
      return args[++i];
    };
    if (a == "--data-dir") {
      data_dir = value();
    } else if (a == "--password") {
      password = value();
    } else if (a == "--as") {
      as = value();
    } else if (a == "--plain") {
      plain = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage << '\n';
      return 0;
    } else if (a.size() > 1 && a.rfind("--", 0) == 0) {
      throw UsageError{"unknown option " + a};
    } else {
      words.push_back(a);
    }
  }
  if (words.empty()) throw UsageError{"no command given"};
  const std::string command = words[0];
  auto expect_words = [&](std::size_t n) {
    if (words.size() != n)
      throw UsageError{command + " takes " + std::to_string(n - 1) + " argument(s)"};
  };
  if (plain && command != "set") throw UsageError{"--plain only goes with set"};
  if (as && command != "get" && command != "set")
    throw UsageError{"--as only goes with get or set"};

  if (data_dir) {
    if (data_dir->empty()) throw UsageError{"--data-dir is empty"};
    sw::files::SetDataFolder(*data_dir);
  }
  if (password) {
    if (password->empty()) throw UsageError{"--password is empty"};
    // The password is the store's own setting; the tool only sets it for this run.
    ::setenv(Core::Management::kSavePasswordVariable, password->c_str(), 1);
  }
  SaveManager::ResetState();

  if (command == "list" || command == "export") {
    expect_words(1);
    std::string error;
    auto all = ReadAll(error);
    if (!all) return Fail(error);
    if (command == "list") {
      for (const auto& [key, text] : *all) std::cout << key << '\t' << text << '\n';
    } else {
      nlohmann::ordered_json json = nlohmann::ordered_json::object();
      for (const auto& [key, text] : *all) json[key] = text;
      std::cout << json.dump(2) << '\n';
    }
    return 0;
  }
  if (command == "get") {
    expect_words(2);
    const std::string& key = words[1];
    if (!Core::Management::IsValidElementName(key))
      throw UsageError{"'" + key + "' is not a valid key"};
    switch (ParseKind(as.value_or("text"))) {
      case Kind::Bool:
        return GetAs<bool>(key);
      case Kind::Int:
        return GetAs<std::int32_t>(key);
      case Kind::Float:
        return GetAs<float>(key);
      case Kind::Text:
        return GetAs<std::string>(key);
    }
  }
  if (command == "set") {
    expect_words(3);
    const std::string& key = words[1];
    const std::string& text = words[2];
    if (!as) throw UsageError{"set needs --as bool|int|float|text"};
    if (!Core::Management::IsValidElementName(key))
      throw UsageError{"'" + key + "' is not a valid key"};
    std::optional<SaveValue> value;
    switch (ParseKind(*as)) {
      case Kind::Bool:
        if (auto v = Core::Management::ParseBoolText(text)) value = *v;
        break;
      case Kind::Int:
        if (auto v = Core::Management::ParseIntText(text)) value = *v;
        break;
      case Kind::Float:
        if (auto v = Core::Management::ParseFloatText(text)) value = *v;
        break;
      case Kind::Text:
        value = text;
        break;
    }
    if (!value) throw UsageError{"'" + text + "' is not a " + *as};
    const SaveManager::SctEncryption encryption("", !plain,
                                                SaveManager::DefaultEncryptionPassword());
    auto result =
        SaveManager::SetValuesChecked({{key, *value}}, SaveManager::DefaultPath(), encryption);
    if (!result.ok) return Fail("cannot write " + key + ": " + result.error);
    return 0;
  }
  if (command == "delete") {
    expect_words(1);
    try {
      SaveManager::DeleteSave(SaveManager::DefaultPath(), [] {
        std::cout << "deleted " << SaveManager::DefaultPath().ToString() << '\n';
      });
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
    return 0;
  }
  throw UsageError{"unknown command " + command};
}

}  // namespace

int main(int argc, char** argv) {
  sw::UseSdlFolders();  // the same data folder as the game's
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "spellwave-save: " << OneLine(e.reason) << '\n';
    return 2;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
}
