#pragma once
// The limits every board keeps, whichever program or back end applies them.
#include <cstddef>

namespace sw::board {

/// A name holds at most this many characters (Unicode code points).
inline constexpr std::size_t kMaxNameCharacters = 32;
/// The highest score a board takes.
inline constexpr long long kMaxPoints = 1'000'000'000;
/// A request's form may be at most this many bytes.
inline constexpr std::size_t kMaxFormBytes = 4096;
/// Entries in a get-all-scores or rename answer unless the service is told otherwise; with
/// 32-character names a reply stays far below the client's 1 MiB limit.
inline constexpr int kDefaultTop = 1000;
/// The most entries a service may be told to answer with (`--top`).
inline constexpr int kMaxTop = 10000;
/// Connections held open at once, each on a thread of its own; past this, new ones wait in the
/// listening socket's backlog until one ends (each has its deadline, so one soon does).
inline constexpr int kMaxOpenConnections = 4096;

}  // namespace sw::board
