#pragma once
// Text from the leaderboard service on its way into the game's log: one line a message, so a
// service cannot forge log lines or drive the terminal the log is echoed to, and short.
#include <cstddef>
#include <string>
#include <string_view>

namespace sw {

/// Bytes of a message kept in the log; the rest is cut, and the cut said.
inline constexpr std::size_t kLoggedTextBytes = 300;

/// `text` as one safe line: backslashes, control characters (C0, DEL and C1) and bytes that are
/// not UTF-8 written as \\, \n, \r, \t or \xHH; past kLoggedTextBytes it is cut at a whole
/// character and " ... (N bytes cut)" follows.
std::string LoggedText(std::string_view text);

}  // namespace sw
