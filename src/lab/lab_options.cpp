#include "lab/lab_options.h"

#include <charconv>
#include <set>

#include "game/autoplay_policy.h"
#include "game/command_line.h"

namespace sw::lab {
namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

std::string LabUsage() {
  return "usage: spellwave-lab --runs N --out DIR [options]\n"
         "  --runs N          how many headless autoplay runs\n"
         "  --jobs J          runs at a time (default: every core)\n"
         "  --seed S          run k plays seed S+k (default 1)\n"
         "  --start-wave W    every run begins at wave W\n"
         "  --waves N         every run stops once wave N ends\n"
         "  --policy NAME     the built-in player's policy (" +
         game::AutoplayPolicyNames() +
         ")\n"
         "  --upgrades FILE   JSON of upgrade levels each run's store starts with\n"
         "  --out DIR         where runs.jsonl, summary.json and report.html go\n"
         "  --leaderboard     the runs may use the web leaderboard set up by the environment\n"
         "                    (SPELLWAVE_LEADERBOARD_*); without it they send nothing\n"
         "  --version | --help\n";
}

LabParse ParseLabOptions(const std::vector<std::string>& args) {
  LabParse r;
  LabOptions& o = r.options;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!game::FirstTime(a, given, r.error)) return r;
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      if (out.empty()) {
        r.error = "bad value for " + a + ": it is empty";
        return false;
      }
      return true;
    };
    auto whole = [&](long min, long& out) {
      std::string v;
      if (!value(v)) return false;
      if (!ParseNumber(v, out) || out < min) {
        r.error = "bad value for " + a + ": '" + v + "' (expected a whole number of at least " +
                  std::to_string(min) + ")";
        return false;
      }
      return true;
    };
    if (a == "--runs") {
      if (!whole(1, o.runs)) return r;
    } else if (a == "--jobs") {
      if (!whole(1, o.jobs)) return r;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return r;
      if (!ParseNumber(v, o.seed)) {
        r.error = "bad value for --seed: '" + v + "' (expected a whole number of at least 0)";
        return r;
      }
    } else if (a == "--start-wave") {
      std::string v;
      long n = 0;
      if (!value(v)) return r;
      // The game's own bound: past it a run would only be refused.
      if (!ParseNumber(v, n) || n < 1 || n > game::kMaxStartWave) {
        r.error = "bad value for --start-wave: '" + v + "' (expected a whole number from 1 to " +
                  std::to_string(game::kMaxStartWave) + ")";
        return r;
      }
      o.start_wave = n;
    } else if (a == "--waves") {
      long n;
      if (!whole(1, n)) return r;
      o.waves = n;
    } else if (a == "--policy") {
      if (!value(o.policy)) return r;
      if (!game::ParseAutoplayPolicy(o.policy)) {
        r.error = "bad value for --policy: '" + o.policy + "' (expected " +
                  game::AutoplayPolicyNames() + ")";
        return r;
      }
    } else if (a == "--upgrades") {
      if (!value(o.upgrades)) return r;
    } else if (a == "--out") {
      if (!value(o.out)) return r;
    } else if (a == "--leaderboard") {
      o.leaderboard = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      r.error = "unknown option: " + a + " (see --help)";
      return r;
    }
  }
  if (o.help || o.version) return r;
  if (o.runs == 0)
    r.error = "--runs N is needed";
  else if (o.out.empty())
    r.error = "--out DIR is needed";
  else if (o.waves && o.start_wave && *o.waves < *o.start_wave)
    r.error = "--waves " + std::to_string(*o.waves) + " ends before --start-wave " +
              std::to_string(*o.start_wave);
  return r;
}

}  // namespace sw::lab
