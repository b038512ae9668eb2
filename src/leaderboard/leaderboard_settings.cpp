/*
 * Gathers the settings of the web leaderboard and masks the key in text meant for the log. Read()
 * fills a fresh object from the JSON file, lets environment variables override it field by field,
 * then tidies and checks the address; problems are logged and leave the field as it was, except a
 * refused address, which is cleared. One stored copy serves the whole run: Current() hands it out
 * and SetCurrent() overwrites it.
 */
#include "leaderboard/leaderboard_settings.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/files/files.h"
#include "platform/http/form_body.h"
#include "platform/http/http.h"
#include "platform/log/log.h"

namespace sw {
namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return std::nullopt;
  return std::string(value);
}

// The whole text must be consumed, so "12a", "+5", an empty text and a number too large for int
// all give nullopt.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string Trimmed(std::string s) {
  const char* space = " \t\r\n";
  s.erase(0, s.find_first_not_of(space));
  // For an all-blank text the first erase has emptied it; npos + 1 then wraps to 0, and this erase
  // has nothing to remove.
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

// Fills what the data folder's file sets; a damaged file or a value of the wrong kind is
// skipped with a warning that names the key, never its value.
void ReadFile(LeaderboardSettings& s) {
  const files::fs::path path = files::DataFolder() / kLeaderboardSettingsFile;
  if (!files::FileExists(path)) return;
  std::string text, error;
  if (!files::ReadFile(path, text, &error)) {
    Log::Warning("Leaderboard: cannot read " + path.string() + ": " + error);
    return;
  }
  // With exceptions turned off, malformed text yields a discarded value, which fails the
  // is_object() test below just as a bare array or number does.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) {
    Log::Warning("Leaderboard: " + path.string() + " is not a JSON object; it is ignored");
    return;
  }
  auto text_of = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else
      Log::Warning(std::string("Leaderboard: \"") + key + "\" in " + path.string() +
                   " is not text; it is ignored");
  };
  text_of("url", s.url);
  text_of("api_key", s.api_key);
  text_of("ca_file", s.ca_file);
  // A relative bundle is found beside the settings file.
  if (!s.ca_file.empty() && files::fs::path(s.ca_file).is_relative())
    s.ca_file = (files::DataFolder() / s.ca_file).string();
  auto board = j.find("board_id");
  if (board != j.end() && !board->is_null()) {
    // The range is tested as long long before narrowing, so 3000000000 is refused rather than
    // wrapped. 5.0 is refused too, as it parses as a floating-point number.
    if (board->is_number_integer() && board->get<long long>() >= INT32_MIN &&
        board->get<long long>() <= INT32_MAX)
      s.board_id = board->get<int>();
    else
      Log::Warning("Leaderboard: \"board_id\" in " + path.string() +
                   " is not a whole number; it is ignored");
  }
}

// The first call from either accessor runs Read(), even when that call is SetCurrent(). Later
// changes to the file or the environment are not picked up.
LeaderboardSettings& Stored() {
  static LeaderboardSettings settings = LeaderboardSettings::Read();
  return settings;
}

}  // namespace

LeaderboardSettings LeaderboardSettings::Read() {
  LeaderboardSettings s;
  ReadFile(s);
  if (auto v = Variable(kLeaderboardUrlVariable)) s.url = *v;
  if (auto v = Variable(kLeaderboardKeyVariable)) s.api_key = *v;
  // Taken as given: only a relative path from the file is joined to the data folder.
  if (auto v = Variable(kLeaderboardCaVariable)) s.ca_file = *v;
  if (auto v = Variable(kLeaderboardBoardVariable)) {
    if (auto n = WholeNumber(Trimmed(*v)))
      s.board_id = *n;
    else
      Log::Warning(std::string("Leaderboard: ") + kLeaderboardBoardVariable +
                   " is not a whole number; it is ignored");
  }
  s.url = Trimmed(std::move(s.url));
  while (!s.url.empty() && s.url.back() == '/') s.url.pop_back();
  std::string reason;
  // This runs after the key is settled, because Redact() masks s.api_key in the logged address.
  if (!s.url.empty() && !Http::AddressAllowed(s.url, &reason)) {
    Log::Error("Leaderboard: the address " + s.Redact(Http::AddressForLog(s.url)) +
               " is not used (" + reason + "); no web board is set up");
    s.url.clear();
  }
  return s;
}

const LeaderboardSettings& LeaderboardSettings::Current() {
  return Stored();
}

void LeaderboardSettings::SetCurrent(LeaderboardSettings settings) {
  Stored() = std::move(settings);
}

namespace {

// A byte that continues a word: a key inside a longer word ("ran" in "rank") is that word.
bool WordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '_' ||
         c == '-' || u >= 0x80;
}

}  // namespace

std::string LeaderboardSettings::Redact(std::string text) const {
  if (api_key.empty()) return text;
  // The plain key is masked first, then its form-encoded spelling. With the key "ran", "rank ran"
  // becomes "rank ***": the first match is followed by the word byte 'k' and stays.
  for (const std::string& secret : {api_key, FormBody::EncodeComponent(api_key)}) {
    // The key's own first and last bytes say whether a neighbour could join it into a word.
    const bool open_start = !WordByte(secret.front()), open_end = !WordByte(secret.back());
    for (size_t at = text.find(secret); at != std::string::npos;) {
      const size_t end = at + secret.size();
      const bool whole = (open_start || at == 0 || !WordByte(text[at - 1])) &&
                         (open_end || end == text.size() || !WordByte(text[end]));
      if (whole) {
        text.replace(at, secret.size(), "***");
        // Resumes behind the three asterisks, so the replacement is never searched again.
        at = text.find(secret, at + 3);
      } else {
        // Moves on by one byte only, so a match overlapping the rejected one is still tried.
        at = text.find(secret, at + 1);
      }
    }
  }
  return text;
}

}  // namespace sw
