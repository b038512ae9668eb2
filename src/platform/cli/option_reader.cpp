/*
 * Walks an argument list with one cursor, next_, which both Next and the value readers advance.
 * Next puts an argument in arg_, and the caller then asks for its value; the number and choice
 * readers all take theirs through Value. Mistakes end up in error_, and once it is set Next
 * returns false, so a caller loops on Next and afterwards asks ok() whether it met the end or a
 * mistake.
 */
#include "platform/cli/option_reader.h"

#include <charconv>
#include <utility>

namespace sw::cli {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  // Both tests are needed: "12x" gives 12 without an error but stops at the x, while a number too
  // large for T is read to its end and sets ec.
  return ec == std::errc() && p == end;
}

}  // namespace

bool OptionReader::Next() {
  if (!ok() || next_ >= args_.size()) return false;
  arg_ = args_[next_++];
  // Rewritten before the repeat check, so "-h --help" counts as one option given twice.
  if (arg_ == "-h") arg_ = "--help";
  // Of two values the last would quietly win: a repeated option is a mistake, said as such.
  if (IsOption() && !given_.insert(arg_).second) {
    Fail(arg_ + " is given twice");
    return false;
  }
  return true;
}

bool OptionReader::AnyValue(std::string& out) {
  if (next_ >= args_.size()) {
    Fail(arg_ + " needs a value");
    return false;
  }
  // Even "--x" is taken as the value here; the cursor passes it, so Next never records it in
  // given_.
  out = args_[next_++];
  return true;
}

bool OptionReader::Value(std::string& out) {
  if (!AnyValue(out)) return false;
  // An empty value would quietly mean "not given"; say so instead.
  if (!out.empty()) return true;
  Fail("bad value for " + arg_ + ": it is empty");
  return false;
}

bool OptionReader::BadValue(const std::string& value, const std::string& expected) {
  Fail("bad value for " + arg_ + ": '" + value + "' (expected " + expected + ")");
  return false;
}

bool OptionReader::Whole(long min, long& out) {
  std::string v;
  if (!Value(v)) return false;
  long n = 0;
  if (!ParseNumber(v, n) || n < min)
    return BadValue(v, "a whole number of at least " + std::to_string(min));
  // Set only after the checks, so a refused value leaves the caller's default alone.
  out = n;
  return true;
}

bool OptionReader::Whole(long min, std::optional<long>& out) {
  long n = 0;
  if (!Whole(min, n)) return false;
  out = n;
  return true;
}

bool OptionReader::WholeFromTo(long min, long max, std::optional<long>& out) {
  std::string v;
  if (!Value(v)) return false;
  long n = 0;
  if (!ParseNumber(v, n) || n < min || n > max)
    return BadValue(v, "a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  out = n;
  return true;
}

bool OptionReader::Count64(uint64_t& out) {
  std::string v;
  if (!Value(v)) return false;
  uint64_t n = 0;
  // No range test is needed: from_chars accepts no minus sign for an unsigned type, so "-1" fails
  // to parse.
  if (!ParseNumber(v, n)) return BadValue(v, "a whole number of at least 0");
  out = n;
  return true;
}

bool OptionReader::Count64(std::optional<uint64_t>& out) {
  uint64_t n = 0;
  if (!Count64(n)) return false;
  out = n;
  return true;
}

bool OptionReader::Choice(const std::function<bool(const std::string&)>& accepted,
                          const std::string& expected, std::string& out) {
  if (!Value(out)) return false;
  // Unlike the number readers, this leaves the refused text in out.
  return accepted(out) || BadValue(out, expected);
}

void OptionReader::Unknown() {
  Fail("unknown option: " + arg_ + " (see --help)");
}

void OptionReader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
}

}  // namespace sw::cli
