/*
 * Stamps each message with the UTC time, flattens it to one line and writes it to the file and the
 * sink under one mutex, so lines from different threads do not interleave.
 */
#include "board/board_log.h"

#include "board/board_store.h"

namespace sw::board {

void BoardLog::Write(std::string_view text) {
  std::string line = UtcNow() + " " + std::string(text);
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  std::lock_guard lock(mutex_);
  if (out_) {
    std::fprintf(out_, "%s\n", line.c_str());
    std::fflush(out_);
  }
  // The mutex is still held here, so a sink must not call Write or SetSink on this log.
  if (sink_) sink_(line);
}

void BoardLog::SetSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sink_ = std::move(sink);
}

}  // namespace sw::board
