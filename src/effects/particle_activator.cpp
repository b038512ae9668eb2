/*
 * Switches its whole game object on or off, taking the particles option as it wakes.
 */
#include "effects/particle_activator.h"

#include "model/option_flags.h"
#include "platform/core/game_object.h"

namespace sw {

void ParticleActivator::Awake() {
  Activate(Core::OptionFlags::ParticlesActivated);
}

void ParticleActivator::Activate(bool value) {
  gameObject()->SetActive(value);
}

}  // namespace sw
