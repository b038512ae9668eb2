#pragma once
// FragmenterScript: bursts a dead enemy into fragment shots on its first frame, then goes.
#include "model/spawn_links.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace sw {

class PlayerStats;

class FragmenterScript : public ComponentT<FragmenterScript, FragmentBurst> {
 public:
  Ref<GameObject> _player;
  GameObject* fragment_projectile = nullptr;
  Ref<PlayerStats> player_stats;

  void Awake() override;
  void Start() override;

 private:
  /// One fragment shot per whole or partial count of the mage's proj_fragments.
  void Fragment();
};

}  // namespace sw
