/*
 * Turns a board into a JSON document and back. ExportBoard gathers the entries and keys from the
 * store and ExportText writes them out; ParseExport goes the other way, but it only builds a
 * BoardExport and never touches a store. It checks the envelope first (format, version, board),
 * then each entry, then each key, and gives up at the first problem, so a caller gets a whole
 * board or none. The rank and exported_at written on export are not read back.
 */
#include "board/board_transfer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "board/api_key.h"
#include "board/board_fields.h"
#include "board/board_limits.h"

namespace sw::board {
namespace {

using nlohmann::json;

constexpr const char* kFormat = "spellwave-board";
constexpr int kFormatVersion = 1;
constexpr std::size_t kMaxTimeText = 64;

// Reads exactly n digits starting at `at`, so a sign or a space fails. *value is written only on
// success, and a range running past the end of the text is refused before any character is read.
bool Digits(const std::string& s, std::size_t at, std::size_t n, int* value) {
  if (at + n > s.size()) return false;
  int v = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
  }
  *value = v;
  return true;
}

// A moment as the service writes one (2027-01-03T05:20:03.123Z): an RFC 3339 date and time,
// any fraction of a second, "Z" or an offset. Every field must name a real date and time.
bool IsTimeText(const json& j) {
  if (!j.is_string()) return false;
  const std::string& s = j.get_ref<const std::string&>();
  if (s.size() > kMaxTimeText) return false;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // The order matters: the length test comes before any separator is indexed. 20 is the shortest
  // text accepted, 19 characters up to the seconds plus a "Z".
  if (!Digits(s, 0, 4, &year) || s.size() < 20 || s[4] != '-' || !Digits(s, 5, 2, &month) ||
      s[7] != '-' || !Digits(s, 8, 2, &day) || (s[10] != 'T' && s[10] != 't') ||
      !Digits(s, 11, 2, &hour) || s[13] != ':' || !Digits(s, 14, 2, &minute) || s[16] != ':' ||
      !Digits(s, 17, 2, &second))
    return false;
  // The Gregorian rule: 2028 and 2000 are leap years, 2100 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int days[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes days[]. Second 60 is let through because RFC 3339 allows
  // leap seconds.
  if (month < 1 || month > 12 || day < 1 || day > days[month - 1] || hour > 23 || minute > 59 ||
      second > 60)
    return false;
  std::size_t at = 19;
  if (s[at] == '.') {
    const std::size_t first = ++at;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
    // A point needs at least one digit after it: "03.Z" is refused.
    if (at == first) return false;
  }
  if (at + 1 == s.size() && (s[at] == 'Z' || s[at] == 'z')) return true;
  int offset_hours = 0, offset_minutes = 0;
  // An offset must fill the rest of the text with exactly six characters, as "+05:30" does.
  // Testing the length first keeps the indexing within the text.
  return at + 6 == s.size() && (s[at] == '+' || s[at] == '-') &&
         Digits(s, at + 1, 2, &offset_hours) && s[at + 3] == ':' &&
         Digits(s, at + 4, 2, &offset_minutes) && offset_hours <= 23 && offset_minutes <= 59;
}

// A refused value in a message: JSON-quoted (so no control character gets through) and short.
std::string Shown(const json& j) {
  // The replace handler substitutes invalid UTF-8, where the default one would throw while an
  // error message is being built.
  std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
  // 77 bytes plus the three dots keep the result within 80.
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return text;
}

}  // namespace

BoardExport ExportBoard(BoardStore& store, int board_id) {
  BoardExport out;
  out.board_id = board_id;
  out.entries = store.All(board_id);
  // Keys() returns the keys of all boards, so those of other boards are filtered out here. The
  // list is a temporary that lives as long as the loop, which is why its records can be moved
  // from.
  for (KeyRecord& k : store.Keys())
    if (k.board_id == board_id) out.keys.push_back(std::move(k));
  return out;
}

std::string ExportText(const BoardExport& board) {
  json keys = json::array();
  for (const KeyRecord& k : board.keys)
    keys.push_back({{"key_hash", k.key_hash}, {"created_at", k.created_at}});
  json entries = json::array();
  // Ranks are counted from the list's order, starting at 1, so equal points still get different
  // ranks.
  int rank = 0;
  for (const StoredEntry& e : board.entries)
    entries.push_back(
        {{"rank", ++rank}, {"name", e.name}, {"points", e.points}, {"reached_at", e.reached_at}});
  json doc = {{"format", kFormat},
              {"version", kFormatVersion},
              {"board_id", board.board_id},
              {"exported_at", UtcNow()},
              {"keys", keys},
              {"entries", entries}};
  return doc.dump(2) + "\n";
}

std::optional<BoardExport> ParseExport(const std::string& text, std::string* error) {
  // Each refusal goes through here; `error` may be null when the caller does not want the reason.
  const auto fail = [&](std::string why) -> std::optional<BoardExport> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("the file is not a JSON object");
  if (doc.value("format", "") != kFormat) return fail("the file is not a board export");
  if (!doc.contains("version") || !doc["version"].is_number_integer() ||
      doc["version"].get<long long>() != kFormatVersion)
    return fail("the export's version is not " + std::to_string(kFormatVersion));
  BoardExport out;
  // A missing field becomes null, which fails the same type test as a value of the wrong type. The
  // fields of entries and keys below rely on this too.
  const json& board = doc.value("board_id", json());
  // The range is tested as long long before the value is narrowed to int.
  if (!board.is_number_integer() || board.get<long long>() < INT32_MIN ||
      board.get<long long>() > INT32_MAX)
    return fail("board_id is not a whole number");
  out.board_id = board.get<int>();

  const json entries = doc.value("entries", json());
  if (!entries.is_array()) return fail("entries is not a list");
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const json& e = entries[i];
    const std::string where = "entry " + std::to_string(i + 1) + ": ";
    if (!e.is_object()) return fail(where + "not an object");
    const json name = e.value("name", json());
    if (!name.is_string()) return fail(where + "name is not text");
    Checked<std::string> checked = CheckName(name.get<std::string>(), "name");
    if (!checked) return fail(where + checked.reason);
    const json points = e.value("points", json());
    if (!points.is_number_integer() || points.get<long long>() < 0 ||
        points.get<long long>() > kMaxPoints)
      return fail(where + "points is not a whole number from 0 to " + std::to_string(kMaxPoints));
    const json reached = e.value("reached_at", json());
    if (!IsTimeText(reached))
      return fail("entry " + std::to_string(i + 1) + " (" + Shown(name) + "): reached_at " +
                  Shown(reached) + " is not a time like 2027-01-03T05:20:03.000Z");
    // Duplicates are judged on the name CheckName returned, the same one that is stored, not on
    // the raw text.
    if (!names.insert(*checked.value).second) return fail(where + "the name is listed twice");
    // A listed rank has no say; the sort below decides. Ana 500, Bo 900, Cy 500 come out as Bo,
    // Ana, Cy.
    out.entries.push_back(
        StoredEntry{*checked.value, points.get<long long>(), reached.get<std::string>()});
  }
  // Equal points keep the order of the list, which for an export is the order of reaching.
  std::stable_sort(out.entries.begin(), out.entries.end(),
                   [](const StoredEntry& a, const StoredEntry& b) { return a.points > b.points; });

  // Unlike entries, keys may be left out, which means none; an explicit null is still refused.
  const json keys = doc.value("keys", json::array());
  if (!keys.is_array()) return fail("keys is not a list");
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    const std::string where = "key " + std::to_string(i + 1) + ": ";
    if (!k.is_object()) return fail(where + "not an object");
    const json hash = k.value("key_hash", json());
    if (!hash.is_string() || !IsKeyHash(hash.get<std::string>()))
      return fail(where + "key_hash is not a SHA-256 in hex");
    const json created = k.value("created_at", json());
    if (!IsTimeText(created))
      return fail(where + "created_at " + Shown(created) +
                  " is not a time like 2027-01-03T05:20:03.000Z");
    // The document carries no key ids, so the id stays 0, and the board is the document's own.
    out.keys.push_back(
        KeyRecord{0, out.board_id, hash.get<std::string>(), created.get<std::string>()});
  }
  return out;
}

}  // namespace sw::board
