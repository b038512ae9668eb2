#pragma once
// The spellwave program: command line, services, the scene registry and the main loop.

namespace sw::game {

/// Runs the game with the process's arguments; returns the exit status.
int RunApp(int argc, char** argv);

}  // namespace sw::game
