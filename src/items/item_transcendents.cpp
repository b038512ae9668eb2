// The transcendence check after each purchase: 31 thresholds in a fixed order, each granted once
// a run with its card, its announcement panel and its one-time change.
#include <array>

#include "gameplay/player_stats.h"
#include "items/item_script.h"
#include "items/shop_manager.h"
#include "items/transcendence.h"
#include "model/run_events.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene/scene.h"
#include "save/save_manager.h"

namespace sw {
namespace {

// Colour channels run from 0 to 1, so values on the 0 to 255 scale are divided: 235 becomes about
// 0.92 and 4 about 0.016.
constexpr Color kGold{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMagenta{1, 0, 1, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// One transcendence as plain data. The pointers to members let a single loop read and set a
// different flag and font for each row, and the lambdas capture nothing, so they convert to plain
// function pointers.
struct Row {
  // Doubles as the argument of the Transcended event and as the key of TranscendentCard, so
  // renaming a row changes what both of them see.
  const char* name;
  bool PlayerStats::*flag;
  // The shop argument may be null, so a test that reads it has to check it first.
  bool (*holds)(const PlayerStats&, const ShopManager*);
  // The number that picks the shop's card field; the rows run from 60 to 90 without a gap.
  int card;
  Color color;
  std::string ItemScript::*font;
  /// The one-time change, applied after the panel is called; null for none.
  void (*change)(PlayerStats&, ShopManager*);
};

// A missing effect object is skipped, and the transcendence still counts as granted.
void Show(const Ref<GameObject>& object) {
  if (GameObject* g = object.get()) g->SetActive(true);
}

using P = const PlayerStats&;
using S = const ShopManager*;

// When one purchase passes several thresholds, the row order is the order of the events, the
// inventory entries and the panels. The limits are inclusive: 20 thunder_projs pass, 19 do not.
// The size is written out, so a new row needs it raised; a size larger than the number of rows
// would leave empty rows with null pointers, which the loops below would use.
const std::array<Row, 31> kRows = {{
    {"thundergod", &PlayerStats::thundergod, [](P p, S) { return p.thunder_projs >= 20; }, 60,
     kGold, &ItemScript::godthunder_font,
     [](PlayerStats& p, ShopManager*) { Show(p.godofthunder_effect); }},
    {"vampire", &PlayerStats::vampire, [](P p, S) { return p.life_steal >= 0.36f; }, 61, kRed,
     &ItemScript::vampire_font, [](PlayerStats& p, ShopManager*) { Show(p.vampire_effect); }},
    {"ram_destroyer", &PlayerStats::ram_destroyer, [](P p, S) { return p.proj_fragments >= 20; },
     62, kGreen, &ItemScript::ram_font, nullptr},
    {"bloody_mage", &PlayerStats::bloody_mage, [](P p, S) { return p.wound_lvl >= 3; }, 63, kRed,
     &ItemScript::bloody_font, [](PlayerStats& p, ShopManager*) { Show(p.bloody_effect); }},
    {"anti_air", &PlayerStats::anti_air, [](P p, S) { return p.friction_lvl >= 10; }, 64, kWhite,
     &ItemScript::antiair_font, nullptr},
    {"flying", &PlayerStats::flying, [](P p, S) { return p.jump_number >= 5; }, 65, kGreen,
     &ItemScript::flying_font, [](PlayerStats& p, ShopManager*) { p.jump_number = 99999; }},
    {"colossus", &PlayerStats::colossus, [](P p, S) { return p.hp_stacks >= 15; }, 66, kGold,
     &ItemScript::colossus_font,
     [](PlayerStats& p, ShopManager*) {
       p.max_hp *= 2;
       // Comes after the doubling, so the mage is healed to the new maximum: 30 of 100 becomes 200
       // of 200.
       p.hp = p.max_hp;
       Vec3 s = p.transform().localScale();
       // Doubles the present scale instead of setting a fixed one, so earlier size changes are
       // kept: 0.8 becomes 1.6.
       p.transform().SetLocalScale({s.x * 2, s.y * 2, s.z * 2});
     }},
    {"gnome", &PlayerStats::gnome, [](P p, S) { return p.shrink_lvl >= 5; }, 67, kMagenta,
     &ItemScript::gnome_font,
     [](PlayerStats& p, ShopManager*) {
       if (SpriteRenderer* hat = p.player_hat.get()) hat->color = kRed;
     }},
    {"hoarder", &PlayerStats::hoarder, [](P p, S) { return p.healing_orb_lvl >= 25; }, 68, kWhite,
     &ItemScript::hoarder_font, nullptr},
    {"protector", &PlayerStats::protector, [](P p, S) { return p.shield_lvl >= 3; }, 69, kGold,
     &ItemScript::protector_font, nullptr},
    {"sadistic", &PlayerStats::sadistic, [](P p, S) { return p.armor_stacks >= 6; }, 70, kRed,
     &ItemScript::sadistic_font, nullptr},
    {"marksman", &PlayerStats::marksman, [](P p, S) { return p.critical_chance >= 30; }, 71, kWhite,
     &ItemScript::marksman_font, nullptr},
    {"dealer", &PlayerStats::dealer, [](P p, S) { return p.cards_plus >= 5; }, 72, kWhite,
     &ItemScript::dealer_font, nullptr},
    {"blessed", &PlayerStats::blessed, [](P, S s) { return s && s->rare_chance >= 60; }, 73, kGreen,
     &ItemScript::blessed_font,
     [](PlayerStats&, ShopManager* s) {
       if (!s) return;
       // Five points move from normal to epic, so the sum of the chances stays the same: 30 and 10
       // become 25 and 15, with the rare chance untouched.
       s->normal_chance -= 5;
       s->epic_chance += 5;
     }},
    {"white_dwarf", &PlayerStats::white_dwarf, [](P p, S) { return p.charge_stacks >= 5; }, 74,
     kWhite, &ItemScript::dwarf_font,
     [](PlayerStats& p, ShopManager*) { p.proj_size -= p.proj_size * 0.35f; }},
    {"burning_man", &PlayerStats::burning_man, [](P p, S) { return p.body_damage >= 60; }, 75, kRed,
     &ItemScript::burning_font, [](PlayerStats& p, ShopManager*) { Show(p.burning_effect); }},
    {"exorcist", &PlayerStats::exorcist, [](P p, S) { return p.soul_orb_level >= 6; }, 76, kCyan,
     &ItemScript::exorcist_font, nullptr},
    {"comet", &PlayerStats::comet, [](P p, S) { return p.impulse_stacks >= 5; }, 77, kGold,
     &ItemScript::comet_font, nullptr},
    {"streamer", &PlayerStats::streamer, [](P p, S) { return p.atk_speed_stacks >= 8; }, 78, kBlue,
     &ItemScript::streamer_font, [](PlayerStats& p, ShopManager*) { Show(p.streamer_beam); }},
    {"pacman", &PlayerStats::pacman, [](P p, S) { return p.proj_hits >= 8; }, 79, kGold,
     &ItemScript::pacman_font, nullptr},
    {"absorbent", &PlayerStats::absorbent, [](P p, S) { return p.i_window >= 0.6f; }, 80, kWhite,
     &ItemScript::absorbent_font, nullptr},
    {"plague_spreader", &PlayerStats::plague_spreader, [](P p, S) { return p.hp_regen >= 5; }, 81,
     kGreen, &ItemScript::plague_font, nullptr},
    {"speculator", &PlayerStats::speculator, [](P p, S) { return p.critical_multiplier >= 4; }, 82,
     kGold, &ItemScript::speculator_font, nullptr},
    {"bunker", &PlayerStats::bunker, [](P p, S) { return p.focus_lvl >= 3; }, 83, kGrey,
     &ItemScript::bunker_font, nullptr},
    {"desperate", &PlayerStats::desperate, [](P p, S) { return p.renew_stacks >= 5; }, 84, kRed,
     &ItemScript::desperate_font, nullptr},
    {"enchanter", &PlayerStats::enchanter, [](P p, S) { return p.willo_lvl >= 4; }, 85, kCyan,
     &ItemScript::enchanter_font, nullptr},
    {"avenger", &PlayerStats::avenger, [](P p, S) { return p.rage_lvl >= 5; }, 86, kGold,
     &ItemScript::avenger_font,
     [](PlayerStats& p, ShopManager*) {
       // Set, not added, so whatever count was there before is replaced.
       p.revive_count = 1;
       p.revive_cd = 5;
     }},
    {"nerd", &PlayerStats::nerd, [](P p, S) { return p.tome_lvl >= 1.3f; }, 87, kGrey,
     &ItemScript::nerd_font, nullptr},
    {"tryhard", &PlayerStats::tryhard, [](P p, S) { return p.atk_stacks >= 20; }, 88, kRed,
     &ItemScript::tryhard_font, nullptr},
    {"bulldozer", &PlayerStats::bulldozer, [](P p, S) { return p.speed_stacks >= 8; }, 89, kGold,
     &ItemScript::bulldozer_font, nullptr},
    {"freezer", &PlayerStats::freezer, [](P p, S) { return p.cold_lvl >= 3; }, 90, kCyan,
     &ItemScript::freezer_font, nullptr},
}};

}  // namespace

// Compares the characters exactly, case included, so "Thundergod" gives -1. Callers have to test
// for -1 before using the result as a card number.
int TranscendentCard(std::string_view flag) {
  for (const Row& row : kRows)
    if (flag == row.name) return row.card;
  return -1;
}

// Walks the table once, after the purchase has changed the stats. For each new transcendence the
// flag comes first, then the event, the inventory entry, the panel with the unlock, and last the
// one-time change. Without a player nothing is checked.
void ItemScript::GetTranscendents() {
  PlayerStats* ps = player_stats.get();
  if (!ps) return;
  // With no shop the rows that read only the player are still granted, but without a card; the
  // "blessed" row cannot pass.
  ShopManager* shop = shop_manager.get();
  for (const Row& row : kRows) {
    // The flag is what stops a second grant, since the threshold usually still holds: "flying"
    // leaves jump_number at 99999, which would pass its limit of 5 again at the next purchase.
    if (ps->*row.flag || !row.holds(*ps, shop)) continue;
    ps->*row.flag = true;
    // Done here and not in the row's change, so life_steal already reads 0.5 when the event goes
    // out; the change itself runs only after the panel.
    if (row.flag == &PlayerStats::vampire) ps->life_steal = 0.5f;
    RunEvents::Transcended.Invoke(row.name);
    // CardField turns the number into a pointer to a member, which is then read from this shop.
    const Item* card = shop ? shop->*ShopManager::CardField(row.card) : nullptr;
    if (shop) shop->AddItem(card, 1);
    CallTranscendence(this->*row.font, row.color, card);
    if (row.change) row.change(*ps, shop);
  }
}

void ItemScript::CallTranscendence(const std::string& fnt, Color cor, const Item* card) {
  // A panel needs its template, a canvas to sit on and a purchase that is not taken ahead.
  GameObject* panel = transcendence_panel && main_canvas && !ahead
                          ? scene()->Instantiate(transcendence_panel, main_canvas.get())
                          : nullptr;
  // Separate from the panel: the card is unlocked even when no panel could be made.
  if (card && !ahead)
    Core::Management::SaveManager::SetValue(UnlockKey(card->item_id),
                                            Core::Management::SaveValue(true));
  Transcendence* t = panel ? panel->GetComponent<Transcendence>() : nullptr;
  if (!t) return;
  t->item_card = card;
  t->title_font = fnt;
  t->title_color = cor;
}

}  // namespace sw
