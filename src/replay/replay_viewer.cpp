#include "replay/replay_viewer.h"

#include <string>
#include <utility>

#include "platform/localization/localization.h"
#include "platform/render/painter.h"

namespace sw::replay {

ReplayViewer::ReplayViewer(std::function<void()> poll_viewer, std::function<void()> close)
    : poll_viewer_(std::move(poll_viewer)), close_(std::move(close)) {
  recorded_ = Devices::Capture();
  viewer_ = recorded_;
}

void ReplayViewer::Press(std::string_view key) {
  if (key == "space" || key == "p") paused_ = !paused_;
  if (key == "1") speed_ = 1;
  if (key == "2") speed_ = 2;
  if (key == "4") speed_ = 4;
  if (key == "rightArrow") speed_ = speed_ >= 4 ? 1 : speed_ * 2;
  if (key == "1" || key == "2" || key == "4") paused_ = false;
}

int ReplayViewer::BeginTick() {
  Devices::Restore(viewer_);
  if (poll_viewer_) poll_viewer_();
  for (const char* key : {"space", "p", "1", "2", "4", "rightArrow"})
    if (Devices::GetKeyDown(key)) Press(key);
  // Back (Escape, or the pad's east button, as everywhere in the game) leaves the replay.
  if ((Devices::GetKeyDown("escape") || Devices::GetGamepadButtonDown(GamepadButton::East)) &&
      close_)
    close_();
  viewer_ = Devices::Capture();
  Devices::Restore(recorded_);
  return paused_ ? 0 : speed_;
}

void ReplayViewer::EndTick() {
  recorded_ = Devices::Capture();
}

void DrawReplayBanner(Painter& p, bool paused, int speed, bool keys) {
  const float scale = static_cast<float>(p.height()) / 1080.0f;
  // Under the wave counter, clear of the health bar and the auto-fire badge.
  const Rect box{p.width() / 2.0f - 230 * scale, 128 * scale, 460 * scale, 68 * scale};
  p.FillRect(box, {0.05f, 0.02f, 0.12f, 0.82f});
  p.StrokeRect(box, {1, 0.86f, 0.42f, 1}, 3 * scale);
  std::string text = Localization::GetText("UI", "replay");
  text +=
      paused ? "  " + Localization::GetText("UI", "paused") : "  " + std::to_string(speed) + "x";
  TextStyle style;
  style.size = 40 * scale;
  style.color = {1, 0.86f, 0.42f, 1};
  style.align = TextAlign::Center;
  style.bold = true;
  style.outline = true;
  p.Text(text, box, style);
  if (!keys) return;
  style.size = 24 * scale;
  style.bold = false;
  style.color = {0.88f, 0.9f, 1, 1};
  p.Text(Localization::GetText("UI", "replay_keys"),
         {box.x - 100 * scale, box.y + box.h + 4 * scale, box.w + 200 * scale, 32 * scale}, style);
}

}  // namespace sw::replay
