#pragma once
// ParticleActivator: shows or hides its decorative particle object after the particles option.
#include "platform/core/component.h"

namespace sw {

class ParticleActivator : public ComponentT<ParticleActivator> {
 public:
  /// Shows the object when `value` is true, hides it otherwise.
  void Activate(bool value);

  void Awake() override;
};

}  // namespace sw
