/*
 * Sends each log line to standard error, then to an optional file opened for appending, then to
 * the registered sinks. All three share one state object, and Info, Warning and Error go through
 * Write.
 */
#include "platform/log/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

namespace sw {
namespace {

struct LogState {
  bool echo = true;
  std::ofstream file;
  std::map<int, Log::Sink> sinks;
  int next_id = 1;
};

// Built on first use, so a log call made during static initialisation finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  if (s.echo) {
    std::cerr << '[' << LogLevelName(level) << "] " << message << '\n';
  }
  if (s.file.is_open()) {
    s.file << '[' << LogLevelName(level) << "] " << message << '\n';
    // Flushed line by line, so the lines before a crash are in the file.
    s.file.flush();
  }
  // Copy so a sink may remove itself while being called.
  auto sinks = s.sinks;
  for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::SetFile(const std::filesystem::path& path) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  s.file.open(path, std::ios::app);
  // After a failed open the file stays closed, and Write then skips it.
  if (!s.file.is_open()) {
    std::cerr << "[warning] cannot open log file " << path.string() << '\n';
  }
}

void Log::SetEcho(bool echo) { State().echo = echo; }
bool Log::Echo() { return State().echo; }

int Log::AddSink(Sink sink) {
  LogState& s = State();
  // Ids count up from 1, so the map calls sinks in the order they were added.
  int id = s.next_id++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) { State().sinks.erase(id); }

}  // namespace sw
