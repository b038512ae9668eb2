#pragma once
// The spellwave-board program's commands, apart from main() so they can be run in tests:
//
//   spellwave-board serve [--db URL] [--listen ADDR:PORT] [--tls-cert F --tls-key F] [--top N]
//                         [--threads N] [--request-timeout S] [--idle-timeout S]
//                         [--rate-per-key R[/B]] [--rate-per-address R[/B]]
//                         [--trust-forwarded-for]
//                         [--verify-with PROGRAM ...] [--verify-jobs N] [--verify-time-cap S]
//                         [--verify-memory MB]
//   spellwave-board verify-worker [--db URL] --verify-with PROGRAM ... [the --verify-* above]
//   spellwave-board migrate [--db URL]
//   spellwave-board key add --board N | key list [--board N] | key remove ID   [--db URL]
//   spellwave-board export --board N [--out FILE] [--db URL]
//   spellwave-board import [--board N] FILE|-  [--db URL]
//   spellwave-board --version | --help
//
// The database is --db, else SPELLWAVE_BOARD_DB, else sqlite:board.sqlite. Exit status: 0
// done, 1 the work failed (database, files), 2 bad arguments.
#include <iosfwd>
#include <string>
#include <vector>

#include "board/board_http_server.h"
#include "board/board_service.h"

namespace sw::board {

/// The variable naming the database when --db is not given (it keeps a password off the
/// command line, where other users of the machine could see it).
inline constexpr const char* kDatabaseVariable = "SPELLWAVE_BOARD_DB";
inline constexpr const char* kDefaultDatabase = "sqlite:board.sqlite";

/// Everything `serve` is started with.
struct ServeOptions {
  std::string db = kDefaultDatabase;
  ServerSettings server;
  ServiceSettings service;
  /// The game programs that verify the day's runs (absolute paths), their limits, and how
  /// many replays the serve process runs at once.
  std::vector<std::string> verify_with;
  VerifyLimits verify_limits;
  int verify_jobs = 1;
};

/// Reads `serve`'s options (after the word "serve"); throws std::invalid_argument with a
/// one-line reason.
ServeOptions ParseServeOptions(const std::vector<std::string>& args);

/// Runs one command line (without the program's name); returns the exit status.
int RunBoardCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sw::board
