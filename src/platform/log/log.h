#pragma once
// The debug log: info, warning and error lines to standard error and to spellwave.log.
#include <filesystem>
#include <functional>
#include <string_view>

namespace sw {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Appends every later line to this file (spellwave.log in the data folder); empty path closes it.
  static void SetFile(const std::filesystem::path& path);
  /// Standard error echo; on by default.
  static void SetEcho(bool echo);
  static bool Echo();
  /// Extra receivers of every line, for tests and the in-game console. Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

const char* LogLevelName(LogLevel level);

}  // namespace sw
