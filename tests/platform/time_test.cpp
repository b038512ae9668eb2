/*
 * Runs the engine on frame times chosen by hand and checks how many physics steps, updates and
 * routine resumptions follow, then checks the random number sequences. Small components in a
 * loaded scene count their callbacks or log their progress; Frames moves the clock on, and the
 * test reads the fields between calls. Random keeps its state from one call to the next, so the
 * tests that compare draws seed it first, and switch side streams on only after that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace sw::test {
namespace {

class Counter : public ComponentT<Counter> {
 public:
  int steps = 0, frames = 0;
  bool game_wait_done = false, real_wait_done = false;
  void FixedUpdate() override { ++steps; }
  void Update() override { ++frames; }
  Routine GameWait() {
    co_await WaitForSeconds{0.5f};
    game_wait_done = true;
  }
  Routine RealWait() {
    co_await WaitForSecondsRealtime{0.5f};
    real_wait_done = true;
  }
};

using TimeTest = EngineTest;

TEST_F(TimeTest, StepsPerFrame) {
  struct Case {
    float dt;
    int frames;
    long steps;
  } cases[] = {
      {1.0f / 60, 60, 50},                  // headless frames: 50 steps a second
      {0.02f, 10, 10},     {0.05f, 4, 10},  // 2.5 steps a frame on average
      {0.01f, 10, 5},      {1.0f, 3, 15},   // at most 5 steps a frame, the rest dropped
      {0.0f, 10, 0},
  };
  for (const Case& c : cases) {
    // stepCount is compared as a total, so each case needs a fresh engine: steps carried over from
    // the first case would make the second 60, not 10.
    SetUp();
    engine = std::make_unique<Engine>();
    Load();
    Frames(c.frames, c.dt);
    EXPECT_EQ(Time::stepCount(), c.steps) << "dt=" << c.dt;
  }
}

TEST_F(TimeTest, ScaleZeroStopsStepsAndGameWaitsButNotFramesOrRealWaits) {
  Scene& s = Load();
  auto* counter = s.CreateObject("c")->AddComponent<Counter>();
  Frames(1);
  counter->steps = counter->frames = 0;
  counter->StartRoutine(counter->GameWait());
  counter->StartRoutine(counter->RealWait());
  Time::SetTimeScale(0);
  // One second of real time, twice what the real wait needs, while game time adds nothing.
  Frames(60);
  EXPECT_EQ(counter->steps, 0);
  EXPECT_EQ(counter->frames, 60);
  EXPECT_FALSE(counter->game_wait_done);
  EXPECT_TRUE(counter->real_wait_done);
  EXPECT_EQ(Time::time(), 1.0f / 60);  // game time frozen after the first frame
  Time::SetTimeScale(1);
  Frames(30);
  EXPECT_TRUE(counter->game_wait_done);
  // The first frame left 1/60 s over, less than a 0.02 s step. With 30 more frames that makes
  // 31/60 s, about 0.517, which holds 25 whole steps.
  EXPECT_EQ(counter->steps, 25);
}

TEST_F(TimeTest, RoutinesAwaitFramesPredicatesAndOtherRoutines) {
  Scene& s = Load();
  struct R : ComponentT<R> {
    std::vector<std::string> log;
    bool go = false;
    Routine Inner() {
      log.push_back("inner start");
      co_await NextFrame{};
      log.push_back("inner end");
    }
    Routine Outer() {
      log.push_back("outer start");
      co_await Inner();
      log.push_back("after inner");
      co_await WaitUntil{[this] { return go; }};
      log.push_back("after until");
    }
  };
  auto* r = s.CreateObject("r")->AddComponent<R>();
  r->StartRoutine(r->Outer());
  // StartRoutine runs the body at once up to its first wait, and awaiting Inner starts it in the
  // same call, so both lines are there before any frame.
  EXPECT_EQ(r->log, (std::vector<std::string>{"outer start", "inner start"}));
  Frames(1);
  // Inner's end resumes Outer within the same frame, and Outer then stops at the predicate.
  EXPECT_EQ(r->log.back(), "after inner");
  Frames(3);
  EXPECT_EQ(r->log.size(), 4u);
  r->go = true;
  Frames(1);
  EXPECT_EQ(r->log.back(), "after until");
}

// The counts are static so that they can still be read once the component is destroyed; the test
// clears them first because they outlast it.
struct Looper : ComponentT<Looper> {
  static inline int resumed = 0, invoked = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame{};
      ++resumed;
    }
  }
};

TEST_F(TimeTest, RoutineEndsWithItsObjectAndInvokeIsSkippedForDestroyedOwner) {
  Scene& s = Load();
  Looper::resumed = Looper::invoked = 0;
  GameObject* g = s.CreateObject("r");
  auto* r = g->AddComponent<Looper>();
  r->StartRoutine(r->Loop());
  r->Invoke([] { ++Looper::invoked; }, 0.1f);
  Frames(2);
  EXPECT_EQ(Looper::resumed, 2);
  s.Destroy(g);
  // Twelve frames in all make 0.2 s, past the 0.1 s delay, so the call came due after its owner
  // was gone.
  Frames(10);
  EXPECT_EQ(Looper::resumed, 2);  // the object left play at once: its routine never resumed
  EXPECT_EQ(Looper::invoked, 0);
}

TEST_F(TimeTest, RandomRanges) {
  bool saw_low = false, saw_high = false;
  for (int i = 0; i < 20000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);  // [a, b) never yields b
    float f = Random::Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    saw_low |= v == 0;
    saw_high |= v == 2;
  }
  EXPECT_TRUE(saw_low);
  EXPECT_TRUE(saw_high);
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::Seed(42);
  uint32_t a = Random::Next();
  Random::Seed(42);
  EXPECT_EQ(Random::Next(), a);
}

TEST_F(TimeTest, SideStreamsDependOnlyOnTheirSeedAndKey) {
  // What a side stream at a key gives, after `main_draws` draws of the main sequence.
  auto side = [](int main_draws, Random::Stream stream, int key) {
    Random::Seed(7);
    // Has to follow Seed, which turns side streams off.
    Random::UseSideStreams(99);
    for (int i = 0; i < main_draws; ++i) Random::Next();
    Random::Side use(stream, key);
    // Braces evaluate the draws left to right, and the Side lives until the vector is built, so
    // all three come from its stream.
    return std::vector<uint32_t>{Random::Next(), Random::Next(), Random::Next()};
  };
  EXPECT_EQ(side(0, Random::Stream::Waves, 3), side(17, Random::Stream::Waves, 3));
  EXPECT_NE(side(0, Random::Stream::Waves, 3), side(0, Random::Stream::Waves, 4));
  EXPECT_NE(side(0, Random::Stream::Waves, 3), side(0, Random::Stream::Shop, 3));

  // Side draws leave the main sequence where it was, and a stream goes on at the same key.
  Random::Seed(7);
  const uint32_t main_first = Random::Next();
  Random::Seed(7);
  Random::UseSideStreams(99);
  uint32_t first_side = 0;
  {
    Random::Side use(Random::Stream::Shop, 1);
    first_side = Random::Next();
  }
  EXPECT_EQ(Random::Next(), main_first);
  {
    Random::Side use(Random::Stream::Shop, 1);
    EXPECT_NE(Random::Next(), first_side);
  }

  // Off (and after a new seed) a side changes nothing.
  Random::Seed(7);
  {
    Random::Side use(Random::Stream::Waves, 3);
    EXPECT_EQ(Random::Next(), main_first);
  }
  EXPECT_FALSE(Random::sideStreams());
}

}  // namespace
}  // namespace sw::test
