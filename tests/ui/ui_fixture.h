/*
 * Gives interface tests a running scene to drive and plain records to compare against. SetUp loads
 * the scene and puts an event system in it; tests then build a canvas, hang widgets under it and
 * feed device events through frames. Widget events land in a Counter, whose totals and value lists
 * keep the order of arrival. Painting code is checked apart from that, by comparing the text lines
 * a RecordingPainter gathers.
 */
#pragma once
// Shared by the interface toolkit tests: an engine with one empty scene, device events fed at
// each frame's poll, helpers that build canvases and widgets, and a Painter that records calls.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "platform/core/false_restrict.h"
#include "platform/core/game_object.h"
#include "platform/render/painter.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace sw::test {

/// Counts calls; its operations fit the widgets' events.
struct Counter {
  int hits = 0;
  std::vector<int> ints;
  std::vector<float> floats;
  std::vector<bool> bools;
  std::vector<std::string> texts;
  void Hit() { ++hits; }
  void Int(int v) { ints.push_back(v); }
  void Float(float v) { floats.push_back(v); }
  void Bool(bool v) { bools.push_back(v); }
  void Str(std::string v) { texts.push_back(v); }
};

class UiTest : public DeviceSceneTest {
 protected:
  void SetUp() override {
    DeviceSceneTest::SetUp();
    // Registered before the load, which asks for the scene by this name; the empty builder leaves
    // all content to the test.
    engine.RegisterScene("UI", [](Scene&) {});
    engine.LoadScene("UI");
    events = scene().CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  }
  // Dereferences the engine's current scene, so call it only after SetUp has loaded one.
  Scene& scene() { return *engine.scene(); }
  GameObject* MakeCanvas(int order = 0) {
    GameObject* g = scene().CreateObject("Canvas");
    g->AddComponent<ui::Canvas>()->sortingOrder = order;
    return g;
  }
  /// A widget with an image at a fixed box of the 1920 x 1080 reference.
  template <class W>
  W* Make(GameObject* parent, const std::string& name, Rect box) {
    GameObject* g = scene().CreateObject(name, parent);
    g->AddComponent<ui::RectTransform>()->SetRect(box.x, box.y, box.w, box.h);
    g->AddComponent<ui::Image>();
    // W goes on last, when the object already has its rectangle and image.
    return g->AddComponent<W>();
  }
  GameObject* Selected() const { return events->currentSelectedGameObject(); }

  // Null until SetUp fills it, and Selected() reads through it unchecked.
  ui::EventSystem* events = nullptr;
};

/// Writes every drawing call as a line of text.
class RecordingPainter : public Painter {
 public:
  RecordingPainter(int w, int h) : w_(w), h_(h) {}
  std::vector<std::string> calls;
  int width() const override { return w_; }
  int height() const override { return h_; }
  void FillRect(Rect r, Color c) override { calls.push_back("Fill " + R(r) + " " + C(c)); }
  void StrokeRect(Rect r, Color c, float t) override {
    calls.push_back("Stroke " + R(r) + " " + C(c) + " " + N(t));
  }
  // Records only that a line was drawn; its ends, color and width are dropped.
  void Line(Vec2, Vec2, Color, float) override { calls.push_back("Line"); }
  void Sprite(std::string_view s, Rect r, Color c, float) override {
    calls.push_back("Sprite " + std::string(s) + " " + R(r) + " " + C(c));
  }
  void Text(std::string_view t, Rect r, const TextStyle& st) override {
    // An empty font and "sans" give the same line, so only other fonts are named.
    std::string face = st.font.empty() || st.font == "sans" ? "" : " font " + std::string(st.font);
    calls.push_back("Text " + std::string(t) + " " + R(r) + " size " + N(st.size) + face);
  }
  Vec2 MeasureText(std::string_view t, const TextStyle& st) override {
    // Counts bytes, not characters: "abcd" at size 20 measures 40 by 20, and a two-byte accented
    // letter is as wide as two plain ones.
    return {static_cast<float>(t.size()) * st.size / 2, st.size};
  }
  void PushClip(Rect r) override { calls.push_back("Clip " + R(r)); }
  void PopClip() override { calls.push_back("Unclip"); }

  static std::string N(float v) {
    char b[32];
    // Rounds to hundredths so tiny float errors don't change the text: 33.337 gives "33.34" and
    // 100 gives "100". %g keeps six significant digits, so 12345.67 gives "12345.7".
    std::snprintf(b, sizeof b, "%g", std::round(v * 100) / 100);
    return b;
  }
  static std::string R(Rect r) { return N(r.x) + "," + N(r.y) + "," + N(r.w) + "," + N(r.h); }
  static std::string C(Color c) {
    SW_FALSE_RESTRICT_BEGIN
    return "(" + N(c.r) + "," + N(c.g) + "," + N(c.b) + "," + N(c.a) + ")";
    SW_FALSE_RESTRICT_END
  }

 private:
  // Only reported to callers; calls that fall outside this size are recorded too.
  int w_, h_;
};

}  // namespace sw::test
