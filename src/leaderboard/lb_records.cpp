/*
 * Turns a reply body into an LB_ReplyReading without throwing on malformed JSON. The small readers
 * leave the default in place for a missing or null member and return false for a wrong kind.
 * `readable` is set only at the very end, so every early return leaves it false with a reason in
 * `problem`. A readable reply may still carry an error code, so callers have to check both.
 */
#include "leaderboard/lb_records.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

namespace sw {
namespace {

using nlohmann::json;

// A member read into `out`: missing or null keeps the default; false for the wrong kind.
bool ReadInt(const json& object, const char* key, int& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (it->is_number_integer()) {
    // Unsigned values are compared as unsigned, since a huge one could turn negative as int64_t
    // and slip through. For example, 4294967295 is above INT32_MAX and is refused.
    if (it->is_number_unsigned()) {
      if (it->get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
    } else if (it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
      return false;
    }
    out = it->get<int>();
    return true;
  }
  if (it->is_number_float()) {
    double d = it->get<double>();
    // Accepts whole numbers written as floats: 3.0 becomes 3, 3.5 is refused. The range is checked
    // before the cast, which is undefined for values an int cannot hold.
    if (!std::isfinite(d) || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX) return false;
    out = static_cast<int>(d);
    return true;
  }
  return false;
}

bool ReadRunNumber(const json& object, const char* key, long long& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  // An unsigned value beyond the int64_t range comes out negative here, so it is refused as well.
  if (!it->is_number_integer() || it->get<int64_t>() < 0) return false;
  out = it->get<long long>();
  return true;
}

bool ReadText(const json& object, const char* key, std::string& out) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

}  // namespace

LB_ReplyReading ReadReply(std::string_view body) {
  LB_ReplyReading r;
  // The last argument turns exceptions off; bad JSON comes back as a discarded value instead.
  json j = json::parse(body, nullptr, false);
  if (j.is_discarded()) {
    r.problem = "the reply is not JSON";
    return r;
  }
  if (!j.is_object()) {
    r.problem = "the reply is not a JSON object";
    return r;
  }
  auto status = j.find("status");
  if (status != j.end() && !status->is_null()) {
    if (!status->is_object() || !ReadInt(*status, "code", r.status.status.code) ||
        !ReadText(*status, "msg", r.status.status.msg)) {
      r.problem = "the reply's \"status\" is not a code and a message";
      return r;
    }
  }
  // A reply with no status, or a status with no code, still has the default 0 and counts as
  // success. With any other code the entries are not looked at.
  if (r.status.status.code == 0) {
    auto entries = j.find("entries");
    if (entries != j.end() && !entries->is_null()) {
      if (!entries->is_array()) {
        r.problem = "the reply's \"entries\" is not a list";
        return r;
      }
      for (const json& e : *entries) {
        LB_Entry entry;
        if (!e.is_object() || !ReadInt(e, "rank", entry.rank) || !ReadText(e, "name", entry.name) ||
            !ReadInt(e, "points", entry.points)) {
          r.problem = "an entry of the reply is not a rank, a name and points";
          // One bad entry voids the whole list, so no partial board is left in the result.
          r.result.entries.clear();
          return r;
        }
        // A run number that cannot be read only means the entry has no run to watch.
        if (!ReadRunNumber(e, "run", entry.run)) entry.run = 0;
        r.result.entries.push_back(std::move(entry));
      }
    }
  }
  r.readable = true;
  return r;
}

}  // namespace sw
