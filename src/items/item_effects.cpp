// The effect of each shop card on the mage, keyed by item id.
#include <algorithm>

#include "effects/willo_wsip.h"
#include "gameplay/player_controller.h"
#include "gameplay/player_stats.h"
#include "items/item_script.h"
#include "items/shop_manager.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

// Interval cards start from the controller's stored interval, so a temporary speed-up from
// standing still is dropped, and store the result back.
void ShortenInterval(PlayerStats& p, PlayerController* pc, float share, float amplifier) {
  if (pc) p.atk_speed = pc->atk_speed_before;
  // The cut is a share of the current interval, so purchases compound. From 1.0, a share of 0.12
  // with an amplifier of 1.35 leaves 1 - 0.162 = 0.838.
  p.atk_speed -= p.atk_speed * share * amplifier;
  if (pc) pc->atk_speed_before = p.atk_speed;
}

void RaiseMaxHealth(PlayerStats& p, float amount) {
  // The maximum rises first so that the healing is capped by the new value: 50 of 100 with an
  // amount of 20 becomes 70 of 120, and full health stays full.
  p.max_hp += amount;
  p.hp = std::min(p.hp + amount, p.max_hp);
}

void ShowObject(const Ref<GameObject>& object) {
  if (GameObject* g = object.get()) g->SetActive(true);
}

}  // namespace

void ItemScript::ApplyEffect(int value) {
  PlayerStats* ps = player_stats.get();
  if (!ps) return;
  PlayerStats& p = *ps;
  PlayerController* controller = p.GetComponent<PlayerController>();
  // Cards 0 to 4, 7 and 8 scale with this level; the others have fixed amounts. It is read at the
  // time of purchase, so raising it later does not change bonuses already given.
  const float t = p.tome_lvl;
  // Finds the controller through the object named Player, apart from the one looked up above, and
  // does nothing when either the object or its controller is absent.
  auto reset_thunder = [this] {
    if (GameObject* player = scene()->Find("Player"))
      if (auto* pc = player->GetComponent<PlayerController>()) pc->thunder_cooldown = 0;
  };

  // The catalogue's card ids 60 to 90 have no case and reach the default, so picking one changes
  // no stat here.
  switch (value) {
    case 0:
      // The bonus is taken from the current speed and compounds: at level 0, a speed of 5 becomes
      // 6, then 7.2.
      p.speed += p.speed * 0.2f * (1 + t);
      p.speed_stacks += 1;
      break;
    case 1:
      p.atk_damage += 1 + t;
      p.atk_stacks += 1;
      break;
    case 2:
      p.jump_force += p.jump_force * 0.3f * (1 + t);
      p.impulse_stacks += 1;
      break;
    case 3:
      ShortenInterval(p, controller, 0.12f, 1 + t);
      p.atk_speed_stacks += 1;
      break;
    case 4:
      RaiseMaxHealth(p, 10 + 10 * t);
      p.hp_stacks += 1;
      break;
    case 5:
      p.hp = p.max_hp;
      p.renew_stacks += 1;
      break;
    case 6:
      p.soul_orb_level += 1;
      break;
    case 7:
      p.armor += 4 + 4 * t;
      p.armor_stacks += 1;
      break;
    case 8:
      p.critical_chance += 5 + 5 * t;
      break;
    case 9:
      p.proj_hits += 1;
      break;
    case 20:
      p.i_window += p.i_window * 0.2f;
      break;
    case 21:
      p.jump_number += 1;
      break;
    case 22:
      // Twice the share of card 0 and counted as two stacks, but without the tome level.
      p.speed += p.speed * 0.4f;
      p.speed_stacks += 2;
      break;
    case 23:
      ShortenInterval(p, controller, 0.24f, 1);
      p.atk_speed_stacks += 2;
      break;
    case 24:
      RaiseMaxHealth(p, 20);
      p.hp_stacks += 2;
      break;
    case 25:
      p.proj_size += p.proj_size * 0.2f;
      p.charge_stacks += 1;
      break;
    case 26:
      p.hp_regen += 1;
      break;
    case 27:
      p.life_steal += 0.03f;
      break;
    case 28:
      p.proj_fragments += 2;
      break;
    case 29:
      p.atk_damage += 2;
      p.atk_stacks += 2;
      break;
    case 30:
      if (ShopManager* shop = shop_manager.get()) {
        // Five points move from one chance to the other, so their sum stays the same.
        shop->normal_chance -= 5;
        shop->rare_chance += 5;
      }
      break;
    case 31:
      p.thunder_projs += 2;
      reset_thunder();
      break;
    case 32:
      p.healing_orb_lvl += 5;
      break;
    case 33:
      p.critical_multiplier += 0.5f;
      break;
    case 34: {
      // Each axis loses a tenth of its current value, so 1 becomes 0.9 and then 0.81, and a
      // negative, mirrored axis keeps its sign.
      Vec3 s = p.transform().localScale();
      p.transform().SetLocalScale({s.x - s.x * 0.1f, s.y - s.y * 0.1f, s.z - s.z * 0.1f});
      p.shrink_lvl += 1;
      break;
    }
    case 35:
      p.friction_lvl += 1;
      break;
    case 36:
      p.rage_lvl += 1;
      break;
    case 40:
      // Four times the base amount of card 4, hence four stacks.
      RaiseMaxHealth(p, 40);
      p.hp_stacks += 4;
      break;
    case 41: {
      GameObject* wisp =
          p.willowisp ? scene()->Instantiate(p.willowisp, p.transform().position(), 0) : nullptr;
      // The level rises even when no wisp could be created, and before it is handed over, so a new
      // wisp carries the level reached by its own purchase.
      p.willo_lvl += 1;
      if (WilloWsip* w = wisp ? wisp->GetComponent<WilloWsip>() : nullptr)
        w->willo_number = p.willo_lvl;
      break;
    }
    case 42:
      p.friction_lvl += 3;
      break;
    case 43:
      p.cold_lvl += 1;
      break;
    case 44:
      p.proj_fragments += 6;
      break;
    case 45:
      p.body_damage += 20;
      ShowObject(p.overheat);
      break;
    case 46:
      p.life_steal += 0.09f;
      break;
    case 47:
      p.thunder_projs += 6;
      reset_thunder();
      break;
    case 48:
      p.cards_plus += 1;
      break;
    case 49:
      p.shield_lvl += 1;
      break;
    case 50:
      p.focus_lvl += 1;
      break;
    case 51:
      // One such card, from level 0, makes a later card 4 give 10 + 10 * 0.35 = 13.5 health
      // instead of 10.
      p.tome_lvl += 0.35f;
      break;
    case 52:
      p.wound_lvl += 1;
      break;
    default:
      break;  // ids without a card change nothing
  }
}

}  // namespace sw
