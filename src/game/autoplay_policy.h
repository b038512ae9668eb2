#pragma once
// The built-in player's policies: how it chooses its cards (and kit), named on the command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {
class PlayerStats;
class ShopManager;
}  // namespace sw

namespace sw::game {

enum class AutoplayPolicy {
  /// A fixed order of damage, rate of fire and staying alive; never rerolls.
  Simple,
  /// The cage staff (exploding shots) from the start, and a card order that suits it: shot
  /// damage and rate of fire first, then the summons, then staying alive; never rerolls.
  Skilled,
  /// Builds toward a transcendence: picks one within reach, buys what raises it, rerolls a
  /// shop that offers nothing for it (when a reroll is to be had), then picks the next one.
  Varied,
};

/// The policy of that name ("simple", "skilled", "varied"), or none.
std::optional<AutoplayPolicy> ParseAutoplayPolicy(const std::string& name);
/// Its command-line name.
const char* AutoplayPolicyName(AutoplayPolicy policy);
/// Every name, for messages: "simple, skilled or varied".
std::string AutoplayPolicyNames();

/// The card ids in the order the built-in player wants them under `policy`; `late_kit` puts the
/// summons and area effects first.
const std::vector<int>& ShopPriority(bool late_kit, AutoplayPolicy policy = AutoplayPolicy::Simple);

/// The transcendence flags in the order of the game's checks (31 of them).
const std::vector<std::string>& TranscendenceFlags();
/// Whether the mage holds the transcendence of that flag name.
bool HasTranscendence(const PlayerStats& mage, const std::string& flag);
/// The cards of the shop bands that raise the stat behind that transcendence (none for a name
/// that is not one).
std::vector<int> CardsToward(const std::string& flag);
/// About how many more cards it takes to pass that transcendence's threshold from where the
/// mage (and the shop's chances) stand now: 0 once passed, a large number for a name that is
/// not one.
int CardsShort(const std::string& flag, const PlayerStats& mage, const ShopManager* shop);

/// One shop's decision of a policy: which card to buy, or a reroll.
struct ShopChoice {
  /// Index into the offered ids of the card to buy; -1 for a reroll.
  int index = 0;
  bool reroll() const { return index < 0; }
};

/// A policy's card choices over one run. The varied policy remembers the transcendence it is
/// building toward; the others choose by their fixed order.
class CardChooser {
 public:
  CardChooser(AutoplayPolicy policy, bool late_kit, uint64_t seed);

  /// The choice among `offered` (ids in card order, at least one). `rerolls_left`: how many more
  /// rerolls this shop may take (0 when a reroll is not to be had).
  ShopChoice Choose(const std::vector<int>& offered, const PlayerStats& mage,
                    const ShopManager* shop, int rerolls_left);
  /// The transcendence the varied policy builds toward now ("" for none).
  const std::string& goal() const { return goal_; }

  /// Rerolls the varied policy takes at most in one shop.
  static constexpr int kRerollsPerShop = 2;

 private:
  /// Picks the next goal among those within reach, each as likely as another.
  void PickGoal(const PlayerStats& mage, const ShopManager* shop);
  float Chance();

  AutoplayPolicy policy_;
  bool late_kit_;
  uint64_t rng_;
  std::string goal_;
};

}  // namespace sw::game
