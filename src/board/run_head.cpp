/*
 * Decodes the leading fields of a run recording and converts between day counts and calendar
 * dates. ReadRunHead checks the magic, then a Reader consumes the bytes behind it field by field;
 * the order of those reads is the layout, as nothing in the bytes names a field. What follows the
 * day is not looked at.
 */
#include "board/run_head.h"

#include <chrono>
#include <cstdio>

namespace sw::board {
namespace {

constexpr std::string_view kMagic{"SWREPLAY", 8};

// A failure sticks, so a caller can read several fields and test failed() once; until then the
// values may be meaningless.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool failed() const { return failed_; }
  uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
  uint64_t U64() { return Fixed(8); }
  // Seven bits a byte, lowest first, with the high bit set while more follow: 0xAC 0x02 is 44 + (2
  // << 7) = 300. Running out of bytes, or a tenth byte that still continues, fails.
  uint64_t Var() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (rest_.empty()) break;
      const auto b = static_cast<unsigned char>(rest_.front());
      rest_.remove_prefix(1);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    failed_ = true;
    return 0;
  }
  // Undoes zigzag coding: 0, 1, 2, 3 become 0, -1, 1, -2.
  int64_t Signed() {
    const uint64_t v = Var();
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
  }
  std::string Text(std::size_t most) {
    const uint64_t n = Var();
    // The length is checked before anything is copied, so a huge claimed length allocates nothing.
    if (failed_ || n > most || n > rest_.size()) {
      failed_ = true;
      return {};
    }
    std::string out(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return out;
  }

 private:
  uint64_t Fixed(int n) {
    if (rest_.size() < static_cast<std::size_t>(n)) {
      failed_ = true;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < n; ++i)
      v |= static_cast<uint64_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(n);
    return v;
  }
  std::string_view rest_;
  bool failed_ = false;
};

}  // namespace

std::optional<RunHead> ReadRunHead(std::string_view bytes, std::string* why) {
  // substr shortens itself on short input, which then simply compares unequal.
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    *why = "the recording is not a Spellwave recording";
    return std::nullopt;
  }
  Reader in(bytes.substr(kMagic.size()));
  RunHead head;
  head.format = in.U32();
  head.game_version = in.Text(64);
  head.data_hash = in.Text(128);
  head.seed = in.U64();
  head.utc_day = in.Signed();
  if (in.failed()) {
    *why = "the recording is damaged";
    return std::nullopt;
  }
  return head;
}

std::string DayText(int64_t day) {
  using namespace std::chrono;
  const year_month_day d{sys_days{days{day}}};
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()),
                static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
  return text;
}

std::optional<int64_t> ParseDay(std::string_view text) {
  using namespace std::chrono;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = 0; i < lengths[p]; ++i) {
      const char c = text[starts[p] + i];
      if (c < '0' || c > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (c - '0');
    }
  const year_month_day d{year{parts[0]}, month{static_cast<unsigned>(parts[1])},
                         std::chrono::day{static_cast<unsigned>(parts[2])}};
  // Rejects dates such as 2023-02-30, whose digits alone look right.
  if (!d.ok()) return std::nullopt;
  return sys_days{d}.time_since_epoch().count();
}

int64_t TodayUtc(double* seconds_into_day) {
  using namespace std::chrono;
  // One clock reading serves both results, so they agree even at midnight.
  const auto now = system_clock::now();
  const auto today = floor<days>(now);
  if (seconds_into_day) *seconds_into_day = duration<double>(now - today).count();
  return today.time_since_epoch().count();
}

}  // namespace sw::board
