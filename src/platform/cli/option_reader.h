#pragma once
// The programs' command lines, read one argument at a time with the rules and words they share:
// an option given twice is refused, a value follows its option and is not empty, a number is
// whole and within its bounds. The first mistake ends the reading, said in one line.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace sw::cli {

class OptionReader {
 public:
  explicit OptionReader(std::vector<std::string> args) : args_(std::move(args)) {}

  /// Moves to the next argument; false at the end or once a mistake is noted. An option given
  /// already (an argument that starts with "--", or -h for --help) is such a mistake.
  bool Next();
  /// The argument read; -h reads as --help.
  const std::string& arg() const { return arg_; }
  /// True when the argument read names an option (it starts with "--").
  bool IsOption() const { return arg_.rfind("--", 0) == 0; }

  /// The option's value (the next argument, whatever it is); false, noted, when there is none
  /// or it is empty.
  bool Value(std::string& out);
  /// The same with an empty value let through, for a program that says its own words about it.
  bool AnyValue(std::string& out);
  /// A whole number of at least `min`.
  bool Whole(long min, long& out);
  bool Whole(long min, std::optional<long>& out);
  /// A whole number from `min` to `max`.
  bool WholeFromTo(long min, long max, std::optional<long>& out);
  /// Any whole number a 64-bit count holds, from 0 (a seed).
  bool Count64(uint64_t& out);
  bool Count64(std::optional<uint64_t>& out);
  /// A value that `accepted` takes; otherwise noted as "(expected `expected`)".
  bool Choice(const std::function<bool(const std::string&)>& accepted, const std::string& expected,
              std::string& out);

  /// Notes the argument read as an option no program knows: "unknown option: X (see --help)".
  void Unknown();
  /// Notes a mistake in the program's own words; the first one noted stays.
  void Fail(std::string reason);
  bool ok() const { return error_.empty(); }
  /// The first mistake, in one line; empty when there was none.
  const std::string& error() const { return error_; }

 private:
  bool BadValue(const std::string& value, const std::string& expected);

  std::vector<std::string> args_;
  size_t next_ = 0;
  std::string arg_;
  std::set<std::string> given_;
  std::string error_;
};

}  // namespace sw::cli
