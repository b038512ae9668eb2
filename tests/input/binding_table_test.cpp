// The player's controls: rebinding slots with swaps and refusals, the overrides stored in the
// save store and read back by a new input manager, and stored values that cannot be used.
#include "input/binding_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "input/binding_store.h"
#include "input/input_manager.h"
#include "input/input_system.h"
#include "platform/files/files.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw {
namespace {

using Core::Management::SaveManager;
using Outcome = RebindResult::Outcome;

constexpr auto kKeys = DeviceFamily::KeyboardMouse;
constexpr auto kPad = DeviceFamily::Gamepad;

BindingTable Shipped() {
  return BindingTable(Inputs::DefaultJson());
}

TEST(BindingTable, RowsHoldTheShippedControls) {
  BindingTable t = Shipped();
  EXPECT_EQ(t.Get({"Jump", "", kKeys, 0}), "<Keyboard>/space");
  EXPECT_EQ(t.Get({"Jump", "", kKeys, 1}), "<Keyboard>/w");
  EXPECT_EQ(t.Get({"Jump", "", kPad, 1}), "<Gamepad>/buttonSouth");
  EXPECT_EQ(t.Get({"Movement", "left", kKeys, 0}), "<Keyboard>/a");
  EXPECT_EQ(t.Get({"Movement", "", kPad, 0}), "<Gamepad>/leftStick");
  EXPECT_EQ(t.Get({"Shoot", "", kKeys, 1}), "");
  EXPECT_EQ(t.OverridesText(), "{}");
  // Unchanged, the action text is the shipped one itself.
  EXPECT_EQ(t.ActionText(), Inputs::DefaultJson());
  // The mouse aims and the keys of a direction have no gamepad slot.
  EXPECT_FALSE(t.Rebindable({"WandDirection", "", kKeys, 0}));
  EXPECT_FALSE(t.Rebindable({"Movement", "up", kPad, 0}));
  EXPECT_TRUE(t.Rebindable({"Shoot", "", kKeys, 1}));
}

TEST(BindingTable, AControlUsedElsewhereSwapsPlaces) {
  BindingTable t = Shipped();
  // Q belongs to AutoAttack: it moves to Jump, and AutoAttack takes Space.
  RebindResult r = t.Rebind({"Jump", "", kKeys, 0}, "<Keyboard>/q");
  EXPECT_EQ(r.outcome, Outcome::Swapped);
  ASSERT_EQ(r.swapped.size(), 1u);
  EXPECT_EQ(r.swapped[0], (BindingSlot{"AutoAttack", "", kKeys, 0}));
  EXPECT_EQ(t.Get({"Jump", "", kKeys, 0}), "<Keyboard>/q");
  EXPECT_EQ(t.Get({"AutoAttack", "", kKeys, 0}), "<Keyboard>/space");

  // Within a row the two slots trade, and Movement keeps its shared W.
  BindingTable u = Shipped();
  EXPECT_EQ(u.Rebind({"Jump", "", kKeys, 0}, "<Keyboard>/w").outcome, Outcome::Bound);
  EXPECT_EQ(u.Get({"Jump", "", kKeys, 1}), "<Keyboard>/space");
  EXPECT_EQ(u.Get({"Movement", "up", kKeys, 0}), "<Keyboard>/w");

  // Sticks swap between the two stick rows.
  BindingTable v = Shipped();
  EXPECT_EQ(v.Rebind({"WandDirection", "", kPad, 0}, "<Gamepad>/leftStick").outcome,
            Outcome::Swapped);
  EXPECT_EQ(v.Get({"Movement", "", kPad, 0}), "<Gamepad>/rightStick");
}

TEST(BindingTable, WhatWouldLeavePauseOrBackUnreachableIsRefused) {
  struct Case {
    BindingSlot slot;
    std::string path;
    std::string refusal;
  };
  const std::vector<Case> cases = {
      // The menus move and press with these.
      {{"Pause", "", kKeys, 1}, "<Keyboard>/enter", "menu_control"},
      {{"Back", "", kPad, 0}, "<Gamepad>/dpad/up", "menu_control"},
      // A swap that would put Jump's South button on Pause.
      {{"Jump", "", kPad, 1}, "<Gamepad>/start", "menu_control"},
      // Back's only key replaced by a mouse button: a keyboard alone could not go back.
      {{"Back", "", kKeys, 0}, "<Mouse>/rightButton", "needs_key"},
      // Controls of the wrong kind or device for the slot, and Escape, which cancels a capture.
      {{"Jump", "", kKeys, 0}, "<Gamepad>/start", "unfit"},
      {{"Movement", "", kPad, 0}, "<Gamepad>/start", "unfit"},
      {{"Jump", "", kPad, 0}, "<Gamepad>/leftStick", "unfit"},
      {{"Jump", "", kKeys, 0}, "<Keyboard>/escape", "unfit"},
      {{"WandDirection", "", kKeys, 0}, "<Mouse>/leftButton", "unfit"},
  };
  for (const Case& c : cases) {
    BindingTable t = Shipped();
    RebindResult r = t.Rebind(c.slot, c.path);
    EXPECT_EQ(r.outcome, Outcome::Refused) << c.slot.Target() << " " << c.path;
    EXPECT_EQ(r.refusal, c.refusal) << c.slot.Target() << " " << c.path;
    EXPECT_TRUE(t.IsDefault()) << c.slot.Target() << " " << c.path;
  }
}

class JumpCount : public ComponentT<JumpCount> {
 public:
  int presses = 0;
  void OnEnable() override { InputManager::Jump.Add(this, &JumpCount::OnJump); }
  void OnDisable() override { InputManager::Jump.Remove(this, &JumpCount::OnJump); }
  void OnJump(bool held) {
    if (held && !last_) ++presses;
    last_ = held;
  }

 private:
  bool last_ = false;
};

// A scene with the game's input manager over a fresh save store.
class StoredBindings : public test::DeviceSceneTest {
 protected:
  void SetUp() override {
    DeviceSceneTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() /
           ("spellwave-bindings-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    files::SetDataFolder(dir_);
    SaveManager::ResetState();
    InputManager::ResetClassState();
    InputSystem::Install(engine);
    engine.RegisterScene("Bindings", [](Scene& s) {
      s.CreateObject("InputManager")->AddComponent<InputManager>()->use_stored_bindings = true;
      s.CreateObject("Jumps")->AddComponent<JumpCount>();
    });
    sink_ = Log::AddSink([this](LogLevel level, std::string_view m) {
      if (level == LogLevel::Warning && m.find("input_bindings") != std::string_view::npos)
        warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    InputSystem::Uninstall(engine);
    InputManager::ResetClassState();
    SaveManager::ResetState();
    files::SetDataFolder({});
    std::filesystem::remove_all(dir_);
    DeviceSceneTest::TearDown();
  }

  /// A new scene with the game's input manager, as at every scene load.
  InputManager* Load() {
    engine.LoadScene("Bindings");
    Frame();
    return engine.scene()->FindObjectOfType<InputManager>();
  }
  /// Presses of Jump seen for one tap of `key`.
  int JumpsFor(const std::string& key) {
    JumpCount* c = engine.scene()->FindObjectOfType<JumpCount>();
    c->presses = 0;
    Key(key);
    return c->presses;
  }

  std::vector<std::string> warnings;

 private:
  std::filesystem::path dir_;
  int sink_ = 0;
};

TEST_F(StoredBindings, ARebindingAppliesAtOnceAndComesBackFromTheStore) {
  InputManager* input = Load();
  ASSERT_NE(input->bindings(), nullptr);
  EXPECT_EQ(input->bindings()->Rebind({"Jump", "", kKeys, 0}, "<Keyboard>/k").outcome,
            Outcome::Bound);
  // Pause's second key: its first one, Escape, is stored beside it.
  EXPECT_EQ(input->bindings()->Rebind({"Pause", "", kKeys, 1}, "<Keyboard>/o").outcome,
            Outcome::Bound);
  ASSERT_TRUE(input->ApplyBindings());
  ASSERT_TRUE(StoreBindings(*input->bindings()));
  EXPECT_EQ(JumpsFor("k"), 1);
  EXPECT_EQ(JumpsFor("space"), 0);
  EXPECT_EQ(SaveManager::GetValue(kBindingsKey, std::string()),
            R"({"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/w"]},)"
            R"("Pause":{"keyboard":["<Keyboard>/escape","<Keyboard>/o"]}})");

  // The next scene's input manager reads it back.
  input = Load();
  EXPECT_EQ(input->bindings()->Get({"Jump", "", kKeys, 0}), "<Keyboard>/k");
  EXPECT_EQ(input->bindings()->Get({"Pause", "", kKeys, 1}), "<Keyboard>/o");
  EXPECT_EQ(JumpsFor("k"), 1);
  EXPECT_EQ(JumpsFor("space"), 0);
  EXPECT_EQ(JumpsFor("w"), 1);

  // Back to the defaults, stored as no overrides at all.
  input->bindings()->ResetToDefaults();
  ASSERT_TRUE(input->ApplyBindings());
  ASSERT_TRUE(StoreBindings(*input->bindings()));
  input = Load();
  EXPECT_TRUE(input->bindings()->IsDefault());
  EXPECT_EQ(JumpsFor("space"), 1);
  EXPECT_EQ(JumpsFor("k"), 0);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(StoredBindings, EveryKindOfSlotDrivesItsAction) {
  struct Case {
    BindingSlot slot;
    std::string path;
    std::vector<DeviceEvent> press;
    std::string action;
  };
  const std::vector<Case> cases = {
      {{"Movement", "left", kKeys, 1}, "<Keyboard>/j", {DeviceEvent::Key("j", true)}, "Movement"},
      {{"Movement", "", kPad, 1},
       "<Gamepad>/dpad",
       {DeviceEvent::PadConnect(1), DeviceEvent::PadButton(GamepadButton::DpadLeft, true)},
       "Movement"},
      {{"Shoot", "", kKeys, 1},
       "<Mouse>/rightButton",
       {DeviceEvent::Mouse(MouseButton::Right, true)},
       "Shoot"},
      {{"Jump", "", kPad, 0},
       "<Gamepad>/rightShoulder",
       {DeviceEvent::PadConnect(1), DeviceEvent::PadButton(GamepadButton::RightShoulder, true)},
       "Jump"},
  };
  for (const Case& c : cases) {
    Devices::Reset();
    InputManager* input = Load();
    ASSERT_NE(input->bindings()->Rebind(c.slot, c.path).outcome, Outcome::Refused) << c.path;
    ASSERT_TRUE(input->ApplyBindings());
    Frame(c.press);
    Frame();
    MainActions main = input->input()->Main();
    if (c.action == "Movement")
      EXPECT_NEAR(main.Movement()->ReadValue<Vec2>().x, -1, 1e-4) << c.path;
    else
      EXPECT_TRUE(input->input()->FindAction(c.action)->IsPressed()) << c.path;
  }
}

TEST_F(StoredBindings, ADamagedOrUnknownValueIsIgnoredWithOneWarning) {
  const std::vector<std::string> damaged = {
      "{\"Jump\":",                                                               // cut off
      "[\"<Keyboard>/k\"]",                                                       // not an object
      R"({"Dash":{"keyboard":["<Keyboard>/k"]}})",                                // no such row
      R"({"Jump":{"wheel":["<Keyboard>/k"]}})",                                   // no such family
      R"({"Jump":{"keyboard":["<Keyboard>/k","<Keyboard>/l","<Keyboard>/m"]}})",  // too many
      R"({"Jump":{"keyboard":["<Gamepad>/start"]}})",                             // wrong device
      R"({"Jump":{"keyboard":["<Toaster>/lever"]}})",                             // not a control
      R"({"Jump":{"keyboard":["<Keyboard>/escape"]}})",  // Escape is only Pause's and Back's
      R"({"Pause":{"keyboard":["<Keyboard>/enter"]}})",  // a menu control
      R"({"Back":{"gamepad":["",""]}})",                 // Back unreachable by pad
  };
  for (const std::string& value : damaged) {
    warnings.clear();
    ASSERT_TRUE(SaveManager::SetValue(kBindingsKey, value));
    InputManager* input = Load();
    EXPECT_TRUE(input->bindings()->IsDefault()) << value;
    EXPECT_EQ(JumpsFor("space"), 1) << value;
    // A scene reload reads the same value again without a second warning.
    Load();
    EXPECT_EQ(warnings.size(), 1u) << value;
    // The stored value stays for the player to fix or reset; nothing is lost.
    EXPECT_EQ(SaveManager::GetValue(kBindingsKey, std::string()), value);
  }
}

}  // namespace
}  // namespace sw
