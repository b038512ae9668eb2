#pragma once
// A small game scene for the shop: the mage (stats and controller), the wave cycle, the "SFX"
// source, the progression component, the main canvas with the shop's own panel, strip and
// templates, and the shop holding the real catalogue. Every test gets a fresh data folder and
// fresh class-wide state; device changes happen at the frame's poll.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/content.h"
#include "effects/willo_wsip.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "input/input_manager.h"
#include "items/card.h"
#include "items/card_manager.h"
#include "items/item_catalogue.h"
#include "items/item_popup.h"
#include "items/item_script.h"
#include "items/reroll_card.h"
#include "items/shop_interface.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/run_events.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/files/files.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/layers.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/press_guard.h"
#include "platform/ui/text.h"
#include "platform/ui/widget_factory.h"
#include "progression/progresison_manager.h"
#include "save/save_manager.h"

namespace sw::test {

class ShopTest : public ::testing::Test {
 protected:
  // The order matters: the data folder is set before the save state is reset, and the events are
  // cleared before the recorders are added, otherwise the recorders would be wiped too.
  void SetUp() override {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "spellwave-shop-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer. If it fails,
    // the assertion ends SetUp and the test body is skipped, but TearDown still runs.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    files::SetDataFolder(dir_);
    content::RegisterContent();
    Core::Management::SaveManager::ResetState();
    Time::Reset();
    Random::Seed(1);
    Layers::Reset();
    Devices::Reset();
    InputManager::ResetClassState();
    Localization::Reset();
    RunEvents::ClearAll();
    ShopManager::OnScreen = false;
    ShopManager::OnOpen.Clear();
    Transcendence::OnScreen = false;
    WaveManager::Instance = nullptr;
    // The recorders capture this fixture while the events are class-wide, so TearDown has to clear
    // them before the fixture is destroyed.
    RunEvents::ShopFilled.AddCallback(
        [this](const std::vector<int>& ids) { fillings.push_back(ids); });
    RunEvents::CardPicked.AddCallback([this](int id) { picked.push_back(id); });
    RunEvents::Transcended.AddCallback([this](const std::string& f) { granted.push_back(f); });
    // Counts only the closing half of the signal: true adds 0 and false adds 1.
    ShopManager::OnOpen.AddCallback([this](bool open) { closings += open ? 0 : 1; });
    // The pending change runs after BeginFrame, so it belongs to the frame being polled. It is
    // then dropped, which makes it happen exactly once. A change that sets at_poll from inside
    // itself would be lost by the same step.
    engine->AddHook(Engine::Phase::Poll, [this] {
      Devices::BeginFrame();
      if (at_poll) at_poll();
      at_poll = nullptr;
    });
  }

  void TearDown() override {
    // The engine goes first, while the catalogue and the recorders still exist, because the
    // scene's objects hold pointers into the catalogue and may still raise events as they are
    // destroyed.
    engine.reset();
    RunEvents::ClearAll();
    ShopManager::OnOpen.Clear();
    ShopManager::OnScreen = false;
    Transcendence::OnScreen = false;
    WaveManager::Instance = nullptr;
    Devices::Reset();
    Localization::Reset();
    Time::Reset();
    Core::Management::SaveManager::ResetState();
    // The data folder is pointed away from the temporary directory before that directory is
    // deleted.
    files::SetDataFolder({});
    std::error_code ec;
    // This overload reports through ec instead of throwing, so a folder that cannot be removed
    // does not fail the test.
    std::filesystem::remove_all(dir_, ec);
  }

  /// Builds the scene and runs its first frame (every Start).
  void Load() {
    engine->RegisterScene("Shop", [this](Scene& s) { Build(s); });
    engine->LoadScene("Shop");
    Frames(1);
  }

  void Build(Scene& s) {
    auto load = LoadDefaultItemCatalogue([&s](const std::string& name) {
      GameObject* t = s.FindTemplate(name);
      return t ? t : s.CreateTemplate(name);
    });
    ASSERT_TRUE(load.ok()) << load.error;
    catalogue = std::move(load.catalogue);

    events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
    sfx = s.CreateObject("SFX")->AddComponent<AudioSource>();
    GameObject* canvas = ui::CreateCanvas(s, "MainCanvas");
    canvas->SetTag("MainCanvas");
    ui_ = BuildShopInterface(s, canvas);

    GameObject* player = s.CreateObject("Player");
    player->SetTag("Player");
    stats = player->AddComponent<PlayerStats>();
    controller = player->AddComponent<PlayerController>();
    stats->staffs = &catalogue->staffs;
    stats->hats = &catalogue->hats;
    stats->willowisp = s.CreateTemplate("Wisp");
    stats->willowisp->AddComponent<WilloWsip>();

    GameObject* waves = s.CreateObject("WaveManager");
    waves->SetTag("WaveManager");
    wave = waves->AddComponent<WaveManager>();
    wave->wave_number = 3;  // an ordinary shop
    wave->audio_source = sfx;
    wave->shop_audio = s.CreateObject("ShopMusic");
    wave->music_source = s.CreateObject("Music")->AddComponent<AudioSource>();
    WaveManager::Instance = wave;
    // Waves that start after a purchase spawn harmless stand-ins.
    GameObject* stand_in = s.CreateTemplate("StandIn");
    for (GameObject** t :
         {&wave->weak_ranged, &wave->medium_ranged, &wave->strong_ranged, &wave->cannon,
          &wave->weak_ranged_plus, &wave->medium_ranged_plus, &wave->strong_ranged_plus,
          &wave->cannon_plus, &wave->weak_ranged_plus_plus, &wave->medium_ranged_plus_plus,
          &wave->strong_ranged_plus_plus, &wave->cannon_plus_plus, &wave->weak_ranged_end,
          &wave->boss_1, &wave->boss_2})
      *t = stand_in;
    controller->thunder_projectile = stand_in;

    progression = s.CreateObject("ProgressionManager")->AddComponent<ProgresisonManager>();

    GameObject* shop_object = s.CreateObject("Shop");
    shop_object->SetTag("ShopManager");
    shop = shop_object->AddComponent<ShopManager>();
    shop->normal_chance = 60;
    shop->rare_chance = 30;
    shop->epic_chance = 10;
    catalogue->FillShop(*shop);
    ui_.Connect(*shop);
    if (build_extra) build_extra(s, canvas);
  }

  void Frames(int n = 1) {
    // Each frame advances by a fixed sixtieth of a second, so results do not depend on the speed
    // of the machine.
    for (int i = 0; i < n; ++i) engine->Frame(1.0f / 60.0f);
  }
  /// One frame with a device change at its poll.
  void Frame(std::function<void()> change) {
    // Only stores the change; the poll hook runs it during the frame that follows. There is room
    // for one change at a time, so two changes need two calls or one combined function.
    at_poll = std::move(change);
    Frames(1);
  }
  // Press and release fall in separate frames, so the game sees the key held for one whole poll. A
  // call therefore takes two frames.
  void Key(const char* key) {
    Frame([key] { Devices::SetKey(key, true); });
    Frame([key] { Devices::SetKey(key, false); });
  }
  // Works like Key and does not connect a gamepad; the tests call ConnectGamepad beforehand.
  void Pad(GamepadButton b) {
    Frame([b] { Devices::SetGamepadButton(b, true); });
    Frame([b] { Devices::SetGamepadButton(b, false); });
  }

  /// Runs frames until a press of any control reaches `g` (the guard of its panel is over).
  void Settle(GameObject* g) {
    for (int i = 0; i < 120 && !ui::PressGuard::Settled(g); ++i) Frames(1);
    ASSERT_TRUE(ui::PressGuard::Settled(g));
  }
  /// The live cards of the panel, in creation order.
  std::vector<ItemScript*> Cards() const {
    std::vector<ItemScript*> out;
    for (GameObject* g : engine->scene()->FindGameObjectsWithTag("ShopCard"))
      if (auto* c = g->GetComponent<ItemScript>()) out.push_back(c);
    return out;
  }
  RerollCard* Reroll() const {
    for (GameObject* g : engine->scene()->FindGameObjectsWithTag("ShopCard"))
      if (auto* r = g->GetComponent<RerollCard>()) return r;
    return nullptr;
  }
  /// Opens the shop and lets its cards start.
  std::vector<ItemScript*> OpenShop() {
    shop->StartShop();
    Frames(1);
    return Cards();
  }
  /// Buys item `id` the way a player does: through a card of an open shop and its Buy.
  void BuyItem(int id) {
    ItemScript* card = OpenShop().front();
    card->SetCard(catalogue->Find(id));
    card->Buy();
    Frames(1);
  }
  std::vector<Transcendence*> Panels() const {
    return engine->scene()->FindObjectsOfType<Transcendence>();
  }
  static bool Unlocked(int id) {
    return Core::Management::SaveManager::GetValue(UnlockKey(id), false);
  }

  // Created with the fixture, so before SetUp runs. Members are destroyed in reverse order, which
  // would free the catalogue before the engine; that is why TearDown resets the engine explicitly.
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<ItemCatalogue> catalogue;
  ShopInterface ui_;
  ui::EventSystem* events = nullptr;
  AudioSource* sfx = nullptr;
  PlayerStats* stats = nullptr;
  PlayerController* controller = nullptr;
  WaveManager* wave = nullptr;
  ProgresisonManager* progression = nullptr;
  ShopManager* shop = nullptr;

  // One entry for each filling, holding the ids that were offered: opening a shop and rerolling
  // once gives two.
  std::vector<std::vector<int>> fillings;
  std::vector<int> picked;
  std::vector<std::string> granted;
  int closings = 0;
  std::function<void()> at_poll;
  /// More of the scene, made at the end of its build.
  std::function<void(Scene&, GameObject* canvas)> build_extra;

 private:
  std::filesystem::path dir_;
};

}  // namespace sw::test
