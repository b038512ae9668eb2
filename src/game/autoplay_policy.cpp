/*
 * Maps autoplay policies to their command-line names and back; parsing and listing both walk kAll,
 * so a policy left out of it can be neither chosen nor shown.
 */
#include "game/autoplay_policy.h"

namespace sw::game {
namespace {

constexpr AutoplayPolicy kAll[] = {AutoplayPolicy::Simple, AutoplayPolicy::Skilled};

}  // namespace

const char* AutoplayPolicyName(AutoplayPolicy policy) {
  switch (policy) {
    case AutoplayPolicy::Simple:
      return "simple";
    case AutoplayPolicy::Skilled:
      return "skilled";
  }
  return "simple";
}

std::optional<AutoplayPolicy> ParseAutoplayPolicy(const std::string& name) {
  for (AutoplayPolicy p : kAll)
    if (name == AutoplayPolicyName(p)) return p;
  return std::nullopt;
}

std::string AutoplayPolicyNames() {
  std::string out;
  const size_t n = std::size(kAll);
  for (size_t i = 0; i < n; ++i) {
    // The separator goes before each name but the first: three would read "a, b or c".
    if (i > 0) out += i + 1 == n ? " or " : ", ";
    out += AutoplayPolicyName(kAll[i]);
  }
  return out;
}

}  // namespace sw::game
