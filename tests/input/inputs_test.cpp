// The action set as data: bindings, the composite, the dead zone, conflicts, phases, the
// receiver of SetCallbacks and the failures at construction.
#include "input/inputs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "input/input_manager.h"
#include "input/input_system.h"
#include "platform/devices/devices.h"
#include "platform/devices/scripted_devices.h"
#include "platform/files/files.h"

namespace sw {
namespace {

// A failed read is recorded as a test failure but does not stop the caller, because gtest's ASSERT
// macros cannot be used in a function that returns a value.
std::string ShippedText() {
  std::string text, error;
  EXPECT_TRUE(files::ReadFile(InputManager::DefaultAssetPath(), text, &error)) << error;
  return text;
}

// Counts the phases each action goes through, as the registered receiver.
class PhaseCounter : public IMainActions {
 public:
  // Phase names by action, in the order they arrived. They pile up over updates, so tests that
  // reuse the counter clear them first.
  std::map<std::string, std::vector<std::string>> phases;
  // The value at the latest callback of any phase, a cancel included.
  std::map<std::string, Vec2> last_value;
  void OnMovement(const InputAction::CallbackContext& c) override { Note(c); }
  void OnJump(const InputAction::CallbackContext& c) override { Note(c); }
  void OnShoot(const InputAction::CallbackContext& c) override { Note(c); }
  void OnAutoAttack(const InputAction::CallbackContext& c) override { Note(c); }
  void OnWandDirection(const InputAction::CallbackContext& c) override { Note(c); }
  void OnPause(const InputAction::CallbackContext& c) override { Note(c); }
  void OnBack(const InputAction::CallbackContext& c) override { Note(c); }
  int Performed(const std::string& action) const {
    // Uses find because operator[] would insert, which a const map does not allow. An action that
    // was never heard counts as zero.
    auto it = phases.find(action);
    if (it == phases.end()) return 0;
    return static_cast<int>(std::count(it->second.begin(), it->second.end(), "performed"));
  }

 private:
  void Note(const InputAction::CallbackContext& c) {
    // A context that is neither started nor performed is taken as canceled.
    const char* p = c.started() ? "started" : c.performed() ? "performed" : "canceled";
    phases[c.action->name()].push_back(p);
    last_value[c.action->name()] = c.ReadValue<Vec2>();
  }
};

class InputsTest : public ::testing::Test {
 protected:
  // The devices are reset before the set is built and enabled, so input left by an earlier test is
  // not seen as held.
  void SetUp() override {
    Devices::Reset();
    inputs = std::make_unique<Inputs>(ShippedText());
    inputs->Enable();
    inputs->Main().SetCallbacks(&counter);
  }
  void TearDown() override { Devices::Reset(); }
  /// One input update after a poll that feeds the given device events.
  void Update(std::vector<DeviceEvent> events = {}) {
    // The order matters: Next queues the events, Poll hands them to the devices, and only then
    // does the input system read them. With no events, whatever was held stays held.
    devices.Next(std::move(events));
    devices.Poll();
    InputSystem::Update();
  }
  MainActions main() { return inputs->Main(); }

  std::unique_ptr<Inputs> inputs;
  PhaseCounter counter;
  ScriptedDevices devices;
};

// Compares within 0.0001, since scaled and normalized values are not exact in float.
void ExpectVec(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(InputsData, ShippedFileAndBuiltInTextAgree) {
  // Comparing parsed JSON ignores spacing and the order of keys within an object, but not the
  // order of arrays. A change to the shipped file or to the built-in text has to be made in both.
  EXPECT_EQ(nlohmann::json::parse(ShippedText()), nlohmann::json::parse(Inputs::DefaultJson()));
  Inputs inputs(ShippedText());
  EXPECT_TRUE(inputs.asset()->warnings().empty());
  EXPECT_TRUE(inputs.controlSchemes().empty());
  std::vector<std::string> names;
  for (InputAction* a : inputs.actions()) names.push_back(a->name());
  // The order is compared as well as the names.
  EXPECT_EQ(names, (std::vector<std::string>{"Movement", "Jump", "Shoot", "AutoAttack",
                                             "WandDirection", "Pause", "Back"}));
  // Adding or removing a binding in the shipped file means changing this count.
  EXPECT_EQ(inputs.bindings().size(), 21u);
  EXPECT_FALSE(inputs.Main().enabled());  // built disabled
}

// Renames the map, then each action in turn, and expects an InputError whose text holds the
// missing name in quotes. The quotes matter: a message that mentioned only "JumpX" would not pass
// for "Jump".
TEST(InputsData, MissingMapOrActionFailsAtConstruction) {
  auto shipped = nlohmann::json::parse(ShippedText());
  struct Case {
    std::string what;
    std::function<void(nlohmann::json&)> damage;
  };
  std::vector<Case> cases = {{"\"Main\"", [](auto& j) { j["maps"][0]["name"] = "Other"; }}};
  for (std::string action :
       {"Movement", "Jump", "Shoot", "AutoAttack", "WandDirection", "Pause", "Back"}) {
    cases.push_back({"\"" + action + "\"", [action](auto& j) {
                       for (auto& a : j["maps"][0]["actions"])
                         if (a["name"] == action) a["name"] = action + "X";
                     }});
  }
  for (auto& c : cases) {
    // Each case damages its own copy, so that exactly one name is missing at a time.
    auto j = shipped;
    c.damage(j);
    try {
      Inputs inputs(j.dump());
      ADD_FAILURE() << "built without " << c.what;
    } catch (const InputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
  // Cut-off text, a root that is not an object and a name of the wrong type must all surface as
  // InputError, not as an exception of the JSON library.
  EXPECT_THROW(Inputs("{\"maps\": [ {"), InputError);
  EXPECT_THROW(Inputs("[1, 2]"), InputError);
  EXPECT_THROW(Inputs(R"({"maps": [{"name": "Main", "actions": [{"name": 5}]}]})"), InputError);
}

TEST(InputsData, UnknownControlPathIsAWarningNotAFailure) {
  auto j = nlohmann::json::parse(ShippedText());
  // The first path lacks its closing bracket and the second names an unknown device. Each costs
  // one warning and the set is still built. The indexes are places in the shipped list and only
  // need to hit two different bindings.
  j["maps"][0]["bindings"][6]["path"] = "<Keyboard/space";
  j["maps"][0]["bindings"][10]["path"] = "<Toaster>/lever";
  Inputs inputs(j.dump());
  EXPECT_EQ(inputs.asset()->warnings().size(), 2u);
}

// Which actions a press reaches: the bindings table as the player meets it.
TEST_F(InputsTest, EachControlReachesItsActions) {
  // `jump` and `shoot` are the pressed state after the control has been held for two updates,
  // while the three numbers count how often the action performed over both.
  struct Case {
    const char* name;
    std::vector<DeviceEvent> press;
    Vec2 movement;
    bool jump, shoot;
    int auto_attack, pause, back;
  };
  auto key = [](const char* k) { return std::vector<DeviceEvent>{DeviceEvent::Key(k, true)}; };
  auto pad = [](GamepadButton b) {
    return std::vector<DeviceEvent>{DeviceEvent::PadButton(b, true)};
  };
  // One over the square root of two: each part of a diagonal with length 1.
  const float d = 0.70710678f;
  // W is bound to Movement and Jump, so rows with W expect a jump too. A and D add up to -1 + 1 =
  // 0, which leaves no movement. A trigger at 0.4 does not count as pressed, while one at 0.8
  // does.
  const Case cases[] = {
      {"W moves and jumps", key("w"), {0, 1}, true, false, 0, 0, 0},
      {"space", key("space"), {}, true, false, 0, 0, 0},
      {"south", pad(GamepadButton::South), {}, true, false, 0, 0, 0},
      {"left trigger",
       {DeviceEvent::PadAxis(GamepadAxis::LeftTrigger, 1)},
       {},
       true,
       false,
       0,
       0,
       0},
      {"left trigger below threshold",
       {DeviceEvent::PadAxis(GamepadAxis::LeftTrigger, 0.4f)},
       {},
       false,
       false,
       0,
       0,
       0},
      {"escape", key("escape"), {}, false, false, 0, 1, 1},
      {"p", key("p"), {}, false, false, 0, 1, 0},
      {"start", pad(GamepadButton::Start), {}, false, false, 0, 1, 0},
      {"east", pad(GamepadButton::East), {}, false, false, 0, 0, 1},
      {"q", key("q"), {}, false, false, 1, 0, 0},
      {"north", pad(GamepadButton::North), {}, false, false, 1, 0, 0},
      {"mouse left", {DeviceEvent::Mouse(MouseButton::Left, true)}, {}, false, true, 0, 0, 0},
      {"right trigger",
       {DeviceEvent::PadAxis(GamepadAxis::RightTrigger, 0.8f)},
       {},
       false,
       true,
       0,
       0,
       0},
      {"A with D cancel",
       {DeviceEvent::Key("a", true), DeviceEvent::Key("d", true)},
       {},
       false,
       false,
       0,
       0,
       0},
      {"W with A",
       {DeviceEvent::Key("w", true), DeviceEvent::Key("a", true)},
       {-d, d},
       true,
       false,
       0,
       0,
       0},
      // A pad that reports a full diagonal as (1, 1) still moves at most at full speed.
      {"left stick full diagonal",
       {DeviceEvent::PadAxis(GamepadAxis::LeftX, 1), DeviceEvent::PadAxis(GamepadAxis::LeftY, 1)},
       {d, d},
       false,
       false,
       0,
       0,
       0},
      {"S with D",
       {DeviceEvent::Key("s", true), DeviceEvent::Key("d", true)},
       {d, -d},
       false,
       false,
       0,
       0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Devices::Reset();
    Devices::ConnectGamepad(1);
    // This update lets the actions settle after the reset. The phases it may cause are then
    // cleared, so only the press is counted.
    Update();
    counter.phases.clear();
    Update(c.press);
    Update();  // held: button actions do not perform again
    ExpectVec(main().Movement()->ReadValue<Vec2>(), c.movement);
    EXPECT_EQ(main().Jump()->IsPressed(), c.jump);
    EXPECT_EQ(main().Shoot()->IsPressed(), c.shoot);
    EXPECT_EQ(counter.Performed("AutoAttack"), c.auto_attack);
    EXPECT_EQ(counter.Performed("Pause"), c.pause);
    EXPECT_EQ(counter.Performed("Back"), c.back);
    Devices::Reset();  // let go of everything
    Devices::ConnectGamepad(1);
    Update();
  }
}

// Checks the value twice: as the callback saw it and as a later read returns it. A move inside the
// dead zone must not perform and must read as zero.
TEST_F(InputsTest, WandDirectionDeadZone) {
  struct Case {
    const char* name;
    std::vector<DeviceEvent> move;
    bool performs;
    Vec2 value;
  };
  const Case cases[] = {
      {"stick 0.5", {DeviceEvent::PadAxis(GamepadAxis::RightX, 0.5f)}, false, {}},
      {"stick 0.79", {DeviceEvent::PadAxis(GamepadAxis::RightY, -0.79f)}, false, {}},
      // (0.9 - 0.8) / (0.925 - 0.8) = 0.8, direction kept.
      {"stick 0.9 up", {DeviceEvent::PadAxis(GamepadAxis::RightY, 0.9f)}, true, {0, 0.8f}},
      {"stick full left", {DeviceEvent::PadAxis(GamepadAxis::RightX, -1)}, true, {-1, 0}},
      {"mouse 0.5 px", {DeviceEvent::MouseDelta({0.5f, 0})}, false, {}},
      {"mouse 10 px right", {DeviceEvent::MouseDelta({10, 0})}, true, {1, 0}},
      // Window y grows downwards; the action reads up as +y.
      {"mouse 10 px up", {DeviceEvent::MouseDelta({0, -10})}, true, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Devices::Reset();
    Devices::ConnectGamepad(1);
    Update();
    counter.phases.clear();
    Update(c.move);
    EXPECT_EQ(counter.Performed("WandDirection"), c.performs ? 1 : 0);
    // The callback's value is checked only if the action performed; otherwise the map could still
    // hold the value of an earlier case.
    if (c.performs) ExpectVec(counter.last_value["WandDirection"], c.value);
    ExpectVec(main().WandDirection()->ReadValue<Vec2>(), c.value);
  }
}

// Stick and key pull in opposite directions, so a sum would show: -0.6 + 1 would give 0.4 rather
// than the expected 1.
TEST_F(InputsTest, StrongestControlDrivesMovement) {
  Devices::ConnectGamepad(1);
  Update({DeviceEvent::PadAxis(GamepadAxis::LeftX, -0.6f)});
  ExpectVec(main().Movement()->ReadValue<Vec2>(), {-0.6f, 0});
  Update({DeviceEvent::Key("d", true)});  // a key reads 1, more than the stick
  ExpectVec(main().Movement()->ReadValue<Vec2>(), {1, 0});
  // No new stick event is fed here. The stick still stands at -0.6 and must take over again once
  // the key is up.
  Update({DeviceEvent::Key("d", false)});
  ExpectVec(main().Movement()->ReadValue<Vec2>(), {-0.6f, 0});
  Update({DeviceEvent::PadAxis(GamepadAxis::LeftX, 0)});
  ExpectVec(main().Movement()->ReadValue<Vec2>(), {0, 0});
}

// A held button performs once, while a value action performs again whenever its value changes.
TEST_F(InputsTest, PhasesOfButtonAndValueActions) {
  Update({DeviceEvent::Key("space", true)});
  Update();
  Update({DeviceEvent::Key("space", false)});
  EXPECT_EQ(counter.phases["Jump"], (std::vector<std::string>{"started", "performed", "canceled"}));

  Update({DeviceEvent::Key("d", true)});
  Update({DeviceEvent::Key("w", true)});  // the value changes: performed again
  // Both keys go up in one poll, so the action drops straight to zero and cancels, with no extra
  // performed for a key that is left alone.
  Update({DeviceEvent::Key("w", false), DeviceEvent::Key("d", false)});
  EXPECT_EQ(counter.phases["Movement"],
            (std::vector<std::string>{"started", "performed", "performed", "canceled"}));

  // A tap that goes down and up inside one frame still counts as one press.
  counter.phases.clear();
  // Down and up reach the devices in the same poll, so the key is no longer held when the input
  // system looks. The second update leaves room for the cancel to arrive.
  Update({DeviceEvent::Key("q", true), DeviceEvent::Key("q", false)});
  Update();
  EXPECT_EQ(counter.phases["AutoAttack"],
            (std::vector<std::string>{"started", "performed", "canceled"}));
}

// Only the latest receiver hears the actions, and a null receiver stops the calls altogether.
TEST_F(InputsTest, SetCallbacksReplacesTheReceiver) {
  PhaseCounter second;
  main().SetCallbacks(&second);
  Update({DeviceEvent::Key("p", true)});
  EXPECT_EQ(counter.Performed("Pause"), 0);
  EXPECT_EQ(second.Performed("Pause"), 1);
  main().SetCallbacks(nullptr);
  // "p" is still held from above, so it has to go up before it can count as a new press. The count
  // staying at 1 shows that the removed receiver missed that press.
  Update({DeviceEvent::Key("p", false)});
  Update({DeviceEvent::Key("p", true)});
  EXPECT_EQ(second.Performed("Pause"), 1);
}

// W is bound to both kinds of action, so a single held key shows the difference: Movement picks it
// up when the set is enabled, while Jump needs a fresh press.
TEST_F(InputsTest, InitialStateCheckOnlyForValueActions) {
  inputs->Disable();
  Update({DeviceEvent::Key("w", true)});  // held while the set is off
  inputs->Enable();
  Update();
  // Movement looks at the key at once; Jump waits for the next press.
  ExpectVec(main().Movement()->ReadValue<Vec2>(), {0, 1});
  EXPECT_FALSE(main().Jump()->IsPressed());
  Update({DeviceEvent::Key("w", false)});
  Update({DeviceEvent::Key("w", true)});
  EXPECT_TRUE(main().Jump()->IsPressed());

  // A trigger held still when the set comes on counts from its next movement, not its release.
  Devices::ConnectGamepad(1);
  inputs->Disable();
  Update({DeviceEvent::PadAxis(GamepadAxis::RightTrigger, 0.7f)});
  inputs->Enable();
  counter.phases.clear();
  // Nothing moves in this update, so the trigger standing at 0.7 must not shoot.
  Update();
  EXPECT_FALSE(main().Shoot()->IsPressed());
  // The step from 0.7 to 0.8 is the movement that makes the trigger count, without it having been
  // let go first.
  Update({DeviceEvent::PadAxis(GamepadAxis::RightTrigger, 0.8f)});
  EXPECT_TRUE(main().Shoot()->IsPressed());
  EXPECT_EQ(counter.Performed("Shoot"), 1);
}

TEST(InputProcessorTest, StickDeadzoneParsesAndScales) {
  auto p = InputProcessor::ParseList("StickDeadzone(min=0.8)");
  ASSERT_EQ(p.size(), 1u);
  struct Case {
    Vec2 in, out;
  };
  // The length is rescaled from the range 0.8 to 0.925 onto 0 to 1, so 0.8625 gives 0.0625 / 0.125
  // = 0.5. Longer input is capped at 1 with its direction kept: (-3, -4) has length 5 and becomes
  // (-0.6, -0.8).
  const Case cases[] = {{{0.79f, 0}, {0, 0}},
                        {{0.8f, 0}, {0, 0}},
                        {{0, 0.8625f}, {0, 0.5f}},
                        {{0.925f, 0}, {1, 0}},
                        {{-3, -4}, {-0.6f, -0.8f}}};
  for (const Case& c : cases) ExpectVec(InputProcessor::ApplyAll(p, c.in, true), c.out);
  std::vector<std::string> warnings;
  // An unknown processor and an argument that is not a number each add one warning and leave
  // nothing in the list.
  EXPECT_TRUE(InputProcessor::ParseList("Bogus(1), StickDeadzone(min=x)", &warnings).empty());
  EXPECT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace sw
