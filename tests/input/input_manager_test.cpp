// The input manager's class-wide events and flags, through whole engine frames.
#include <gtest/gtest.h>

#include "input_fixture.h"

namespace sw::test {
namespace {

// Other components may add and remove listeners, never fire or clear the events.
template <class E, class... A>
concept Fireable = requires(E& e, A... a) {
  // A concept is false when the expression does not compile, and an inaccessible member counts as
  // that. The asserts below can therefore test access without breaking the build.
  e.Invoke(a...);
};
template <class E>
concept Clearable = requires(E& e) {
  e.Clear();
};
template <class E, class F>
concept TakesCallables = requires(E& e, F f) {
  // Asks whether a bare callable, with no owner or function pointer to remove it by, would be
  // accepted.
  e.AddCallback(f);
};
static_assert(!Fireable<decltype(InputManager::Pause)> && !Fireable<decltype(InputManager::Back)> &&
              !Fireable<decltype(InputManager::AutoAttack)>);
static_assert(!Fireable<decltype(InputManager::Jump), bool> &&
              !Fireable<decltype(InputManager::Shoot), bool> &&
              !Fireable<decltype(InputManager::GamepadOnline), bool>);
static_assert(!Fireable<decltype(InputManager::Movement), Vec2> &&
              !Fireable<decltype(InputManager::WandDirection), Vec2>);
static_assert(!Clearable<decltype(InputManager::Pause)> &&
              !Clearable<decltype(InputManager::Movement)>);
static_assert(!TakesCallables<decltype(InputManager::Back), std::function<void()>>);
// The check itself can tell: a plain event may be fired and cleared by anyone.
static_assert(Fireable<Event<>> && Fireable<Event<bool>, bool> && Clearable<Event<>>);

// Each case runs three frames: press, hold and release. Pause and Back may be heard only in the
// first of them.
TEST_F(InputSceneTest, PressEventsFireOncePerPressInOneUpdate) {
  struct Case {
    const char* name;
    std::function<DeviceEvent(bool)> set;
    Log events;
  };
  auto key = [](const char* k) { return [k](bool down) { return DeviceEvent::Key(k, down); }; };
  auto pad = [](GamepadButton b) {
    return [b](bool down) { return DeviceEvent::PadButton(b, down); };
  };
  const Case cases[] = {
      {"escape", key("escape"), {"Pause", "Back"}},
      {"p", key("p"), {"Pause"}},
      {"start", pad(GamepadButton::Start), {"Pause"}},
      {"east", pad(GamepadButton::East), {"Back"}},
      {"q", key("q"), {"AutoAttack"}},
  };
  // The pad has to be connected for the start and east cases, and one connection serves the whole
  // table.
  Devices::ConnectGamepad(7);
  Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Frame({c.set(true)});
    Log pressed;
    // Jump, Shoot and Movement are logged in each frame, so only the press events are picked out.
    // Their order is kept, which makes escape prove that Pause comes before Back.
    for (auto& e : recorder->log)
      if (e == "Pause" || e == "Back" || e == "AutoAttack") pressed.push_back(e);
    EXPECT_EQ(pressed, c.events);
    Frame();  // held
    EXPECT_TRUE(recorder->Only("Pause").empty() && recorder->Only("Back").empty());
    Frame({c.set(false)});
    EXPECT_TRUE(recorder->Only("Pause").empty() && recorder->Only("Back").empty());
  }
}

TEST_F(InputSceneTest, PolledEventsFireEveryFrameInOrderAlsoWhenPaused) {
  Load();
  // With the time scale at zero the polled events must still arrive once per frame.
  Time::SetTimeScale(0);
  Frame({DeviceEvent::Key("space", true)});
  EXPECT_EQ(recorder->log, (Log{"Jump(1)", "Shoot(0)", "Movement(0,0)"}));
  EXPECT_TRUE(InputManager::IsJumping());
  Frame();
  EXPECT_EQ(recorder->log, (Log{"Jump(1)", "Shoot(0)", "Movement(0,0)"}));
  Frame(
      {DeviceEvent::Key("space", false), DeviceEvent::Key("w", true), DeviceEvent::Key("a", true)});
  // Space is released here, but W is bound to Jump as well as to Movement, so Jump stays 1. W and
  // A together make (-1, 1), which is scaled to length 1: 1 / 1.4142 = 0.7071 on each axis.
  EXPECT_EQ(recorder->log, (Log{"Jump(1)", "Shoot(0)", "Movement(-0.7071,0.7071)"}));
  Frame({DeviceEvent::Key("w", false), DeviceEvent::Key("a", false)});
  // Letting go does not silence the polled events; they carry on with zero values.
  EXPECT_EQ(recorder->log, (Log{"Jump(0)", "Shoot(0)", "Movement(0,0)"}));
  EXPECT_FALSE(InputManager::IsJumping());
  Frame();
  EXPECT_EQ(recorder->log, (Log{"Jump(0)", "Shoot(0)", "Movement(0,0)"}));
}

// Each case starts on a known family, applies one change in one frame and checks the flag, the
// event and the canvas call together. The mouse cases pin the limit: a move from x 100 to 103 is
// exactly 3.0 and keeps the gamepad, while 103.01 switches.
TEST_F(InputSceneTest, DeviceFamilySwitches) {
  struct Case {
    const char* name;
    bool pad_at_start;
    std::vector<DeviceEvent> change;
    bool is_gamepad_after;
  };
  const Case cases[] = {
      {"mouse moves exactly 3.0", true, {DeviceEvent::MouseMove({103, 50})}, true},
      {"mouse moves 3.01", true, {DeviceEvent::MouseMove({103.01f, 50})}, false},
      {"mouse moves 3.0 up", true, {DeviceEvent::MouseMove({100, 47})}, true},
      {"a key", true, {DeviceEvent::Key("k", true)}, false},
      {"gamepad unplugged", true, {DeviceEvent::PadDisconnect(3)}, false},
      {"stick touched lightly", false, {DeviceEvent::PadAxis(GamepadAxis::LeftX, 0.3f)}, false},
      {"stick pushed", false, {DeviceEvent::PadAxis(GamepadAxis::LeftY, -0.6f)}, true},
      {"d-pad", false, {DeviceEvent::PadButton(GamepadButton::DpadLeft, true)}, true},
      {"trigger", false, {DeviceEvent::PadAxis(GamepadAxis::RightTrigger, 0.5f)}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Devices::Reset();
    Devices::ConnectGamepad(3);
    // The cases give absolute positions, so the distance they move is counted from this point,
    // which has to be set before the manager is created.
    Devices::MoveMouse({100, 50});
    Load();
    if (!c.pad_at_start) {
      // A manager created with a pad connected starts on the gamepad, so a key press is needed to
      // begin on the keyboard. The key goes up in a frame of its own, leaving the tested frame
      // with nothing but the change.
      Frame({DeviceEvent::Key("k", true)});  // start on keyboard and mouse
      Frame({DeviceEvent::Key("k", false)});
    }
    ASSERT_EQ(InputManager::IsGamepad(), c.pad_at_start);
    // The starting frames may already have switched the family and called the canvas.
    canvas_hits.clear();
    Frame(c.change);
    EXPECT_EQ(InputManager::IsGamepad(), c.is_gamepad_after);
    bool switched = c.is_gamepad_after != c.pad_at_start;
    EXPECT_EQ(recorder->Only("GamepadOnline"),
              switched ? Log{c.is_gamepad_after ? "GamepadOnline(1)" : "GamepadOnline(0)"} : Log{});
    // The canvas receives the opposite of the gamepad flag: true on keyboard and mouse, false on a
    // gamepad.
    EXPECT_EQ(canvas_hits, switched ? std::vector<bool>{!c.is_gamepad_after} : std::vector<bool>{});
  }
}

TEST_F(InputSceneTest, CreationReadsTheGamepadWithoutEvents) {
  Devices::ConnectGamepad(1);
  Load();
  EXPECT_TRUE(InputManager::IsGamepad());
  EXPECT_TRUE(canvas_hits.empty());
  // The frame after creation must stay quiet too, since the pad was already taken into account.
  Frame();
  EXPECT_TRUE(recorder->Only("GamepadOnline").empty());
}

void Stale() {
  ADD_FAILURE() << "a listener from before the input manager was called";
}

TEST_F(InputSceneTest, EventsAfterASceneReloadFireOnce) {
  // The event belongs to the class, not to a scene, so this listener would still be called after
  // Load if creating the manager did not drop it.
  InputManager::Pause.Add(&Stale);  // subscribed before the manager exists: dropped
  Load();
  Frame();
  engine.LoadScene("Input");  // reload at once (no frame running)
  Frame();
  engine.LoadScene("Input");
  Frame({DeviceEvent::Key("escape", true)});
  EXPECT_EQ(recorder->Only("Pause"), Log{"Pause"});
  EXPECT_EQ(recorder->Only("Back"), Log{"Back"});
  EXPECT_EQ(recorder->Only("Jump"), Log{"Jump(0)"});
  // One listener means that the recorders of the two earlier scenes are gone from the event as
  // well.
  EXPECT_EQ(InputManager::Pause.Count(), 1u);
}

TEST_F(InputSceneTest, DisableAndEnableNeverDoubleTheHandlers) {
  Load();
  manager->SetEnabled(false);
  // The key goes down while the manager is off and stays down when it comes back. A release and a
  // press in separate frames are therefore needed before Pause can be expected.
  Frame({DeviceEvent::Key("p", true)});
  EXPECT_TRUE(recorder->Only("Pause").empty());
  manager->SetEnabled(true);
  // Enabling twice must not register the handlers again, or the last press would log Pause twice.
  manager->SetEnabled(true);
  Frame({DeviceEvent::Key("p", false)});
  Frame({DeviceEvent::Key("p", true)});
  EXPECT_EQ(recorder->Only("Pause"), Log{"Pause"});
}

TEST_F(InputSceneTest, WandDirectionKeepsTheLastDirectionInsideTheDeadZone) {
  Devices::ConnectGamepad(1);
  Load();
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightX, 0.5f)});
  EXPECT_TRUE(recorder->wand.empty());
  // Only this full push leaves the dead zone. The 0.5 before it and the 0.4 and 0 after it send
  // nothing, so listeners keep (1, 0).
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightX, 1)});
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightX, 0.4f)});
  Frame({DeviceEvent::PadAxis(GamepadAxis::RightX, 0)});
  // Frame clears the recorder's log but not `wand`, so this counts the directions of all four
  // frames.
  ASSERT_EQ(recorder->wand.size(), 1u);
  EXPECT_EQ(recorder->wand.back(), Vec2(1, 0));
}

TEST_F(InputSceneTest, DamagedActionFileFallsBackToTheShippedControls) {
  engine.RegisterScene("Damaged", [this](Scene& s) {
    GameObject* go = s.CreateObject("InputManager");
    manager = go->AddComponent<InputManager>();
    manager->asset_path = "no/such/inputs.json";  // read when the scene's objects awake
    recorder = s.CreateObject("Listener")->AddComponent<EventRecorder>();
  });
  engine.LoadScene("Damaged");
  // The later frame needs a working action set, so the test stops here if the fallback did not
  // build one.
  ASSERT_NE(manager->input(), nullptr);
  Frame({DeviceEvent::Key("space", true)});
  // Space reaching Jump shows that the fallback brought real bindings, not just an empty set.
  EXPECT_EQ(recorder->Only("Jump"), Log{"Jump(1)"});
}

}  // namespace
}  // namespace sw::test
