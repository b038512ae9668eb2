#pragma once
// The game scene drawn by the headless video, as a player would see it, with the checks of
// screen_check.h on what is shown. Pictures go to screens/ of the working folder (the build
// folder under ctest) for people to look at.
#include <filesystem>
#include <string>

#include "game/scene_fixture.h"
#include "game/screen_check.h"
#include "gameplay/enemy_stats.h"
#include "platform/sdl/video.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_drawer.h"

namespace sw::test {

class ScreenTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    VideoSettings vs;
    vs.headless = true;
    vs.draw_only_for_screenshots = true;  // pictures and checks draw their own frame
    vs.width = screen_width;
    vs.height = screen_height;
    ASSERT_TRUE(video.Open(vs));
    video.Install(*engine);
    video.AddOverlay([this](Painter& p) {
      if (engine && engine->scene()) DrawCanvases(*engine->scene(), p);
    });
  }
  void TearDown() override {
    video.Close();
    SceneTest::TearDown();
  }

  /// Ends the wave under way as its last enemy's death would; the shop opens.
  void EndWave() {
    waves().wave_points = 0;
    for (int i = 0; i < 120 && !ShopManager::OnScreen; ++i) {
      for (GameObject* enemy : scene().FindGameObjectsWithTag("Enemy"))
        if (auto* e = enemy->GetComponent<EnemyStats>()) e->RemoveHP(e->hp + 1);
      Frames(1);
    }
    ASSERT_TRUE(ShopManager::OnScreen);
    Frames(1);
  }
  /// Writes screens/NAME.png.
  void Picture(const std::string& name) {
    std::filesystem::create_directories("screens");
    video.Render(engine->scene());
    EXPECT_TRUE(video.SaveScreenshot("screens/" + name + ".png"));
  }
  /// No shown text overflows; the faults as the failure message.
  void ExpectTextsFit(const std::string& where, const GameObject* within = nullptr) {
    std::string all;
    for (const std::string& f : TextOverflows(scene(), video.painter(), within)) all += "\n  " + f;
    EXPECT_TRUE(all.empty()) << where << ":" << all;
  }
  /// Runs a button's click actions, as a press would.
  void Press(GameObject* g) {
    ASSERT_NE(g, nullptr);
    auto* b = g->GetComponent<ui::Button>();
    ASSERT_NE(b, nullptr) << g->name;
    b->onClick.Invoke();
    Frames(1);
  }
  /// An object of the main canvas by its path ("UpgradesScreen/Buy"), shown or not.
  GameObject* Ui(const std::string& path) {
    GameObject* canvas = scene().FindWithTag("MainCanvas");
    Transform* t = canvas ? canvas->transform().Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  GameObject* Selected() { return ui::EventSystem::current()->currentSelectedGameObject(); }

  /// The screen's size, set before SetUp runs (the fixture's constructor).
  int screen_width = 1920, screen_height = 1080;
  Video video;
};

}  // namespace sw::test
