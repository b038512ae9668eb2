/*
 * Awake hooks Buy onto the button of its own object, and Buy unlocks whichever staff or hat the
 * stat block has selected.
 */
#include "game/item_buy_button.h"

#include "gameplay/player_stats.h"
#include "platform/ui/button.h"

namespace sw::game {

void ItemBuyButton::Awake() {
  if (auto* button = GetComponent<ui::Button>()) button->onClick.Add(this, &ItemBuyButton::Buy);
}

void ItemBuyButton::Buy() {
  PlayerStats* stats = player_stats.get();
  if (!stats) return;
  const bool staff = kind == Kind::Staff;
  const bool before = staff ? stats->HasSelectedStaff() : stats->HasSelectedHat();
  if (staff)
    stats->UnlockSelectedStaff();
  else
    stats->UnlockSelectedHat();
  const bool after = staff ? stats->HasSelectedStaff() : stats->HasSelectedHat();
  // Ownership is compared before and after the unlock, so a refused purchase or an item already
  // owned stays silent.
  if (!before && after)
    if (AudioSource* source = audio_source.get()) source->PlayOneShot(buy_audio, 0.7f);
}

}  // namespace sw::game
