// spellwave-board: the web leaderboard service the game's client talks to, and the commands
// that look after its database (schema, keys, export and import). See board_command_line.h.
#include <iostream>
#include <string>
#include <vector>

#include "board/board_command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return sw::board::RunBoardCommand(args, std::cout, std::cerr);
}
