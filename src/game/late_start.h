#pragma once
// A late start made fair: before the first wave of a run begun past wave 1, a policy of the
// built-in player takes the shops the run would have met on its way there.
#include <cstdint>

#include "game/autoplay_policy.h"

namespace sw {
class Scene;
}

namespace sw::game {

/// Takes the shops of waves 2 to `first_wave` (each after its wave's end, with the end's 2
/// health) as `policy` would: its cards applied, their transcendences granted, with no panel on
/// screen. Rerolls only where they are free. `seed` seeds the policy's own choices.
void TakeShopsAhead(Scene& scene, AutoplayPolicy policy, int first_wave, uint64_t seed);

}  // namespace sw::game
