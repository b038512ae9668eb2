/*
 * Finds the interface's shared audio source and plays clips on it. A missing scene, object or
 * source gives null, which PlayOnSource accepts as silence, so callers may pass the result
 * straight on.
 */
#include "interface/ui_sound.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace Core {

sw::AudioSource* FindSfxSource(const sw::Component& from) {
  sw::Scene* scene = from.scene();
  sw::GameObject* sfx = scene ? scene->Find("SFX") : nullptr;
  sw::AudioSource* source = sfx ? sfx->GetComponent<sw::AudioSource>() : nullptr;
  if (!source)
    sw::Log::Warning("Interface: no \"SFX\" object with an audio source; widgets stay silent");
  return source;
}

void PlayOnSource(sw::AudioSource* source, const sw::AudioClip* clip) {
  // Checked before anything changes, so a null clip leaves the current sound playing.
  if (!source || !clip) return;
  source->clip = clip;
  source->Play();
}

}  // namespace Core
