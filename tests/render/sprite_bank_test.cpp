/*
 * Checks how a sprite bank takes in pictures, draws them on a worker pool and lets a calling
 * thread draw one that is not ready. Adding a picture gives the bank a name, a size and a drawing
 * function; Generate queues the drawing, and Get or DrawAll completes what is still missing. Gate
 * holds back a lone worker to fix the order of events, and atomic counters show how often the
 * drawing functions ran.
 */
#include "platform/render/sprite_bank.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/raster.h"
#include "platform/tasks/worker_pool.h"

namespace sw {
namespace {

void DrawDots(SpriteBank& bank) {
  bank.Add("test_dot", 8, 8, [](Raster& r) { r.FillCircle({4, 4}, 3, Paint(Color::White())); });
  // Drawn twice under one name: the first stays, so names keep pointing at the same picture.
  bank.Add("test_dot", 16, 16, [](Raster&) {});
}

void DrawBars(SpriteBank& bank) {
  bank.Add(
      "test_bar", 32, 4,
      [](Raster& r) {
        r.FillRect({0, 0, 32, 4}, Paint(Color::White()));
      },
      16);
}

TEST(SpriteBank, DrawsTheRegisteredFamiliesInOrder) {
  SpriteBank::RegisterArt("test dots", DrawDots);
  SpriteBank::RegisterArt("test bars", DrawBars);
  SpriteBank::RegisterArt("test dots", DrawBars);  // a name registered again keeps its drawing

  std::vector<std::string> warnings;
  // Added after the registrations, so the one warning counted below comes from Generate meeting
  // test_dot twice.
  int sink = Log::AddSink([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  SpriteBank bank;
  bank.Generate();
  Log::RemoveSink(sink);

  EXPECT_EQ(bank.Names(), (std::vector<std::string>{"test_dot", "test_bar"}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("test_dot"), std::string::npos);
  const SpriteImage* dot = bank.Get("test_dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 8);
  EXPECT_EQ(dot->rgba.size(), 8u * 8 * 4);
  // The bar is 32 pixels wide and was added with 16 as its last argument: 32 / 16 = 2 world units.
  EXPECT_EQ(bank.Get(bank.Find("test_bar")).worldSize().x, 2.0f);
  EXPECT_EQ(bank.Find("no such sprite"), -1);
  EXPECT_EQ(bank.Get("no such sprite"), nullptr);
}

// Holds a pool's only worker until released, so no task posted after it starts meanwhile.
class Gate {
 public:
  explicit Gate(WorkerPool& pool) {
    pool.Post([this] {
      started_.set_value();
      release_.get_future().wait();
    });
    // Returns only once the worker is inside the task, so whatever is posted next has to queue
    // behind it. With more than one worker this would hold nothing back.
    started_.get_future().wait();
  }
  // Call it once, and before WaitIdle: a second set_value on the promise throws, and the held task
  // cannot finish until this has run.
  void Open() { release_.set_value(); }

 private:
  std::promise<void> started_, release_;
};

TEST(SpriteBank, ThePictureFirstAskedForIsDrawnThenAndOnlyOnce) {
  std::atomic<int> drawn{0};
  WorkerPool pool(1);
  SpriteBank bank;
  bank.Add("ask_first", 8, 8, [&drawn](Raster& r) {
    ++drawn;
    r.Clear(Color::White());
  });
  Gate gate(pool);
  bank.Generate(&pool);
  int id = bank.Find("ask_first");
  ASSERT_GE(id, 0);
  EXPECT_FALSE(bank.IsDrawn(id));
  // The worker is held: the asking thread draws it itself rather than wait.
  EXPECT_EQ(bank.Get(id).rgba.size(), 8u * 8 * 4);
  EXPECT_EQ(bank.Get(id).rgba[3], 255);
  EXPECT_TRUE(bank.IsDrawn(id));
  // The released worker now gets to the queued picture, finds it drawn and must leave it, so the
  // count stays at 1.
  gate.Open();
  pool.WaitIdle();
  EXPECT_EQ(drawn, 1);
}

TEST(SpriteBank, ThreadsAskingTogetherDrawEachPictureOnce) {
  std::atomic<int> drawn{0}, bands{0};
  WorkerPool pool(3);
  SpriteBank bank;
  for (int i = 0; i < 40; ++i)
    bank.Add("many_" + std::to_string(i), 24, 24, [&drawn, i](Raster& r) {
      ++drawn;
      r.FillCircle({12, 12}, 2.0f + i % 9, Paint(Color::White()));
    });
  bank.AddInBands("tall", 40, 200, [&bands](Raster& r) {
    ++bands;
    r.FillRect({0, 0, 40, 200}, Paint::Linear({0, 0}, Color::White(), {0, 200}, Color::Black()));
  });
  bank.Generate(&pool);
  // Two extra threads and the test's own ask for the same pictures while three workers draw them.
  std::thread a([&] { bank.DrawAll(); }), b([&] { bank.DrawAll(); });
  bank.DrawAll();
  a.join();
  b.join();
  pool.WaitIdle();
  EXPECT_EQ(drawn, 40);
  // (200 + 31) / 32 = 7 in whole numbers: six bands of 32 rows and a last one of 8.
  EXPECT_EQ(bands, (200 + 31) / 32) << "a band each, once";
  const SpriteImage& tall = bank.Get(bank.Find("tall"));
  ASSERT_EQ(tall.rgba.size(), 40u * 200 * 4);
  EXPECT_GT(tall.rgba[0], 250);                   // white at the top
  EXPECT_LT(tall.rgba[(199 * 40) * 4], 5);        // black at the bottom
  EXPECT_EQ(tall.rgba[(199 * 40) * 4 + 3], 255);  // and opaque all the way
}

TEST(SpriteBank, ABankGoneBeforeTheWorkersComeHasNothingDrawn) {
  std::atomic<int> drawn{0};
  WorkerPool pool(1);
  Gate gate(pool);
  {
    SpriteBank bank;
    for (int i = 0; i < 5; ++i)
      bank.Add("gone_" + std::to_string(i), 8, 8, [&drawn](Raster&) { ++drawn; });
    // The tasks are queued behind the gate and the bank is destroyed at the end of this block, so
    // when the worker reaches them they must not touch the bank or call its drawing functions.
    bank.Generate(&pool);
  }
  gate.Open();
  pool.WaitIdle();
  EXPECT_EQ(drawn, 0);
}

}  // namespace
}  // namespace sw
