// Windows closing on Back after their listening delay, and the help window's panels.
#include "interface/window.h"

#include <gtest/gtest.h>

#include "interface/how_to_play.h"
#include "interface_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/widget_factory.h"

namespace sw::test {

/// Fires an owned event as its owner would (the input manager fires Back on a press).
struct EventAccess {
  template <class E, class... A>
  static void Fire(E& event, A... args) {
    event.Invoke(args...);
  }
};

namespace {

/// Opens a window on Pause, as the pause control of the game scene does.
class OpenOnPause : public ComponentT<OpenOnPause> {
 public:
  Ref<GameObject> window;
  void OnEnable() override { InputManager::Pause.Add(this, &OpenOnPause::Open); }
  void OnDisable() override { InputManager::Pause.Remove(this, &OpenOnPause::Open); }
  void Open() {
    if (GameObject* w = window.get()) w->SetActive(true);
  }
};

class WindowTest : public InterfaceTest {
 protected:
  /// A hidden window, with a close button that hides it unless `closable` is false.
  Core::Window* MakeWindow(const std::string& name, bool closable = true) {
    GameObject* w = scene().CreateObject(name, canvas);
    w->SetActive(false);
    auto* win = w->AddComponent<Core::Window>();
    if (closable) {
      auto* btn = Make<ui::Button>(name + " close", {0, 0, 50, 50}, w);
      auto* hide = btn->gameObject()->AddComponent<Hide>();
      hide->target = w;
      btn->onClick.Add(hide, &Hide::Run);
      win->closeBtn = btn;
    }
    return win;
  }
  static int Closes(Core::Window* w) {
    auto* b = w->closeBtn.get();
    return b ? b->gameObject()->GetComponent<Hide>()->count : 0;
  }
  static bool Shown(Core::Window* w) { return w->gameObject()->activeSelf(); }
};

TEST_F(WindowTest, TheEscapeThatOpensAWindowDoesNotCloseItAlsoWhilePaused) {
  Load(false);
  Core::Window* w = MakeWindow("Options");
  scene().CreateObject("Pause control")->AddComponent<OpenOnPause>()->window = w->gameObject();
  Time::SetTimeScale(0);  // the pause menu stops play; real time still runs

  Key("escape");  // Pause opens it, Back in the same update finds it not listening
  EXPECT_TRUE(Shown(w));
  Frames(1);  // 3 frames = 0.05 s since it was shown
  Key("escape");
  EXPECT_TRUE(Shown(w));
  EXPECT_EQ(Closes(w), 0);
  Frames(3);  // past 0.1 s of real time, though no game time passed
  EXPECT_TRUE(w->listeningToBack());
  Key("escape");
  EXPECT_FALSE(Shown(w));
  EXPECT_EQ(Closes(w), 1);
}

TEST_F(WindowTest, AWindowHiddenWithinTheDelayNeverListensAndReshowingWaitsAgain) {
  Load(false);
  Core::Window* w = MakeWindow("Help");
  w->gameObject()->SetActive(true);
  Frames(3);
  w->gameObject()->SetActive(false);
  Frames(10);
  EXPECT_EQ(InputManager::Back.Count(), 0u);
  w->gameObject()->SetActive(true);
  Frames(3);  // the first showing's wait would have ended by now
  EXPECT_FALSE(w->listeningToBack());
  Frames(5);
  EXPECT_TRUE(w->listeningToBack());
  EXPECT_EQ(InputManager::Back.Count(), 1u);  // one listener, not one per showing
  EventAccess::Fire(InputManager::Back);
  EXPECT_EQ(Closes(w), 1);
}

TEST_F(WindowTest, ACopyOfAListeningWindowListensAfterItsOwnDelay) {
  Load(false);
  Core::Window* w = MakeWindow("Card");
  w->gameObject()->SetActive(true);
  Frames(8);
  ASSERT_TRUE(w->listeningToBack());
  auto* copy = scene().Instantiate(w->gameObject())->GetComponent<Core::Window>();
  EXPECT_FALSE(copy->listeningToBack());
  Frames(8);
  EXPECT_TRUE(copy->listeningToBack());
  EXPECT_EQ(InputManager::Back.Count(), 2u);
}

TEST_F(WindowTest, BackClosesEveryWindowShownLongEnoughThroughItsOwnButton) {
  Load(false);
  Core::Window* a = MakeWindow("A");
  Core::Window* b = MakeWindow("B");
  Core::Window* bare = MakeWindow("No close button", false);
  Core::Window* late = MakeWindow("Late");
  for (auto* w : {a, b, bare}) w->gameObject()->SetActive(true);
  Frames(8);
  late->gameObject()->SetActive(true);
  Frame();
  Pad(GamepadButton::East);  // Back from the gamepad (no gamepad plugged: nothing happens)
  EXPECT_TRUE(Shown(a));
  Devices::ConnectGamepad(3);
  Pad(GamepadButton::East);
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(Shown(b));
  EXPECT_TRUE(Shown(bare));
  EXPECT_TRUE(Shown(late));
  EXPECT_EQ(Closes(a) + Closes(b), 2);
  Frames(6);
  Key("escape");
  EXPECT_FALSE(Shown(late));
  EXPECT_TRUE(Shown(bare));
}

TEST_F(WindowTest, BackWithADropDownOpenClosesTheListNotTheWindow) {
  Load(false);
  Core::Window* w = MakeWindow("Options");
  auto* list = ui::CreateDropdown<ui::Dropdown>(scene(), w->gameObject(), "Resolution",
                                                {100, 100, 300, 60}, {"a", "b", "c"});
  w->gameObject()->SetActive(true);
  Frames(8);
  list->Show();
  ASSERT_TRUE(list->IsExpanded());
  Key("escape");
  EXPECT_FALSE(list->IsExpanded());
  EXPECT_TRUE(Shown(w));
  Key("escape");
  EXPECT_FALSE(Shown(w));
}

TEST_F(WindowTest, AWindowShownByTheSceneListensFromLoadOn) {
  Core::Window* w = nullptr;
  int closes = 0;
  struct Count {
    int* n;
    void Hit() { ++*n; }
  } count{&closes};
  build_extra = [&](Scene& s) {
    GameObject* g = s.CreateObject("Start window", canvas);
    w = g->AddComponent<Core::Window>();
    auto* b = s.CreateObject("Close", g)->AddComponent<ui::Button>();
    b->onClick.Add(&count, &Count::Hit);
    w->closeBtn = b;
  };
  Load(false);
  EventAccess::Fire(InputManager::Back);
  EXPECT_EQ(closes, 0);
  Frames(7);
  EventAccess::Fire(InputManager::Back);
  EXPECT_EQ(closes, 1);
}

TEST_F(WindowTest, HelpPanelsSwapTheMomentTheDeviceFamilyChanges) {
  Load(true);
  GameObject* w = scene().CreateObject("How to play", canvas);
  w->SetActive(false);
  auto* help = w->AddComponent<Core::HowToPlay>();
  GameObject* mouse = scene().CreateObject("Mouse panel", w);
  GameObject* pad = scene().CreateObject("Gamepad panel", w);
  help->_mouseInstruction = mouse;
  help->_gamepadInstruction = pad;

  w->SetActive(true);
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_FALSE(mouse->activeSelf());
  Frame({DeviceEvent::Key("a", true)});
  EXPECT_TRUE(mouse->activeSelf());
  EXPECT_FALSE(pad->activeSelf());
  Frame({DeviceEvent::Key("a", false), DeviceEvent::PadButton(GamepadButton::West, true)});
  EXPECT_TRUE(pad->activeSelf());
  EXPECT_FALSE(mouse->activeSelf());
  Frames(8);
  EXPECT_TRUE(help->listeningToBack());  // still a window: Back reaches it too

  w->SetActive(false);
  Frame({DeviceEvent::PadButton(GamepadButton::West, false), DeviceEvent::Key("b", true)});
  EXPECT_TRUE(pad->activeSelf());  // hidden windows stop following
  EXPECT_EQ(InputManager::GamepadOnline.Count(), 0u);
}

}  // namespace
}  // namespace sw::test
