#pragma once
// Video: the window (or, headless, an offscreen 1920 x 1080 surface), the renderer, the sprite
// bank and fonts, and the frame drawing: the world through the main camera, then the overlays
// (the interface), then screenshots, then present.
//
// How main() uses it:
//   sw::Video video;
//   sw::VideoSettings vs;
//   vs.headless = headless;           vs.fullscreen = stored_fullscreen;
//   vs.screenshot_file = "shot.png";  vs.screenshot_at_frame = 120;   // --screenshot / --at-frame
//   if (!video.Open(vs)) return 1;    // logs the reason
//   video.Install(engine);            // draws every frame in Engine::Phase::Render
//   video.AddOverlay([&](sw::Painter& p) { sw::DrawCanvases(*engine.scene(), p); });
// Part of the SDL library: the programs open it; game code reaches the screen through the
// engine layer (the sprite bank, the painter of the overlays, the cursor).
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/painter.h"
#include "platform/render/sprite_bank.h"

namespace sw {

class Engine;
class Scene;

struct VideoSettings {
  /// No window: draw into an offscreen surface with the software renderer.
  bool headless = false;
  bool fullscreen = false;
  int width = 1920, height = 1080;
  bool vsync = true;
  std::string title = "Spellwave";
  /// --screenshot FILE [--at-frame N]: one picture after frame N (1 = the first frame drawn),
  /// JPEG for a .jpg or .jpeg file, else PNG.
  std::string screenshot_file;
  long screenshot_at_frame = 1;
  /// --screenshot-dir DIR --screenshot-every N: DIR/frame_000060.png every N frames.
  std::string screenshot_dir;
  long screenshot_every = 0;
  /// Headless only: draw just the frames a screenshot is taken of. Drawing never changes the
  /// game, so a long headless run need not pay for frames nobody sees.
  bool draw_only_for_screenshots = false;
};

class Video {
 public:
  /// The four screen sizes of the options, by index.
  static constexpr std::array<std::array<int, 2>, 4> kResolutions = {
      {{1920, 1080}, {1600, 900}, {1366, 768}, {1280, 720}}};

  Video();
  ~Video();
  Video(const Video&) = delete;
  Video& operator=(const Video&) = delete;

  /// Opens the window or the offscreen surface; in a window, starts drawing the art on the
  /// workers (a frame waits only for the sprites it shows), while headless a sprite is drawn
  /// only when a frame first shows it. False (logged) on failure.
  bool Open(const VideoSettings& settings);
  void Close();
  bool isOpen() const;
  bool headless() const;

  /// Draws each frame at Engine::Phase::Render from the engine's current scene.
  void Install(Engine& engine);
  void Uninstall();
  /// Draws one frame of the scene now (Install does this every frame).
  void Render(const Scene* scene);

  /// Writes what the screen shows (JPEG for .jpg or .jpeg, else PNG); false (logged) when it
  /// cannot.
  bool SaveScreenshot(const std::string& path);
  /// The frame of the screenshot named by settings has come (written or not).
  bool screenshotTaken() const;
  /// That screenshot was written.
  bool screenshotWritten() const;
  /// How many of the --screenshot-dir pictures could not be written.
  long screenshotDirFailures() const;
  long framesDrawn() const;

  /// Window size (ignored headless, whose surface keeps its size); in full screen, the mode.
  void SetResolution(int width, int height);
  /// A size of the resolution table; any other index changes nothing and returns false.
  bool SetResolutionIndex(int index, bool fullscreen);
  void SetFullscreen(bool fullscreen);
  bool fullscreen() const;
  /// Hides the window (while another program has the screen) or shows it again, raised and
  /// with the keyboard; nothing headless.
  void SetShown(bool shown);
  /// Size of the drawing area in pixels.
  int width() const;
  int height() const;

  /// A drawer called after the world each frame, in the order added. Returns an id.
  int AddOverlay(std::function<void(Painter&)> draw);
  void RemoveOverlay(int id);

  const SpriteBank& sprites() const;
  /// The painter of the screen (valid while open).
  Painter& painter();

  /// The open video, for the options screen and the cursor; null when none is open.
  static Video* Active();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sw
