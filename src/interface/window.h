#pragma once
// Window: a panel that Back closes through its close button. It starts listening to Back 100 ms
// of real time after it is shown, so the press that opened it does not close it again.
#include "platform/core/routine.h"
#include "platform/ui/button.h"

namespace Core {

class Window : public sw::ComponentT<Window> {
 public:
  /// Run by Back; none means Back leaves this window alone.
  sw::Ref<sw::ui::Button> closeBtn;

  Window() = default;
  /// A copy takes the scene's settings only; it listens to Back once it has been shown itself.
  Window(const Window& o) : ComponentT(o), closeBtn(o.closeBtn) {}

  /// Starts the wait before the window listens to Back (derived windows call this first).
  void OnEnable() override;
  /// Stops listening to Back.
  void OnDisable() override;
  /// Runs the close button's click actions, if there is a close button.
  void CloseWindow();

  /// Real seconds between showing and listening to Back.
  static constexpr float kBackDelay = 0.1f;
  /// True while Back closes this window (tests, debugging).
  bool listeningToBack() const { return listening_; }

 private:
  sw::Routine ListenToBackSoon(int generation);
  int generation_ = 0;  // counts showings, so a wait from an earlier showing does nothing
  bool listening_ = false;
};

}  // namespace Core
