// The replay banner over every screen a replay shows, at the two screen sizes of the options'
// ends and at the largest interface scale: it covers no text (no title, no number).
#include "replay/replay_banner.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "game/options.h"
#include "game/screen_fixture.h"
#include "items/shop_manager.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/graphic_list.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

using Core::Options;

class ReplayBannerOver : public ScreenTest,
                         public ::testing::WithParamInterface<std::tuple<int, int, int>> {
 protected:
  ReplayBannerOver() {
    screen_width = std::get<0>(GetParam());
    screen_height = std::get<1>(GetParam());
  }
  void SetUp() override {
    ScreenTest::SetUp();
    video.AddOverlay([this](Painter& p) { banner.Draw(p, engine->scene(), false, 1, true); });
  }

  // The banner lies on the screen and over none of the letters of a text shown.
  void ExpectClear(const std::string& where) {
    Frames(1);
    // Drawn as a player sees it (the banner drawn over it too, into screens/ to look at).
    Picture("replay_banner_" + where + "_" + std::to_string(screen_width) + "_" +
            std::to_string(std::get<2>(GetParam())));
    // Where the banner has come to over the screens before, and where it goes on this one
    // alone (a replay watched from Play on meets its first screen in the middle of a run).
    replay::ReplayBanner fresh;
    const auto texts = replay::ReplayBanner::KeptClear(scene(), video.painter());
    ExpectClearAt(where, banner.Place(video.painter(), true, texts));
    ExpectClearAt(where + " (alone)", fresh.Place(video.painter(), true, texts));
  }
  void ExpectClearAt(const std::string& where, const Rect& b) {
    const Vec2 screen{static_cast<float>(screen_width), static_cast<float>(screen_height)};
    EXPECT_GE(b.x, 0) << where;
    EXPECT_GE(b.y, 0) << where;
    EXPECT_LE(b.x + b.w, screen.x) << where;
    EXPECT_LE(b.y + b.h, screen.y) << where;
    for (const ui::GraphicEntry& e : ui::CollectGraphics(scene(), screen)) {
      const auto* text = dynamic_cast<const ui::Text*>(e.graphic);
      if (!text || text->text.empty() || text->FinalColor(e.alpha).a <= 0.01f) continue;
      TextStyle style;
      style.size = text->fontSize * e.scale;
      style.bold = text->bold;
      style.font = text->font;
      const float w = std::min(e.box.w, video.painter().MeasureText(text->text, style).x);
      EXPECT_FALSE(Covers(b, e.box, w, static_cast<int>(text->alignment) % 3))
          << where << ": the banner covers \"" << text->text << "\" (" << text->gameObject()->name
          << ")";
    }
  }
  // Whether `banner` covers the letters of a line `w` wide in `box`, aligned left, centre or right.
  static bool Covers(const Rect& banner, const Rect& box, float w, int column) {
    const float x = column == 0 ? box.x : column == 1 ? box.x + (box.w - w) / 2 : box.x + box.w - w;
    return banner.x < x + w && x < banner.x + banner.w && banner.y < box.y + box.h &&
           box.y < banner.y + banner.h;
  }

  replay::ReplayBanner banner;
};

TEST_P(ReplayBannerOver, EveryScreenOfARun) {
  Load();
  Ui("OptionsScreen/Panel/interface_scale")
      ->GetComponent<ui::Dropdown>()
      ->SetValue(std::get<2>(GetParam()));
  ExpectClear("start");
  Press(Ui("StartScreen/Play"));
  Frames(10);
  ASSERT_GT(waves().wave_number, 0);
  ExpectClear("hud");
  EndWave();
  ExpectClear("shop");
  GameObject* card = nullptr;
  for (Transform* t : Ui("ShopPanel")->transform().children())
    if (t->gameObject()->CompareTag("ShopCard") && !card) card = t->gameObject();
  ASSERT_NE(card, nullptr);
  Press(card);
  Frames(2);
  Key("escape");
  ExpectClear("pause");
  Press(Ui("OptionsScreen/Panel/GiveUp"));
  Key("leftArrow");
  Key("enter");
  Frames(3);
  ExpectClear("game_over");
  Settle(Selected());  // a press of the fight's last moment saves no name
  Key("enter");
  ASSERT_TRUE(Ui("GameOver/Scoreboard/Board")->activeSelf());
  ExpectClear("game_over_board");
}

INSTANTIATE_TEST_SUITE_P(SizesAndScales, ReplayBannerOver,
                         ::testing::Values(std::make_tuple(1920, 1080, 0),
                                           std::make_tuple(1920, 1080, 2),
                                           std::make_tuple(1280, 720, 0),
                                           std::make_tuple(1280, 720, 2)));

}  // namespace
}  // namespace sw::test
