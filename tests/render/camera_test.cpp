#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "platform/devices/devices.h"

namespace sw {
namespace {

struct ScreenCase {
  int w, h;
  Rect viewport;
};

TEST(Camera, LetterboxesAndRoundTrips) {
  const ScreenCase cases[] = {
      {1920, 1080, {0, 0, 1920, 1080}},          {1280, 720, {0, 0, 1280, 720}},
      {1366, 768, {0.3333f, 0, 1365.333f, 768}},  // a hair wider than 16:9
      {2560, 1080, {320, 0, 1920, 1080}},         // wider: bars left and right
      {1080, 1080, {0, 236.25f, 1080, 607.5f}},   // taller: bars top and bottom
  };
  Camera cam;  // not on an object: centred on the origin
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    cam.SetScreenSize(c.w, c.h);
    Rect v = cam.viewport();
    EXPECT_NEAR(v.w / v.h, 16.0f / 9.0f, 1e-3f);
    EXPECT_NEAR(v.x, c.viewport.x, 0.01f);
    EXPECT_NEAR(v.w, c.viewport.w, 0.01f);
    // The arena edges land on the viewport edges.
    Vec2 top_left = cam.WorldToScreen({-5 * 16.0f / 9.0f, 5});
    EXPECT_NEAR(top_left.x, v.x, 0.01f);
    EXPECT_NEAR(top_left.y, v.y, 0.01f);
    for (Vec2 w : {Vec2{0, 0}, Vec2{-8.9f, -5}, Vec2{3.3f, 4.1f}, Vec2{20, -30}}) {
      Vec2 back = cam.ScreenToWorld(cam.WorldToScreen(w));
      EXPECT_NEAR(back.x, w.x, 1e-3f);
      EXPECT_NEAR(back.y, w.y, 1e-3f);
    }
  }
}

TEST(Camera, YGoesUpInTheWorldAndDownOnScreen) {
  Camera cam;
  cam.SetScreenSize(1920, 1080);
  Vec2 centre = cam.WorldToScreen({0, 0});
  EXPECT_FLOAT_EQ(centre.x, 960);
  EXPECT_FLOAT_EQ(centre.y, 540);
  EXPECT_LT(cam.WorldToScreen({0, 1}).y, centre.y);
  EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 108);
  Rect world = cam.worldRect();
  EXPECT_NEAR(world.x, -8.8889f, 1e-3f);
  EXPECT_FLOAT_EQ(world.y, -5);
}

// What the game aims at follows the devices' screen (what a recording replays), whether or not
// a frame was drawn, and into whatever surface: a drawing's size holds only while it is set.
TEST(Camera, ConvertsOnTheDevicesScreenUnlessADrawingSetsItsSize) {
  Devices::Reset();
  Devices::SetScreenSize(1280, 720);
  Camera cam;
  EXPECT_FLOAT_EQ(cam.WorldToScreen({0, 0}).x, 640);
  cam.SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(cam.WorldToScreen({0, 0}).x, 960);
  cam.ClearScreenSize();
  EXPECT_FLOAT_EQ(cam.ScreenToWorld({1280, 360}).x, 5 * 16.0f / 9.0f);
  Devices::Reset();
}

}  // namespace
}  // namespace sw
