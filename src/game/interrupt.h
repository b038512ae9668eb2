#pragma once
// SIGINT and SIGTERM end a run at the end of its frame instead of killing it, so the run
// report and the save store are left whole.

namespace sw::game {

/// From now on the first SIGINT or SIGTERM is only noted; a second one ends the program at
/// once, as usual. A signal ignored when this is called stays ignored. Called before anything
/// else installs handlers (SDL then keeps its own off).
void CatchInterrupts();
/// The signal caught since, 0 when none.
int InterruptSignal();

}  // namespace sw::game
