/*
 * Decides which shop card the built-in player buys, either by a fixed ranking or by working toward
 * one transcendence at a time. Everything about transcendences is read from one table of goals:
 * the flag list, the held check, the card lists and the distance estimates. The chooser keeps its
 * goal's name between calls, looks it up at each varied choice, and draws a new one when it has
 * none or the mage already holds it. Its draws come from its own seeded state, so the same seed
 * and the same shops give the same choices.
 */
#include "game/autoplay_policy.h"

#include <algorithm>
#include <cmath>

#include "gameplay/player_stats.h"
#include "items/shop_manager.h"

namespace sw::game {
namespace {

// Parsing and the message text both walk this array, so a policy left out of it could be neither
// named on the command line nor listed.
constexpr AutoplayPolicy kAll[] = {AutoplayPolicy::Simple, AutoplayPolicy::Skilled,
                                   AutoplayPolicy::Varied};

using P = const PlayerStats&;
using S = const ShopManager*;

// One transcendence as a build sees it: where its stat stands, its threshold, and the cards
// that raise the stat with what each adds. The i_window threshold grows by a factor a card, so
// it is counted in logarithms.
struct Goal {
  const char* flag;
  bool PlayerStats::*held;
  float (*have)(P, S);
  // In the units that have returns, so a logarithm for i_window.
  float need;
  // Largest gain first: Choose buys the first of these it finds on offer, so another order would
  // make it take weaker cards.
  std::vector<std::pair<int, float>> cards;
};

// The floor keeps a zero or negative value finite, so the distance computed from it stays an
// ordinary number.
float Log(float v) {
  return std::log(std::max(v, 1e-6f));
}

// Built on the first call and never changed after, so pointers to its entries stay good for the
// whole run. The order of the rows is also the order of TranscendenceFlags. Without a shop,
// blessed counts as standing at 0.
const std::vector<Goal>& Goals() {
  static const std::vector<Goal> goals = {
      {"thundergod", &PlayerStats::thundergod,
       [](P p, S) { return static_cast<float>(p.thunder_projs); }, 20, {{47, 6}, {31, 2}}},
      {"vampire", &PlayerStats::vampire, [](P p, S) { return p.life_steal; }, 0.36f,
       {{46, 0.09f}, {27, 0.03f}}},
      {"ram_destroyer", &PlayerStats::ram_destroyer, [](P p, S) { return p.proj_fragments; }, 20,
       {{44, 6}, {28, 2}}},
      {"bloody_mage", &PlayerStats::bloody_mage,
       [](P p, S) { return static_cast<float>(p.wound_lvl); }, 3, {{52, 1}}},
      {"anti_air", &PlayerStats::anti_air,
       [](P p, S) { return static_cast<float>(p.friction_lvl); }, 10, {{42, 3}, {35, 1}}},
      {"flying", &PlayerStats::flying, [](P p, S) { return static_cast<float>(p.jump_number); },
       5, {{21, 1}}},
      {"colossus", &PlayerStats::colossus, [](P p, S) { return static_cast<float>(p.hp_stacks); },
       15, {{40, 4}, {24, 2}, {4, 1}}},
      {"gnome", &PlayerStats::gnome, [](P p, S) { return static_cast<float>(p.shrink_lvl); }, 5,
       {{34, 1}}},
      {"hoarder", &PlayerStats::hoarder,
       [](P p, S) { return static_cast<float>(p.healing_orb_lvl); }, 25, {{32, 5}}},
      {"protector", &PlayerStats::protector,
       [](P p, S) { return static_cast<float>(p.shield_lvl); }, 3, {{49, 1}}},
      {"sadistic", &PlayerStats::sadistic,
       [](P p, S) { return static_cast<float>(p.armor_stacks); }, 6, {{7, 1}}},
      {"marksman", &PlayerStats::marksman, [](P p, S) { return p.critical_chance; }, 30, {{8, 5}}},
      {"dealer", &PlayerStats::dealer, [](P p, S) { return static_cast<float>(p.cards_plus); }, 5,
       {{48, 1}}},
      {"blessed", &PlayerStats::blessed, [](P, S s) { return s ? s->rare_chance : 0.0f; }, 60,
       {{30, 5}}},
      {"white_dwarf", &PlayerStats::white_dwarf,
       [](P p, S) { return static_cast<float>(p.charge_stacks); }, 5, {{25, 1}}},
      {"burning_man", &PlayerStats::burning_man, [](P p, S) { return p.body_damage; }, 60,
       {{45, 20}}},
      {"exorcist", &PlayerStats::exorcist,
       [](P p, S) { return static_cast<float>(p.soul_orb_level); }, 6, {{6, 1}}},
      {"comet", &PlayerStats::comet, [](P p, S) { return static_cast<float>(p.impulse_stacks); },
       5, {{2, 1}}},
      {"streamer", &PlayerStats::streamer,
       [](P p, S) { return static_cast<float>(p.atk_speed_stacks); }, 8, {{23, 2}, {3, 1}}},
      {"pacman", &PlayerStats::pacman, [](P p, S) { return static_cast<float>(p.proj_hits); }, 8,
       {{9, 1}}},
      {"absorbent", &PlayerStats::absorbent, [](P p, S) { return Log(p.i_window); }, Log(0.6f),
       {{20, std::log(1.2f)}}},
      {"plague_spreader", &PlayerStats::plague_spreader, [](P p, S) { return p.hp_regen; }, 5,
       {{26, 1}}},
      {"speculator", &PlayerStats::speculator, [](P p, S) { return p.critical_multiplier; }, 4,
       {{33, 0.5f}}},
      {"bunker", &PlayerStats::bunker, [](P p, S) { return static_cast<float>(p.focus_lvl); }, 3,
       {{50, 1}}},
      {"desperate", &PlayerStats::desperate, [](P p, S) { return p.renew_stacks; }, 5, {{5, 1}}},
      {"enchanter", &PlayerStats::enchanter, [](P p, S) { return static_cast<float>(p.willo_lvl); },
       4, {{41, 1}}},
      {"avenger", &PlayerStats::avenger, [](P p, S) { return static_cast<float>(p.rage_lvl); }, 5,
       {{36, 1}}},
      {"nerd", &PlayerStats::nerd, [](P p, S) { return p.tome_lvl; }, 1.3f, {{51, 0.35f}}},
      {"tryhard", &PlayerStats::tryhard, [](P p, S) { return static_cast<float>(p.atk_stacks); },
       20, {{29, 2}, {1, 1}}},
      {"bulldozer", &PlayerStats::bulldozer,
       [](P p, S) { return static_cast<float>(p.speed_stacks); }, 8, {{22, 2}, {0, 1}}},
      {"freezer", &PlayerStats::freezer, [](P p, S) { return static_cast<float>(p.cold_lvl); }, 3,
       {{43, 1}}},
  };
  return goals;
}

const Goal* FindGoal(const std::string& flag) {
  for (const Goal& g : Goals())
    if (flag == g.flag) return &g;
  return nullptr;
}

// A goal farther than this many cards (a rare or epic card counting twice, being scarcer) is
// out of reach for now.
constexpr int kReach = 12;

// Cost of the cheapest way to the goal using one kind of card, with ids above 9 counted double.
// For thundergod from 0, card 47 needs ceil(20 / 6) = 4 cards, cost 8, and card 31 needs 10, cost
// 20, so the effort is 8 and within kReach.
int Effort(const Goal& g, P mage, S shop) {
  const float missing = g.need - g.have(mage, shop);
  if (missing <= 1e-6f) return 0;
  int best = 1 << 20;
  for (const auto& [id, gain] : g.cards) {
    // The small subtraction absorbs float error: a quotient of 4.00001 must count as 4 cards, not
    // 5.
    const int cards = static_cast<int>(std::ceil(missing / gain - 1e-4f));
    best = std::min(best, cards * (id <= 9 ? 1 : 2));
  }
  return best;
}

}  // namespace

const char* AutoplayPolicyName(AutoplayPolicy policy) {
  switch (policy) {
    case AutoplayPolicy::Simple:
      return "simple";
    case AutoplayPolicy::Skilled:
      return "skilled";
    case AutoplayPolicy::Varied:
      return "varied";
  }
  // Reached only by a value outside the enumerators.
  return "simple";
}

// Compares against AutoplayPolicyName, so each spelling is kept in one place; the match is exact,
// letter case included.
std::optional<AutoplayPolicy> ParseAutoplayPolicy(const std::string& name) {
  for (AutoplayPolicy p : kAll)
    if (name == AutoplayPolicyName(p)) return p;
  return std::nullopt;
}

std::string AutoplayPolicyNames() {
  std::string out;
  const size_t n = std::size(kAll);
  for (size_t i = 0; i < n; ++i) {
    // With three names, i = 1 puts a comma before the second and i = 2, the last, puts "or" before
    // the third.
    if (i > 0) out += i + 1 == n ? " or " : ", ";
    out += AutoplayPolicyName(kAll[i]);
  }
  return out;
}

// The skilled order is returned before late_kit is looked at, so that flag has no effect on it;
// the varied policy shares the lists of the simple one.
const std::vector<int>& ShopPriority(bool late_kit, AutoplayPolicy policy) {
  // The skilled list, for the cage staff's slow exploding shots: what makes each shot hurt
  // more and come sooner first (every shot hits a crowd), then the summons, then staying alive.
  static const std::vector<int> skilled = {23, 29, 41, 47, 3,  1,  49, 46, 40, 44, 48, 24, 27, 52,
                                           28, 31, 26, 51, 33, 50, 43, 25, 32, 4,  7,  8,  21, 20,
                                           9,  22, 36, 45, 35, 42, 5,  0,  2,  6,  30, 34};
  if (policy == AutoplayPolicy::Skilled) return skilled;
  // Damage, rate of fire and staying alive first; then summons, healing and the rest. Cards that
  // only change the shop or the mage's size come last.
  static const std::vector<int> normal = {41, 47, 49, 46, 40, 44, 48, 23, 29, 24, 27, 52, 28, 31,
                                          26, 51, 33, 50, 43, 25, 32, 1,  3,  4,  7,  8,  21, 20,
                                          9,  22, 36, 45, 35, 42, 5,  0,  2,  6,  30, 34};
  // Past wave 60: wisps, thunder, fragments and the cold come before everything else.
  static const std::vector<int> late = {41, 47, 31, 44, 28, 43, 52, 49, 46, 40, 48, 23, 29, 24,
                                        27, 26, 51, 33, 50, 25, 32, 1,  3,  4,  7,  8,  21, 20,
                                        9,  22, 36, 45, 35, 42, 5,  0,  2,  6,  30, 34};
  return late_kit ? late : normal;
}

const std::vector<std::string>& TranscendenceFlags() {
  static const std::vector<std::string> flags = [] {
    std::vector<std::string> out;
    for (const Goal& g : Goals()) out.emplace_back(g.flag);
    return out;
  }();
  return flags;
}

bool HasTranscendence(const PlayerStats& mage, const std::string& flag) {
  const Goal* g = FindGoal(flag);
  // An unknown name counts as not held; the null test must come first, since held is read through
  // the goal.
  return g && mage.*(g->held);
}

std::vector<int> CardsToward(const std::string& flag) {
  std::vector<int> out;
  if (const Goal* g = FindGoal(flag))
    for (const auto& card : g->cards) out.push_back(card.first);
  return out;
}

// Counts plain cards with no doubling for scarce ones, unlike Effort. With life_steal at 0.1,
// vampire is short by 0.26: card 46 takes ceil(2.89) = 3 and card 27 takes ceil(8.67) = 9, so the
// answer is 3.
int CardsShort(const std::string& flag, const PlayerStats& mage, const ShopManager* shop) {
  const Goal* g = FindGoal(flag);
  if (!g) return 1 << 20;
  const float missing = g->need - g->have(mage, shop);
  if (missing <= 1e-6f) return 0;
  int best = 1 << 20;
  for (const auto& card : g->cards)
    best = std::min(best, static_cast<int>(std::ceil(missing / card.second - 1e-4f)));
  return best;
}

// The seed is mixed because a xorshift state of zero would stay zero forever; a seed of 0 starts
// from the added constant instead.
CardChooser::CardChooser(AutoplayPolicy policy, bool late_kit, uint64_t seed)
    : policy_(policy),
      late_kit_(late_kit),
      rng_(seed * 0xD1B54A32D192ED03ull + 0x8CB92BA72F3D8DD7ull) {}

float CardChooser::Chance() {
  // xorshift64*: the chooser's own dice, apart from the game's random source.
  rng_ ^= rng_ >> 12;
  rng_ ^= rng_ << 25;
  rng_ ^= rng_ >> 27;
  // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and strictly
  // below 1.
  return static_cast<float>((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / static_cast<float>(1 << 24);
}

// Leaves goal_ empty when nothing qualifies, and Choose then falls back to its general order.
void CardChooser::PickGoal(const PlayerStats& mage, const ShopManager* shop) {
  std::vector<std::pair<const Goal*, float>> within;
  float total = 0;
  for (const Goal& g : Goals()) {
    if (mage.*(g.held)) continue;
    const int effort = Effort(g, mage, shop);
    // An effort of 0 means the stat is already at its threshold though the flag is not held, so
    // more cards would not be progress.
    if (effort <= 0 || effort > kReach) continue;
    // Each one within reach as likely as another: the far ones are what the lab most needs
    // runs to try.
    const float weight = 1.0f;
    within.emplace_back(&g, weight);
    total += weight;
  }
  goal_.clear();
  if (within.empty()) return;
  // Walks the weights until the roll drops below zero. With three goals and a Chance of 0.5, the
  // roll goes 1.5, 0.5, -0.5 and the second is taken.
  float roll = Chance() * total;
  for (const auto& [g, weight] : within) {
    // Set before the test, so the last goal stands even if rounding kept the roll from going
    // negative.
    goal_ = g->flag;
    if ((roll -= weight) < 0) break;
  }
}

ShopChoice CardChooser::Choose(const std::vector<int>& offered, const PlayerStats& mage,
                               const ShopManager* shop, int rerolls_left) {
  auto by_priority = [&](AutoplayPolicy policy) {
    const std::vector<int>& priority = ShopPriority(late_kit_, policy);
    int best = 0;
    // One more than the rank of an unlisted card, so such a card can still be picked when no
    // listed one is offered. On equal ranks the earlier offer wins.
    size_t best_rank = priority.size() + 1;
    for (size_t i = 0; i < offered.size(); ++i) {
      const size_t rank = static_cast<size_t>(
          std::find(priority.begin(), priority.end(), offered[i]) - priority.begin());
      if (rank < best_rank) {
        best = static_cast<int>(i);
        best_rank = rank;
      }
    }
    return ShopChoice{best};
  };
  if (policy_ != AutoplayPolicy::Varied) return by_priority(policy_);

  const Goal* goal = FindGoal(goal_);
  // A goal is kept from shop to shop until its flag is held, so purchases add up instead of
  // scattering.
  if (!goal || mage.*(goal->held)) {
    PickGoal(mage, shop);
    goal = FindGoal(goal_);
  }
  if (goal) {
    // The card that raises the goal most (the cards are listed by what they add).
    for (const auto& card : goal->cards) {
      const auto it = std::find(offered.begin(), offered.end(), card.first);
      if (it != offered.end()) return ShopChoice{static_cast<int>(it - offered.begin())};
    }
    // No reroll count is kept here: the caller must lower rerolls_left after each reroll, or the
    // same shop could be rerolled without end.
    if (rerolls_left > 0) return ShopChoice{-1};
  }
  // Nothing for the goal: one more card a shop brings every goal nearer; else the plain order.
  const auto more = std::find(offered.begin(), offered.end(), 48);
  if (more != offered.end()) return ShopChoice{static_cast<int>(more - offered.begin())};
  return by_priority(AutoplayPolicy::Simple);
}

}  // namespace sw::game
