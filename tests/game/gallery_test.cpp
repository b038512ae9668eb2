/*
 * Builds the gallery scene in a bare engine, plays it briefly, and then checks that one loaded
 * scene from four sides. Expected sprite names come from a freshly generated bank and expected
 * languages from the localization list, so a new entry in either fails here until the gallery
 * shows it. Widgets are checked last, by asking for their neighbours.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/content.h"
#include "game/gallery_scene.h"
#include "platform/core/time.h"
#include "platform/localization/localization.h"
#include "platform/loop/engine.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_bank.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/selectable.h"

namespace sw::game {
namespace {

TEST(Gallery, ShowsEverySpriteEveryEffectAndEveryLanguage) {
  Time::Reset();
  content::RegisterContent();
  Localization::Init();
  Engine engine;
  engine.RegisterScene(kGalleryScene, BuildGalleryScene);
  engine.LoadScene(kGalleryScene);
  // Half a second of play (30 / 60), so the particle systems can emit before their particles are
  // counted.
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);

  SpriteBank bank;
  bank.Generate();
  std::set<std::string> shown;
  for (auto* r : engine.scene()->FindObjectsOfType<SpriteRenderer>()) shown.insert(r->sprite);
  for (const auto& name : bank.Names()) EXPECT_TRUE(shown.count(name)) << name;

  auto systems = engine.scene()->FindObjectsOfType<ParticleSystem>();
  EXPECT_GE(systems.size(), 9u);
  for (auto* p : systems) EXPECT_GT(p->particleCount(), 0) << p->gameObject()->name;

  for (const auto& lang : Localization::Languages())
    EXPECT_NE(engine.scene()->Find("Gallery canvas/Language " + lang.code), nullptr) << lang.code;

  // Every widget is wired: each has a neighbour below and one above, so a gamepad reaches all.
  auto widgets = engine.scene()->FindObjectsOfType<ui::Selectable>();
  EXPECT_GE(widgets.size(), 9u);
  for (auto* w : widgets) {
    // rfind from position 0 is a prefix test: a widget is skipped only when it has a parent whose
    // name doesn't begin with "Gallery canvas".
    if (w->gameObject()->parent() &&
        w->gameObject()->parent()->name.rfind("Gallery canvas", 0) != 0)
      continue;  // parts of a widget (a drop-down's items) navigate within it
    EXPECT_NE(w->FindSelectableOnDown(), nullptr) << w->gameObject()->name;
    EXPECT_NE(w->FindSelectableOnUp(), nullptr) << w->gameObject()->name;
  }
}

}  // namespace
}  // namespace sw::game
