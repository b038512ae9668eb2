// spellwave-save: reads and changes the game's store file from the command line, through the
// store's own operations, so what it shows is exactly what the game would read.
//
//   spellwave-save [--data-dir DIR] [--password PW] list | get KEY [--as bool|int|float|text]
//                  | set KEY VALUE --as T [--plain] [--force] | export | delete
//   spellwave-save --version | --help
//
// Exit status: 0 done, 1 missing key, unreadable value or store, or refused write, 2 bad
// arguments.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/cli/option_reader.h"
#include "platform/files/files.h"
#include "platform/files/output_stream.h"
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
    "bool|int|float|text] | set KEY VALUE --as T [--plain] [--force] | export | delete | "
    "--version | --help";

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

// "an int", "a bool": the kind as a reason names it.
std::string WithArticle(const std::string& kind) {
  return (kind == "int" ? "an " : "a ") + kind;
}

// A value on one line: backslash, line breaks, tabs and other control characters escaped the
// way C writes them, everything else as it is.
std::string Escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (u < 0x20 || u == 0x7f) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  return out;
}

template <typename T>
int GetAs(const std::string& key) {
  ReadResult<T> r = SaveManager::ReadValue<T>(key, SaveManager::DefaultPath(),
                                              SaveManager::DefaultEncryptionPassword());
  const std::string file = SaveManager::DefaultPath().ToString();
  switch (r.status) {
    case ReadResult<T>::Status::Found:
      std::cout << Show(*r.value) << '\n';
      return 0;
    case ReadResult<T>::Status::NotFound:
      if (!sw::files::FileExists(file))
        return Fail("no key " + key + ": there is no store " + file);
      return Fail("no key " + key + " in " + file);
    case ReadResult<T>::Status::Failed:
      break;
  }
  return Fail("cannot read " + key + ": " + r.error);
}

// Every entry read with the store's password. Each encrypted value has a key derivation of its
// own, which is nearly all the work: a large store is shared among the processor's cores.
std::vector<ReadResult<std::string>> ReadEntries(
    const std::vector<Core::Management::FileEntry>& entries) {
  std::vector<ReadResult<std::string>> reads(entries.size());
  const std::string password = SaveManager::DefaultEncryptionPassword();
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i; (i = next++) < entries.size();)
      reads[i] = SaveManager::ReadFileEntry(entries[i], password);
  };
  const std::size_t helpers =
      std::min<std::size_t>(std::thread::hardware_concurrency(), entries.size() / 64);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  return reads;
}

// list and export: every value that reads, by key name; each one that does not is reported
// on standard error, and the exit status says whether any failed.
int ListOrExport(bool as_json) {
  const auto& path = SaveManager::DefaultPath();
  std::vector<Core::Management::FileEntry> entries;
  if (sw::files::FileExists(path.ToString())) {
    try {
      entries = SaveManager::GetFileEntries(path);
    } catch (const std::exception& e) {
      return Fail(e.what());
    }
  }
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.key < b.key; });
  std::vector<ReadResult<std::string>> reads = ReadEntries(entries);
  int failed = 0;
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    ReadResult<std::string>& r = reads[i];
    if (r.status == ReadResult<std::string>::Status::Found && as_json &&
        !Core::Management::IsValidUtf8(*r.value)) {
      r.status = ReadResult<std::string>::Status::Failed;
      r.error = "its text is not UTF-8";
    }
    if (r.status != ReadResult<std::string>::Status::Found) {
      Fail("cannot read " + entry.key + ": " + r.error);
      ++failed;
      continue;
    }
    if (as_json) {
      json[entry.key] = *r.value;
    } else {
      std::cout << entry.key << '\t' << Escaped(*r.value) << '\n';
    }
  }
  if (as_json) std::cout << json.dump(2) << '\n';
  return failed > 0 ? 1 : 0;
}

// A set with a mistyped password would write a value the right one cannot read. Empty when
// the password reads one of the store's encrypted values (or the store has none), else why
// the write is refused.
std::string PasswordRefusal() {
  const auto& path = SaveManager::DefaultPath();
  int encrypted = 0;
  if (SaveManager::PasswordOpens(path, SaveManager::DefaultEncryptionPassword(), &encrypted))
    return {};
  return "the password reads none of the " + std::to_string(encrypted) + " encrypted values in " +
         path.ToString() + "; give --force to write anyway";
}

// What the command line gives besides the command and its words.
struct SaveArgs {
  std::optional<std::string> data_dir;
  std::optional<std::string> password;
  std::optional<std::string> as;
  bool plain = false;
  bool force = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> words;
};

SaveArgs ReadArgs(std::vector<std::string> args) {
  SaveArgs s;
  sw::cli::OptionReader in(std::move(args));
  while (in.Next()) {
    const std::string& a = in.arg();
    std::string v;
    if (a == "--data-dir") {
      if (in.AnyValue(v)) s.data_dir = v;
    } else if (a == "--password") {
      if (in.AnyValue(v)) s.password = v;
    } else if (a == "--as") {
      if (in.AnyValue(v)) s.as = v;
    } else if (a == "--plain") {
      s.plain = true;
    } else if (a == "--force") {
      s.force = true;
    } else if (a == "--help" || a == "--version") {
      // Said at once: what follows is not read.
      (a == "--help" ? s.help : s.version) = true;
      break;
    } else if (in.IsOption()) {
      in.Fail("unknown option " + a);
    } else {
      s.words.push_back(a);
    }
  }
  if (!in.ok()) throw UsageError{in.error()};
  return s;
}

int Run(std::vector<std::string> args) {
  const SaveArgs parsed = ReadArgs(std::move(args));
  if (parsed.help) {
    std::cout << kUsage << '\n';
    return 0;
  }
  if (parsed.version) {
    std::cout << "spellwave-save " << SPELLWAVE_VERSION << '\n';
    return 0;
  }
  const auto& [data_dir, password, as, plain, force, words] = std::tie(
      parsed.data_dir, parsed.password, parsed.as, parsed.plain, parsed.force, parsed.words);
  if (words.empty()) throw UsageError{"no command given"};
  const std::string command = words[0];
  auto expect_words = [&](std::size_t n) {
    if (words.size() != n)
      throw UsageError{command + " takes " + std::to_string(n - 1) + " argument(s)"};
  };
  if (plain && command != "set") throw UsageError{"--plain only goes with set"};
  if (force && command != "set") throw UsageError{"--force only goes with set"};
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
  if (command != "list" && command != "export" && command != "get" && command != "set" &&
      command != "delete")
    throw UsageError{"unknown command " + command};

  // Every command needs the data folder and, where there is something at the store's path,
  // a file: a folder or device there is not a store to read, write or delete.
  std::string folder_error;
  if (!sw::files::CreateFolder(sw::files::DataFolder(), &folder_error)) return Fail(folder_error);
  const std::string store = SaveManager::DefaultPath().ToString();
  if (std::error_code ec; std::filesystem::exists(store, ec) && !sw::files::FileExists(store))
    return Fail("the store " + store + " is not a regular file");

  if (command == "list" || command == "export") {
    expect_words(1);
    return ListOrExport(command == "export");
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
    if (!value) throw UsageError{"'" + text + "' is not " + WithArticle(*as)};
    if (!plain && !force) {
      if (std::string refusal = PasswordRefusal(); !refusal.empty()) return Fail(refusal);
    }
    const SaveManager::SctEncryption encryption("", !plain,
                                                SaveManager::DefaultEncryptionPassword());
    auto result =
        SaveManager::SetValuesChecked({{key, *value}}, SaveManager::DefaultPath(), encryption);
    if (!result.ok) return Fail("cannot set " + key + " in " + store + ": " + result.error);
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
  int status = 0;
  try {
    status = Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "spellwave-save: " << OneLine(e.reason) << '\n';
    status = 2;
  } catch (const std::exception& e) {
    status = Fail(e.what());
  }
  // A list or export into a full device is no list: what was printed must have arrived.
  if (std::string why; !sw::files::FlushedWhole(std::cout, "standard output", &why) && status == 0)
    status = Fail(why);
  return status;
}
