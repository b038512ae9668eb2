#pragma once
// SIGINT, SIGTERM and SIGHUP end a run at the end of its frame instead of killing it, so the
// run report, the recording and the save store are left whole.

namespace sw::game {

/// From now on the first SIGINT, SIGTERM or SIGHUP is only noted: the program ends its run and
/// writes what it was asked for. A second one says to hurry (InterruptHurried): the program
/// still writes what it was asked for, then ends at once. A third ends it at once, as the
/// signal would, removing the temporary file of any write in progress. A signal ignored when
/// this is called stays ignored. Called before anything else installs handlers (SDL then keeps
/// its own off).
void CatchInterrupts();
/// The first signal caught since, 0 when none.
int InterruptSignal();
/// A second signal came: once the outputs asked for are written, nothing else need be done.
bool InterruptHurried();

}  // namespace sw::game
