#pragma once
// How the menus open one another: a button shows a screen in place of the one it sits on, and
// the screen's back button (also run by Back: Escape, the east button) hides it again, shows
// the screen that opened it and gives the focus back to the button that opened it, so keyboard
// and gamepad players go on where they were.
namespace sw {
class GameObject;
namespace ui {
class Button;
}
}  // namespace sw

namespace sw::game {

/// Wires `opener` (on `from`) to open `screen`, and `back` to close it. `screen` becomes a
/// window closed by Back through `back` unless it is one already.
void OpenFrom(ui::Button* opener, GameObject* from, GameObject* screen, ui::Button* back);

/// Shows `screen` in place of `from` (null: nothing to hide).
void ShowInstead(GameObject* from, GameObject* screen);
/// Hides `screen`, shows `from` again and selects `focus` on it.
void ReturnTo(GameObject* screen, GameObject* from, GameObject* focus);

}  // namespace sw::game
