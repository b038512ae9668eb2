#include <gtest/gtest.h>

#include "game/scene_fixture.h"
#include "game/tuning.h"
#include "gameplay/player_controller.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"

namespace sw::test {
namespace {

class SampleScene : public SceneTest {};

TEST_F(SampleScene, OpensPausedBeforeTheFirstWave) {
  Load();
  EXPECT_EQ(waves().wave_number, 0);
  EXPECT_TRUE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 0);
  for (const char* name : {"Player", "SFX", "ProgressionManager"}) EXPECT_TRUE(Find(name)) << name;
  for (const char* tag : {"Player", "WaveManager", "ShopManager", "MainCanvas", "StartGame"})
    EXPECT_TRUE(scene().FindWithTag(tag)) << tag;
  for (std::string_view kind : game::kEnemyKinds)
    EXPECT_TRUE(scene().FindTemplate(std::string(kind))) << kind;
  ui::EventSystem* events = ui::EventSystem::current();
  ASSERT_TRUE(events);
  EXPECT_EQ(events->currentSelectedGameObject(), scene().FindWithTag("StartGame"));
}

TEST_F(SampleScene, TheStartControlBeginsWaveOne) {
  Load();
  StartRun();
  EXPECT_EQ(waves().wave_number, 1);
  EXPECT_FALSE(waves().paused);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(Find("StartScreen"));
  Frames(60);
  EXPECT_GT(waves().enemies_alive, 0);
}

}  // namespace
}  // namespace sw::test
