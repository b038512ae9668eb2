/*
 * Shows an item's announcement while play is paused and the music silent, until its button is
 * pressed. Panels share open_panels_: Awake adds a panel, ContinueGame looks there for another one
 * still open, and OnDestroy takes it out. Time and music come back only when the last panel
 * closes.
 */
#include "items/transcendence.h"

#include <algorithm>

#include "gameplay/wave_manager.h"
#include "platform/core/time.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sw {
namespace {

void Select(GameObject* object) {
  if (ui::EventSystem* es = ui::EventSystem::current()) {
    es->SetSelectedGameObject(nullptr);
    es->SetSelectedGameObject(object);
  }
}

AudioSource* MusicSource() {
  WaveManager* wm = WaveManager::Instance.get();
  return wm ? wm->music_source.get() : nullptr;
}

}  // namespace

void Transcendence::ForgetClosed() {
  // Panels already being destroyed count as closed, so they can't keep the game paused.
  std::erase_if(open_panels_,
                [](const Ref<Transcendence>& p) { return !p || p->gameObject()->isDestroying(); });
}

void Transcendence::Awake() {
  OnScreen = true;
  ForgetClosed();
  open_panels_.emplace_back(this);
  if (ui::Button* b = button.get()) b->onClick.Add(this, &Transcendence::ContinueGame);
}

void Transcendence::Start() {
  Time::SetTimeScale(0);
  if (const Item* card = item_card) {
    const std::string name = card->LocalizedName.GetLocalizedString();
    if (ui::Text* title = title_name.get()) {
      title->text = name;
      title->color = title_color;
      title->font = title_font;
    }
    if (ui::Text* label = card_name.get()) label->text = name;
    if (ui::Text* label = card_description.get())
      label->text = card->LocalizedDescription.GetLocalizedString();
    if (ui::Image* icon = card_icon.get()) icon->sprite = card->item_icon;
  }
  GameObject* sfx = scene()->Find("SFX");
  audio_source = sfx ? sfx->GetComponent<AudioSource>() : nullptr;
  if (AudioSource* source = audio_source.get()) source->PlayOneShot(transcend_audio, 0.55f);
  if (ui::Button* b = button.get()) Select(b->gameObject());
}

void Transcendence::Update() {
  // Once closing, a panel must leave the music alone, or it would undo the volume ContinueGame has
  // just restored.
  if (gameObject()->isDestroying()) return;
  if (AudioSource* music = MusicSource()) music->volume = 0;
}

void Transcendence::ContinueGame() {
  // A second press while the panel is being destroyed does nothing.
  if (gameObject()->isDestroying()) return;
  if (AudioSource* source = audio_source.get()) {
    // Cuts off what the source is still playing, such as the sound from Start, before the click.
    source->Stop();
    source->PlayOneShot(button_audio, 1);
  }
  ForgetClosed();
  Transcendence* next = nullptr;
  // The last match wins, so with panels A, B and C open, closing C selects B.
  for (const Ref<Transcendence>& p : open_panels_)
    if (p.get() != this) next = p.get();
  if (next) {
    // Another announcement is still on screen: play stays paused and the gamepad moves on to it.
    if (ui::Button* b = next->button.get()) Select(b->gameObject());
  } else {
    Time::SetTimeScale(1);
    if (AudioSource* music = MusicSource()) {
      // MusicSource returned a source, so the wave manager exists here. Without a slider the
      // volume is full.
      WaveManager* wm = WaveManager::Instance.get();
      ui::Slider* slider = wm->music_volume.get();
      music->volume = slider ? slider->value() : 1;
    }
  }
  scene()->Destroy(gameObject());
}

void Transcendence::OnDestroy() {
  ForgetClosed();
  std::erase_if(open_panels_, [this](const Ref<Transcendence>& p) { return p.get() == this; });
  // Stays true while another panel is open.
  OnScreen = !open_panels_.empty();
}

}  // namespace sw
