#pragma once
// The SDL backend of the devices: the one place of the game that pumps SDL's events. Each frame
// (the engine's poll phase) it starts a device frame and turns SDL events into device state.
// It knows nothing of the game's input actions: the program installs their update in the input
// phase, after the poll, whichever backend feeds the devices.
//
// Also surfaces for the rest of the game: a quit request (Engine::Quit), window size changes
// (Devices::windowResized) and typed text (Devices::textInput()). Game controllers are opened as
// they are plugged in and closed as they are unplugged. Without a display only controllers (if
// any) report; keyboard and mouse simply stay idle.

namespace sw {

class Engine;

/// Hooks the backend into the engine's poll phase. Initialises SDL's game controller subsystem
/// if it is not yet; a failure is logged, not fatal.
void InstallSdlDevices(Engine& engine);
/// Removes the hooks and closes the open controllers.
void UninstallSdlDevices(Engine& engine);
/// One poll outside the engine loop: a device frame, then every pending SDL event. A frame takes
/// one change of each key and one key going down; the key changes past that wait, in order, for
/// the frames after (a quick tap within one long frame is pressed that frame, released the next).
void PollSdlDevices(Engine* engine);

}  // namespace sw
