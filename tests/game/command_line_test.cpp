/*
 * Pins down how a list of argument strings turns into an options struct or a one-line error, and
 * what FrameLimit and BuildPolicy then derive from options that parsed. Every test goes through
 * ParseCommandLine, whose result holds options, error and ok(). Accepted lines are mostly checked
 * with ok() before their options are read; refused ones are compared with the full message, with
 * part of it, or only for failing on a single line. Where the full message is compared, changing
 * the parser's wording breaks the test. Larger groups of cases sit in tables, so a new rule
 * usually means a new row.
 */
#include "game/command_line.h"

#include <gtest/gtest.h>

#include "game/autoplay_policy.h"

namespace sw::game {
namespace {

TEST(CommandLine, GoodLines) {
  // The list starts at the first option; there is no program name in front. A value is the element
  // after its option, never joined to it with an equals sign.
  auto r = ParseCommandLine({"--headless", "--frames", "300", "--seed", "1", "--data-dir", "/tmp/x",
                             "--lang", "pt-BR", "--screenshot", "a.png", "--at-frame", "30"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 300);
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_EQ(r.options.data_dir, "/tmp/x");
  EXPECT_EQ(r.options.lang, "pt-BR");
  EXPECT_EQ(r.options.at_frame, 30);
  // Fullscreen has three states: asked for, refused, and not mentioned. An empty optional does not
  // equal false, so this line proves that --windowed stores a value, while the empty command line
  // below leaves none.
  EXPECT_EQ(ParseCommandLine({"--windowed"}).options.fullscreen, false);
  EXPECT_EQ(ParseCommandLine({"--fullscreen"}).options.fullscreen, true);
  EXPECT_FALSE(ParseCommandLine({}).options.fullscreen.has_value());
  // The extension is matched without regard to case, and a folder in front of the name does not
  // matter.
  for (const char* shot : {"a.jpg", "b.JPEG", "dir/c.Png"})
    EXPECT_TRUE(ParseCommandLine({"--screenshot", shot}).ok()) << shot;
  // The limit is inclusive: a shot at frame 10 of 10 is accepted, while frame 11 of 10 is among
  // the bad lines further down.
  EXPECT_TRUE(
      ParseCommandLine({"--frames", "10", "--screenshot", "a.png", "--at-frame", "10"}).ok());
  // A lone dash is accepted as a value, although it begins like an option.
  EXPECT_EQ(ParseCommandLine({"--report", "-"}).options.report, "-");
}

TEST(CommandLine, FrameLimit) {
  struct Case {
    std::vector<std::string> args;
    // The limit FrameLimit must return; -1 means that no frame count ends the run.
    long frames;
  };
  // An explicit --frames wins in every row that has it. Without it, a plain headless run gets 3600
  // frames, or more if its screenshot comes later: a shot at 30 leaves 3600, one at 5000 raises
  // the limit to 5000.
  const Case cases[] = {
      {{}, -1},
      {{"--headless"}, 3600},
      {{"--headless", "--frames", "20"}, 20},
      {{"--frames", "20"}, 20},
      {{"--headless", "--screenshot", "a.png", "--at-frame", "30"}, 3600},
      {{"--headless", "--screenshot", "a.png", "--at-frame", "5000"}, 5000},  // reaches its shot
      // The game's own runs end by themselves: a death or the last wave asked for.
      {{"--headless", "--autoplay"}, -1},
      {{"--headless", "--waves", "5"}, -1},
      {{"--headless", "--autoplay", "--frames", "50"}, 50},
      // A replay lasts as long as its recording.
      {{"--headless", "--replay", "r.swreplay"}, -1},
      {{"--replay", "r.swreplay"}, -1},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    // A row that fails to parse ends the whole test here, since its options would mean nothing to
    // FrameLimit; the rows after it are then not run.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(FrameLimit(r.options), c.frames) << c.args.size();
  }
}

TEST(CommandLine, RunOptionsOfTheGame) {
  // --waves names the last wave to play, not how many. Starting at 30 with --waves 30 is therefore
  // a valid run of one wave, whereas 30 with 29 is refused among the bad lines.
  auto r = ParseCommandLine({"--headless", "--autoplay", "--invulnerable", "--start-wave", "30",
                             "--waves", "30", "--report", "r.json"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.autoplay);
  EXPECT_TRUE(r.options.invulnerable);
  EXPECT_EQ(r.options.start_wave, 30);
  EXPECT_EQ(r.options.waves, 30);
  EXPECT_EQ(r.options.report, "r.json");
  // An absent --start-wave stays distinguishable from an explicit 1.
  EXPECT_FALSE(ParseCommandLine({"--headless"}).options.start_wave.has_value());
  EXPECT_TRUE(r.options.policy.empty()) << "the simple policy unless one is named";
}

TEST(CommandLine, ThePolicyIsOneOfTheBuiltInPlayersByName) {
  for (const char* name : {"simple", "skilled", "varied"}) {
    auto r = ParseCommandLine({"--headless", "--autoplay", "--policy", name});
    ASSERT_TRUE(r.ok()) << r.error;
    // The parser keeps the policy as text, so it is converted here. This must stop the test when
    // the name is unknown, because the next line dereferences the optional.
    ASSERT_TRUE(ParseAutoplayPolicy(r.options.policy).has_value());
    EXPECT_EQ(AutoplayPolicyName(*ParseAutoplayPolicy(r.options.policy)), std::string(name));
  }
  EXPECT_EQ(ParseCommandLine({"--headless", "--autoplay", "--policy", "greedy"}).error,
            "bad value for --policy: 'greedy' (expected simple, skilled or varied)");
  // The name is valid here; what is refused is a policy without the built-in player to follow it.
  EXPECT_EQ(ParseCommandLine({"--headless", "--policy", "skilled"}).error,
            "--policy goes with --autoplay");
  // An empty value gets its own reason instead of the list of expected names.
  EXPECT_EQ(ParseCommandLine({"--headless", "--autoplay", "--policy", ""}).error,
            "bad value for --policy: it is empty");
}

TEST(CommandLine, ALateStartTakesItsShopsAheadUnderAPolicy) {
  struct Case {
    std::vector<std::string> args;
    std::string build;  // the policy that takes the shops, "" for none
  };
  // Wave 1 has no shops before it, so a build policy appears only from wave 2, with simple as the
  // default. --build replaces that default, and none turns it off, giving an empty string. The
  // last row shows that --policy has no say in it: a skilled player starting at wave 40 still gets
  // a simple build.
  const Case cases[] = {
      {{"--headless"}, ""},
      {{"--headless", "--start-wave", "1"}, ""},
      {{"--headless", "--start-wave", "2"}, "simple"},
      {{"--headless", "--start-wave", "95", "--build", "varied"}, "varied"},
      {{"--headless", "--start-wave", "95", "--build", "none"}, ""},
      {{"--headless", "--autoplay", "--policy", "skilled", "--start-wave", "40"}, "simple"},
  };
  for (const Case& c : cases) {
    auto r = ParseCommandLine(c.args);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(BuildPolicy(r.options), c.build) << c.args.size();
  }
  EXPECT_EQ(ParseCommandLine({"--headless", "--start-wave", "9", "--build", "greedy"}).error,
            "bad value for --build: 'greedy' (expected simple, skilled, varied, or none)");
  EXPECT_EQ(ParseCommandLine({"--headless", "--build", "simple"}).error,
            "--build goes with --start-wave");
}

TEST(CommandLine, TheStartWaveStopsWhereTheWaveArithmeticDoes) {
  EXPECT_TRUE(ParseCommandLine({"--headless", "--start-wave", "46340"}).ok());
  // The first value is just one past the limit. The last has twenty digits and does not fit in 64
  // bits, yet it must give the same range message, not wrap round or be cut to a valid wave.
  for (const char* wave : {"46341", "1000000", "99999999999999999999"})
    EXPECT_EQ(ParseCommandLine({"--headless", "--start-wave", wave}).error,
              std::string("bad value for --start-wave: '") + wave +
                  "' (expected a whole number from 1 to 46340)");
}

TEST(CommandLine, RecordAndReplay) {
  auto r = ParseCommandLine({"--headless", "--autoplay", "--record", "run.swreplay"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.record, "run.swreplay");
  // Options that say where files are or what to write out remain allowed beside a replay.
  r = ParseCommandLine({"--replay", "run.swreplay", "--headless", "--data-dir", "d", "--report",
                        "r.json", "--screenshot", "s.png", "--at-frame", "60"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.options.replay, "run.swreplay");
  // What the recording itself says how to run is refused beside it, naming the option.
  for (const char* option : {"--seed", "--start-wave", "--waves", "--frames", "--lang"}) {
    // The value must be valid for its option, so that the clash with --replay is the only thing
    // left to refuse; 3 would be no language.
    const std::string value = std::string(option) == "--lang" ? "es" : "3";
    auto bad = ParseCommandLine({"--replay", "f", "--headless", option, value});
    EXPECT_NE(bad.error.find(std::string(option) + " does not go with --replay"), std::string::npos)
        << option << ": " << bad.error;
  }
  for (const char* option : {"--autoplay", "--invulnerable"})
    EXPECT_FALSE(ParseCommandLine({"--replay", "f", "--headless", option}).ok()) << option;
  EXPECT_FALSE(ParseCommandLine({"--replay", "f", "--headless", "--build", "simple"}).ok());
  // Playing a recording and making one exclude each other, even with different file names.
  EXPECT_FALSE(ParseCommandLine({"--replay", "f", "--record", "g"}).ok());
}

TEST(CommandLine, BadLinesGiveAOneLineReason) {
  // Only failure and a single-line error are required of these rows, so their wording may change
  // freely. Several rows fail for a missing partner, not a bad value: --at-frame without
  // --screenshot, or --autoplay without --headless.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "x"},
      {"--frames", "0"},
      {"--frames", "-5"},
      {"--frames"},
      {"--frames", "12abc"},
      {"--seed", "-1"},
      {"--seed", "x"},
      {"--lang", "fr"},
      {"--bogus"},
      {"--windowed", "--fullscreen"},
      {"--at-frame", "3"},
      {"--screenshot-dir", "d"},
      {"--screenshot-every", "5"},
      {"--data-dir", ""},
      {"--frames", "99999999999999999999999"},
      // An empty value is refused, never taken for "not given".
      {"--scene", ""},
      {"--report", ""},
      {"--screenshot", ""},
      {"--screenshot-dir", "", "--screenshot-every", "5"},
      {"--lang", ""},
      // A screenshot frame the run never reaches.
      {"--frames", "10", "--screenshot", "a.png", "--at-frame", "11"},
      // Pictures are PNG or JPEG, told by the extension.
      {"--screenshot", "a.bmp"},
      {"--screenshot", "a"},
      {"--screenshot", "png"},

      {"--autoplay"},
      {"--invulnerable", "--autoplay"},
      {"--headless", "--autoplay", "--policy"},
      {"--headless", "--start-wave", "0"},
      {"--headless", "--waves", "-1"},
      {"--headless", "--start-wave", "30", "--waves", "29"},
      {"--replay", ""},
      {"--record"},
  };
  // Of two values the last would win unseen: every option is given once at most (the first
  // of each line is the one repeated).
  const std::vector<std::vector<std::string>> twice = {
      {"--frames", "10", "--frames", "20"},
      {"--headless", "--seed", "1", "--headless"},
      {"--report", "a.json", "--report", "b.json"},
      {"--record", "a", "--headless", "--record", "a"},
      {"--help", "-h"},
  };
  // Repeating the same value is refused too, as the --record row shows, and -h counts as a repeat
  // of --help.
  for (const auto& args : twice) {
    EXPECT_EQ(ParseCommandLine(args).error, args[0] + " is given twice")
        << testing::PrintToString(args);
  }
  for (const auto& args : bad) {
    auto r = ParseCommandLine(args);
    std::string line;
    for (auto& a : args) line += a + " ";
    EXPECT_FALSE(r.ok()) << line;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << line;
  }
}

TEST(CommandLine, VerifyAndTheDailyRun) {
  auto r = ParseCommandLine({"--replay", "r.swreplay", "--headless", "--verify"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.options.verify);
  // Alone, --verify is a complete command line; combined with --autoplay it needs a replay, as the
  // refusals below show.
  EXPECT_TRUE(ParseCommandLine({"--verify"}).ok());
  EXPECT_TRUE(ParseCommandLine({"--headless", "--autoplay", "--daily", "--waves", "3"}).options.daily);
  // The message follows what is missing. With --replay present only --headless is named; without
  // it both are named, together with the meaning of --verify alone.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{"--replay", "r.swreplay", "--verify"}, "--verify goes with --headless"},
      {{"--headless", "--autoplay", "--verify"},
       "--verify goes with --replay and --headless (alone, it says what this build verifies)"},
      {{"--headless", "--daily"}, "--daily goes with --autoplay"},
      {{"--replay", "r.swreplay", "--headless", "--daily"},
       "--daily does not go with --replay: the recording says how it ran"},
  };
  for (const auto& [args, error] : refused) EXPECT_EQ(ParseCommandLine(args).error, error);
}

}  // namespace
}  // namespace sw::game
