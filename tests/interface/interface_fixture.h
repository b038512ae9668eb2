#pragma once
// Shared by the game's widget and window tests: a menu scene with the input manager (created
// first, as the game requires), the "SFX" audio source, an event system and a canvas; frames
// through the engine with device events at the poll; the sounds asked of a recording backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "content/content.h"
#include "device_fixture.h"
#include "input/input_manager.h"
#include "input/input_system.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw::test {

/// Counts calls of its operations (fits the widgets' and the input manager's events).
struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
};

/// A close button's action: hides its window and counts.
class Hide : public ComponentT<Hide> {
 public:
  Ref<GameObject> target;
  int count = 0;
  void Run() {
    ++count;
    if (GameObject* g = target.get()) g->SetActive(false);
  }
};

class InterfaceTest : public DeviceSceneTest {
 protected:
  void SetUp() override {
    DeviceSceneTest::SetUp();
    InputManager::ResetClassState();
    Localization::Reset();
    content::RegisterContent();
    auto backend = std::make_unique<NullAudioBackend>();
    backend->RecordRequests(true);
    audio = backend.get();
    Audio::UseBackend(std::move(backend));
    engine.RegisterScene("Menu", [this](Scene& s) {
      input = s.CreateObject("InputManager")->AddComponent<InputManager>();
      s.CreateObject("SFX")->AddComponent<AudioSource>();
      events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
      canvas = s.CreateObject("Canvas");
      canvas->AddComponent<ui::Canvas>();
      if (build_extra) build_extra(s);
    });
    InputSystem::Install(engine);
    Audio::Install(engine);
  }
  void TearDown() override {
    InputSystem::Uninstall(engine);
    InputManager::ResetClassState();
    Localization::Reset();
    DeviceSceneTest::TearDown();
  }

  /// Loads the menu scene; with a gamepad plugged in, the gamepad is the active family.
  void Load(bool gamepad) {
    if (gamepad) Devices::ConnectGamepad(1);
    engine.LoadScene("Menu");
  }
  Scene& scene() { return *engine.scene(); }
  /// A widget with an image at a fixed box of the 1920 x 1080 reference.
  template <class W>
  W* Make(const std::string& name, Rect box, GameObject* parent = nullptr) {
    GameObject* g = scene().CreateObject(name, parent ? parent : canvas);
    g->AddComponent<ui::RectTransform>()->SetRect(box.x, box.y, box.w, box.h);
    g->AddComponent<ui::Image>();
    return g->AddComponent<W>();
  }
  /// How many times the sound of that name was started since the last ClearSounds.
  int Sounds(const std::string& clip) {
    int n = 0;
    for (auto& r : audio->requests())
      n += r.kind == NullAudioBackend::Request::kStart && r.clip == clip;
    return n;
  }
  void ClearSounds() { audio->ClearRequests(); }
  GameObject* Selected() const { return events->currentSelectedGameObject(); }

  NullAudioBackend* audio = nullptr;
  InputManager* input = nullptr;
  ui::EventSystem* events = nullptr;
  GameObject* canvas = nullptr;
  /// More of the scene, made while it is built (woken when the build ends, as authored data).
  std::function<void(Scene&)> build_extra;
};

}  // namespace sw::test
