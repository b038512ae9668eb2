#include "platform/render/sprite_bank.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/raster.h"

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
  EXPECT_EQ(bank.Get(bank.Find("test_bar")).worldSize().x, 2.0f);
  EXPECT_EQ(bank.Find("no such sprite"), -1);
  EXPECT_EQ(bank.Get("no such sprite"), nullptr);
}

}  // namespace
}  // namespace sw
