/*
 * Turns the lab's arguments into LabOptions and supplies the help text. ParseLabOptions walks the
 * arguments through one OptionReader, handing each to ReadOption, which stores the value in the
 * field it belongs to. Errors gather in the reader first; only a command line it accepts goes on
 * to the checks that span several options.
 */
#include "lab/lab_options.h"

#include "game/autoplay_policy.h"
#include "game/command_line.h"
#include "platform/cli/option_reader.h"

namespace sw::lab {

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

namespace {

bool IsPolicy(const std::string& name) {
  return game::ParseAutoplayPolicy(name).has_value();
}

// Returns false only for a name it doesn't know. A bad value is left for the reader to report
// through ok() and error(), so the caller checks those after the loop.
bool ReadOption(cli::OptionReader& in, LabOptions& o) {
  const std::string& a = in.arg();
  if (a == "--runs") {
    in.Whole(1, o.runs);
  } else if (a == "--jobs") {
    in.Whole(1, o.jobs);
  } else if (a == "--seed") {
    in.Count64(o.seed);
  } else if (a == "--start-wave") {
    // The game's own bound: past it a run would only be refused.
    in.WholeFromTo(1, game::kMaxStartWave, o.start_wave);
  } else if (a == "--waves") {
    in.Whole(1, o.waves);
  } else if (a == "--policy") {
    in.Choice(IsPolicy, game::AutoplayPolicyNames(), o.policy);
  } else if (a == "--upgrades") {
    in.Value(o.upgrades);
  } else if (a == "--out") {
    in.Value(o.out);
  } else if (a == "--leaderboard") {
    o.leaderboard = true;
  } else if (a == "--version") {
    o.version = true;
  } else if (a == "--help") {
    o.help = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

LabParse ParseLabOptions(const std::vector<std::string>& args) {
  LabParse r;
  LabOptions& o = r.options;
  cli::OptionReader in(args);
  while (in.Next())
    if (!ReadOption(in, o)) in.Unknown();
  if (!in.ok()) {
    r.error = in.error();
    return r;
  }
  // Returning before the required options are checked lets --help or --version stand alone.
  if (o.help || o.version) return r;
  // The wave check runs only when both waves are given. Equal waves pass: 10 and 10 play one wave,
  // while --waves 9 with --start-wave 10 is refused.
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
