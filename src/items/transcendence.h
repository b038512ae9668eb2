#pragma once
// Transcendence: the full-screen panel that announces a transcendence and pauses play until the
// player continues. It wires its own continue button.
#include <string>
#include <vector>

#include "model/item.h"
#include "model/spawn_links.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sw {

namespace ui {
class Button;
class Text;
class Image;
}  // namespace ui

class Transcendence : public ComponentT<Transcendence>, public TranscendencePanel {
 public:
  const Item* item_card = nullptr;
  Ref<ui::Button> button;
  Ref<ui::Text> title_name;
  Color title_color = Color::White();
  /// The title's font face (a face name of the text renderer).
  std::string title_font;
  Ref<ui::Text> card_name;
  Ref<ui::Text> card_description;
  Ref<ui::Image> card_icon;
  const AudioClip* transcend_audio = nullptr;
  const AudioClip* button_audio = nullptr;
  Ref<AudioSource> audio_source;

  /// Resumes play and closes the panel (the continue button).
  void ContinueGame();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  /// Panels on screen, oldest first: play stays paused until the last one is continued.
  static inline std::vector<Ref<Transcendence>> open_panels_;
  static void ForgetClosed();
};

}  // namespace sw
