#pragma once
// Shared by the input tests: a scene with an InputManager, frames driven through the engine
// with device events fed at the poll, and a recorder of the input manager's events.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "input/input_manager.h"
#include "input/input_system.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace sw::test {

/// Writes every input manager event it hears as text, e.g. "Pause", "Jump(1)", "Movement(0,1)".
class EventRecorder : public ComponentT<EventRecorder> {
 public:
  std::vector<std::string> log;
  void OnEnable() override {
    ForEachEvent([this](auto& event, auto fn) { event.Add(this, fn); });
  }
  void OnDisable() override {
    ForEachEvent([this](auto& event, auto fn) { event.Remove(this, fn); });
  }
  /// The logged events whose text starts with `prefix`.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& e : log)
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  std::vector<Vec2> wand;

 private:
  /// Each of the eight events with the operation that records it.
  template <class F>
  void ForEachEvent(F f) {
    f(InputManager::Jump, &EventRecorder::OnJump);
    f(InputManager::Shoot, &EventRecorder::OnShoot);
    f(InputManager::Movement, &EventRecorder::OnMovement);
    f(InputManager::WandDirection, &EventRecorder::OnWand);
    f(InputManager::GamepadOnline, &EventRecorder::OnGamepadOnline);
    f(InputManager::AutoAttack, &EventRecorder::OnAutoAttack);
    f(InputManager::Pause, &EventRecorder::OnPause);
    f(InputManager::Back, &EventRecorder::OnBack);
  }
  static std::string Num(float v) {
    float r = std::round(v * 10000) / 10000;
    std::string s = std::to_string(r == 0 ? 0.0f : r);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  void OnJump(bool v) { log.push_back(std::string("Jump(") + (v ? "1" : "0") + ")"); }
  void OnShoot(bool v) { log.push_back(std::string("Shoot(") + (v ? "1" : "0") + ")"); }
  void OnMovement(Vec2 v) { log.push_back("Movement(" + Num(v.x) + "," + Num(v.y) + ")"); }
  void OnWand(Vec2 v) {
    wand.push_back(v);
    log.push_back("WandDirection(" + Num(v.x) + "," + Num(v.y) + ")");
  }
  void OnGamepadOnline(bool v) {
    log.push_back(std::string("GamepadOnline(") + (v ? "1" : "0") + ")");
  }
  void OnAutoAttack() { log.push_back("AutoAttack"); }
  void OnPause() { log.push_back("Pause"); }
  void OnBack() { log.push_back("Back"); }
};

using Log = std::vector<std::string>;

class InputSceneTest : public DeviceSceneTest {
 protected:
  void SetUp() override {
    DeviceSceneTest::SetUp();
    InputManager::ResetClassState();
    engine.RegisterScene("Input", [this](Scene& s) {
      GameObject* go = s.CreateObject("InputManager");
      manager = go->AddComponent<InputManager>();
      manager->_mainCanvas = [this](bool hits) { canvas_hits.push_back(hits); };
      recorder = s.CreateObject("Listener")->AddComponent<EventRecorder>();
      if (build_extra) build_extra(s);
    });
    InputSystem::Install(engine);
  }
  void TearDown() override {
    InputSystem::Uninstall(engine);
    InputManager::ResetClassState();
    DeviceSceneTest::TearDown();
  }
  void Load() {
    canvas_hits.clear();
    engine.LoadScene("Input");
  }
  /// One frame whose events reach the devices at its poll; the recorder hears only this frame.
  void Frame(std::vector<DeviceEvent> events = {}) {
    if (recorder) recorder->log.clear();
    DeviceSceneTest::Frame(std::move(events));
  }

  InputManager* manager = nullptr;
  EventRecorder* recorder = nullptr;
  std::vector<bool> canvas_hits;
  std::function<void(Scene&)> build_extra;
};

}  // namespace sw::test
