#pragma once
// The built-in player's policies: how it chooses its cards (and kit), named on the command line.
#include <optional>
#include <string>
#include <vector>

namespace sw::game {

enum class AutoplayPolicy {
  /// A fixed order of damage, rate of fire and staying alive; never rerolls.
  Simple,
  /// The cage staff (exploding shots) from the start, and a card order that suits it: shot
  /// damage and rate of fire first, then the summons, then staying alive; never rerolls.
  Skilled,
};

/// The policy of that name ("simple", "skilled"), or none.
std::optional<AutoplayPolicy> ParseAutoplayPolicy(const std::string& name);
/// Its command-line name.
const char* AutoplayPolicyName(AutoplayPolicy policy);
/// Every name, for messages: "simple or skilled".
std::string AutoplayPolicyNames();

}  // namespace sw::game
