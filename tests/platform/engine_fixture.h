#pragma once
// Shared fixture: a fresh engine with one scene built by the test, and class-wide state reset.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/loop/engine.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene.h"

namespace sw::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    Random::Seed(1);
    Layers::Reset();
  }
  void TearDown() override {
    engine.reset();
    Time::Reset();
    Layers::Reset();
  }
  /// Loads a scene made by build (empty when none is given).
  Scene& Load(std::function<void(Scene&)> build = nullptr, const std::string& name = "Test") {
    engine->RegisterScene(name, [build](Scene& s) {
      if (build) build(s);
    });
    engine->LoadScene(name);
    return *engine->scene();
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
};

/// Records hook calls of every instance into one shared journal.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

}  // namespace sw::test
