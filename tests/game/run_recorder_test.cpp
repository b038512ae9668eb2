/*
 * Feeds run events by hand to a recorder and checks the JSON report it builds from them. The
 * recorder listens from its construction on, so each test builds it before the first event. Events
 * and the clock are global: the fixture clears the listeners around each test and resets the time
 * before it.
 */
#include "game/run_recorder.h"

#include <gtest/gtest.h>

#include "model/run_events.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"

namespace sw::game {
namespace {

using nlohmann::json;

class RunRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RunEvents::ClearAll();
    Time::Reset();
  }
  void TearDown() override { RunEvents::ClearAll(); }
  void Spawn(const char* name) {
    // The object lives only for this call, so the recorder has to take its name while the event is
    // being handled.
    GameObject g(nullptr, name, true);
    RunEvents::EnemySpawned.Invoke(&g);
  }
  // Kills are counted without looking at the enemy, so null will do.
  void Kill() { RunEvents::EnemyKilled.Invoke(nullptr); }
  static void Play(float seconds) { Time::BeginFrame(seconds); }
};

TEST_F(RunRecorderTest, OneEntryAWaveWithItsShop) {
  // The argument is the last wave of the run: ended() is still empty after wave 1 ends and says
  // "waves" once wave 2 does.
  RunRecorder r(2);
  RunEvents::WaveStarted.Invoke(1, 11);
  Spawn("weak_ranged");
  Spawn("weak_ranged");
  Kill();
  Play(2.5f);
  Kill();
  RunEvents::WaveEnded.Invoke(1);
  RunEvents::ShopFilled.Invoke({40, 41, 42});
  RunEvents::ShopFilled.Invoke({43, 44, 45});  // a reroll
  RunEvents::CardPicked.Invoke(44);
  EXPECT_TRUE(r.ended().empty());
  // The pick can apply twice: still one wave 2.
  RunEvents::WaveStarted.Invoke(2, 14);
  RunEvents::WaveStarted.Invoke(2, 14);
  Spawn("weak_ranged");
  Spawn("medium_ranged");
  RunEvents::Transcended.Invoke("thundergod");
  RunEvents::WaveEnded.Invoke(2);
  EXPECT_EQ(r.ended(), "waves");

  json j = r.Report(17);
  EXPECT_EQ(j["final_wave"], 2);
  EXPECT_EQ(j["soul_orbs"], 17);
  ASSERT_EQ(j["waves"].size(), 2u);
  const json& w1 = j["waves"][0];
  EXPECT_EQ(w1["wave"], 1);
  EXPECT_EQ(w1["budget"], 11);
  EXPECT_EQ(w1["spawned"], json({{"weak_ranged", 2}}));
  EXPECT_EQ(w1["killed"], 2);
  EXPECT_DOUBLE_EQ(w1["seconds"].get<double>(), 2.5);
  // One list for each filling of the shop, in order. The shop events came after wave 1 had ended
  // and still belong to it.
  EXPECT_EQ(w1["shop"]["offered"], json({{40, 41, 42}, {43, 44, 45}}));
  EXPECT_EQ(w1["shop"]["picked"], 44);
  const json& w2 = j["waves"][1];
  EXPECT_EQ(w2["spawned"], json({{"medium_ranged", 1}, {"weak_ranged", 1}}));
  EXPECT_FALSE(w2.contains("shop"));
  EXPECT_FALSE(w1.contains("transcended"));
  EXPECT_EQ(w2["transcended"], json({"thundergod"}));
  EXPECT_EQ(j["transcendences"], json({"thundergod"}));
  // The run stopped at its wave limit, with no game over, so there is no cause to name.
  EXPECT_TRUE(j["death_cause"].is_null());
}

TEST_F(RunRecorderTest, TheDeathCauseIsTheLastHurtBeforeTheGameOver) {
  struct Case {
    std::vector<std::string> hurts;
    const char* cause;
  };
  for (const Case& c : {Case{{"weak_ranged", "bomb"}, "bomb"},
                        Case{{"bomb", "strong_ranged"}, "strong_ranged"}, Case{{}, "unknown"}}) {
    RunRecorder r;
    RunEvents::WaveStarted.Invoke(1, 11);
    for (const std::string& h : c.hurts) {
      // The hit gives the name and the damage that follows confirms it: after weak_ranged and
      // bomb, both with 5 damage, the cause is bomb. With no hurts at all it is "unknown".
      RunEvents::MageHitBy.Invoke(h);
      RunEvents::MageDamaged.Invoke(5, 50);
    }
    // A hit that takes no health (a dodge, the window) names no one.
    RunEvents::MageHitBy.Invoke("medium_ranged");
    RunEvents::MageDamaged.Invoke(0, 50);
    RunEvents::GameOver.Invoke(1);
    // Hurts after the game over do not change it.
    RunEvents::MageHitBy.Invoke("cannon");
    RunEvents::MageDamaged.Invoke(5, 0);
    EXPECT_EQ(r.Report(0)["death_cause"], c.cause);
  }
}

TEST_F(RunRecorderTest, ADeathEndsTheRunInItsWave) {
  RunRecorder r;
  RunEvents::WaveStarted.Invoke(1, 11);
  RunEvents::WaveEnded.Invoke(1);
  RunEvents::WaveStarted.Invoke(2, 14);
  Play(1);
  RunEvents::GameOver.Invoke(2);
  EXPECT_EQ(r.ended(), "death");
  json j = r.Report(0);
  EXPECT_EQ(j["final_wave"], 2);
  // Wave 2 never got a WaveEnded, yet its one second is reported.
  EXPECT_DOUBLE_EQ(j["waves"][1]["seconds"].get<double>(), 1.0);
  // Nothing is heard once the recorder is gone.
  { RunRecorder gone; }
  // The first recorder still hears this; the destroyed one must have dropped its listeners, or the
  // event would call into a dead object.
  RunEvents::WaveStarted.Invoke(3, 19);
}

}  // namespace
}  // namespace sw::game
