/*
 * Sets its object's active state from the particles option when the component awakes.
 */
#include "effects/particle_activator.h"

#include "interface/options.h"
#include "platform/core/game_object.h"

namespace sw {

void ParticleActivator::Awake() {
  Activate(Core::Options::ParticlesActivated);
}

void ParticleActivator::Activate(bool value) {
  gameObject()->SetActive(value);
}

}  // namespace sw
