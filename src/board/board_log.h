#pragma once
// BoardLog: the service's log, one line per event, safe to write from any thread. What goes in
// is chosen by its callers: never a key and never a request's body.
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace sw::board {

class BoardLog {
 public:
  using Sink = std::function<void(std::string_view line)>;

  /// Writes to `out` (standard error by default); none writes nowhere.
  explicit BoardLog(std::FILE* out = stderr) : out_(out) {}

  /// Writes one line, time-stamped; line breaks in it become spaces.
  void Write(std::string_view text);
  /// Every later line also goes to `sink` (tests).
  void SetSink(Sink sink);

 private:
  std::FILE* out_;
  std::mutex mutex_;
  Sink sink_;
};

}  // namespace sw::board
