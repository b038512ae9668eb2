/*
 * Turns the program's arguments into an Options value and an error text that stays empty when they
 * are good. ParseCommandLine offers each option to ReadRunOption, then to ReadOutputOption, and
 * Disagreement weighs the options against one another only when the reader reports no error. Given
 * carries to that last step what Options alone cannot show. BuildPolicy and FrameLimit work on the
 * parsed options and fill in what was left unsaid.
 */
#include "game/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "game/autoplay_policy.h"
#include "platform/cli/option_reader.h"

namespace sw::game {
namespace {

// The kinds of picture a screenshot is written as, told by the file's extension.
bool IsScreenshotName(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Lower-cased so that "shot.PNG" passes too. The cast to unsigned char matters: tolower is
  // undefined for a negative char, which a byte of a non-ASCII name can be.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

// Written by hand, so a new option, policy, language or wave limit has to be changed here as well
// as in the readers below.
std::string UsageText() {
  return "usage: spellwave [options]\n"
         "  --data-dir DIR             the persistent data folder\n"
         "  --seed N                   seed the random source\n"
         "  --lang CODE                language for this run (en, pt-BR, es)\n"
         "  --windowed | --fullscreen  override the stored full-screen setting\n"
         "  --headless                 no window, no sound device; fixed 1/60 s frames\n"
         "  --autoplay                 a built-in player plays the game\n"
         "  --policy NAME              the built-in player's policy (simple, skilled, varied)\n"
         "  --start-wave N             begin the run at wave N (1 to 46340)\n"
         "  --build POLICY             the policy that takes the shops before it (simple,\n"
         "                             skilled, varied or none; default simple)\n"
         "  --invulnerable             the mage takes no damage\n"
         "  --waves N                  stop once wave N ends\n"
         "  --frames N                 stop after N frames\n"
         "  --report FILE              write the run report (JSON; - for standard output)\n"
         "  --screenshot FILE [--at-frame N]   a .png or .jpg file\n"
         "  --screenshot-dir DIR --screenshot-every N\n"
         "  --record FILE              write this run's recording to FILE\n"
         "  --replay FILE              play a recording (with --headless: no window)\n"
         "  --daily                    with --autoplay: play the day's run\n"
         "  --verify                   with --replay and --headless: print the replay's result\n"
         "                             as one JSON line (alone: what this build verifies)\n"
         "  --scene NAME               open another registered scene\n"
         "  --version | --help\n";
}

std::string BuildPolicy(const Options& o) {
  // A start at wave 1 has no shops before it, so --build is ignored there. With --start-wave 5, no
  // --build gives the simple policy's name and "none" gives "".
  if (!o.start_wave || *o.start_wave <= 1 || o.build == "none") return "";
  return o.build.empty() ? AutoplayPolicyName(AutoplayPolicy::Simple) : o.build;
}

// The checks run from strongest to weakest: --frames wins even over a replay. A plain headless run
// with --screenshot lasts 3600 frames for --at-frame 100, but 5000 for --at-frame 5000.
long FrameLimit(const Options& o) {
  // A headless run with no stop condition of its own ends after a minute of play.
  constexpr long kDefaultHeadlessFrames = 3600;
  if (o.frames) return *o.frames;
  // A recording lasts as long as it lasts.
  if (!o.replay.empty()) return -1;
  // The game's own runs end by themselves: a death, or the last wave asked for.
  if (!o.headless || o.autoplay || o.waves) return -1;
  // A run that came for its screenshot lasts until the screenshot's frame.
  return o.screenshot.empty() ? kDefaultHeadlessFrames
                              : std::max(kDefaultHeadlessFrames, o.at_frame);
}

namespace {

// What the options say only together.
struct Given {
  // Options::fullscreen keeps only the later of --windowed and --fullscreen, so both are noted
  // here for the pair to be refused.
  bool windowed = false;
  bool fullscreen = false;
  // Options::at_frame is 1 by default, so its value cannot tell whether the option was given.
  bool at_frame = false;
};

bool IsPolicy(const std::string& name) {
  return ParseAutoplayPolicy(name).has_value();
}

std::string BuildNames() {
  std::string names;
  for (AutoplayPolicy p : {AutoplayPolicy::Simple, AutoplayPolicy::Skilled, AutoplayPolicy::Varied})
    names += std::string(AutoplayPolicyName(p)) + ", ";
  return names + "or none";
}

// The options of a run: what the game plays and how long.
bool ReadRunOption(cli::OptionReader& in, Options& o) {
  // True means the option's name was known, not that its value was good; ParseCommandLine asks the
  // reader about that once the loop is over.
  const std::string& a = in.arg();
  if (a == "--headless") {
    o.headless = true;
  } else if (a == "--frames") {
    in.Whole(1, o.frames);
  } else if (a == "--autoplay") {
    o.autoplay = true;
  } else if (a == "--policy") {
    in.Choice(IsPolicy, AutoplayPolicyNames(), o.policy);
  } else if (a == "--invulnerable") {
    o.invulnerable = true;
  } else if (a == "--start-wave") {
    // The limit keeps the wave budget inside a signed 32-bit count: 46340 x 46340 + 10 is
    // 2147395610, under the maximum of 2147483647, while 46341 x 46341 is already 2147488281.
    in.WholeFromTo(1, kMaxStartWave, o.start_wave);
  } else if (a == "--build") {
    // "none" is stored as written, because an empty build means the option was not given;
    // BuildPolicy tells the two apart.
    in.Choice([](const std::string& v) { return v == "none" || IsPolicy(v); }, BuildNames(),
              o.build);
  } else if (a == "--waves") {
    in.Whole(1, o.waves);
  } else if (a == "--seed") {
    in.Count64(o.seed);
  } else if (a == "--scene") {
    in.Value(o.scene);
  } else {
    return false;
  }
  return true;
}

// The options of what the run is shown on and leaves behind.
bool ReadOutputOption(cli::OptionReader& in, Options& o, Given& given) {
  const std::string& a = in.arg();
  if (a == "--data-dir") {
    in.Value(o.data_dir);
  } else if (a == "--lang") {
    in.Choice([](const std::string& v) { return v == "en" || v == "pt-BR" || v == "es"; },
              "en, pt-BR or es", o.lang);
  } else if (a == "--windowed" || a == "--fullscreen") {
    (a == "--windowed" ? given.windowed : given.fullscreen) = true;
    // Without either option this stays unset, which leaves the stored setting in force.
    o.fullscreen = a == "--fullscreen";
  } else if (a == "--record") {
    in.Value(o.record);
  } else if (a == "--replay") {
    in.Value(o.replay);
  } else if (a == "--daily") {
    o.daily = true;
  } else if (a == "--verify") {
    o.verify = true;
  } else if (a == "--report") {
    in.Value(o.report);
  } else if (a == "--screenshot") {
    in.Choice(IsScreenshotName, "a .png, .jpg or .jpeg file", o.screenshot);
  } else if (a == "--at-frame") {
    given.at_frame = in.Whole(1, o.at_frame);
  } else if (a == "--screenshot-dir") {
    in.Value(o.screenshot_dir);
  } else if (a == "--screenshot-every") {
    in.Whole(1, o.screenshot_every);
  } else if (a == "--version") {
    // Only noted: parsing goes on, so a bad or conflicting option beside it still gives an error.
    o.version = true;
  } else if (a == "--help") {
    o.help = true;
  } else {
    return false;
  }
  return true;
}

// The first option that a recording says for itself, or null.
const char* ReplayedOption(const Options& o) {
  // The optionals are tested for presence, not value, so --seed 0 counts as given. --policy needs
  // no entry: with --autoplay it is caught here, and without it by the later --policy rule.
  return o.seed              ? "--seed"
         : o.start_wave      ? "--start-wave"
         : o.waves           ? "--waves"
         : o.frames          ? "--frames"
         : !o.build.empty()  ? "--build"
         : o.invulnerable    ? "--invulnerable"
         : o.autoplay        ? "--autoplay"
         : !o.lang.empty()   ? "--lang"
         : !o.record.empty() ? "--record"
         : !o.scene.empty()  ? "--scene"
         : o.daily           ? "--daily"
                             : nullptr;
}

// The browser's page plays the built-in player in its window (a page that shows the game
// playing itself, and the page's tests).
#ifdef __EMSCRIPTEN__
constexpr bool kAutoplayInWindow = true;
#else
constexpr bool kAutoplayInWindow = false;
#endif

// Options that only go together, or not at all; empty when they agree.
std::string Disagreement(const Options& o, const Given& given, size_t count) {
  // A recording brings its own seed, options and input.
  if (const char* replayed = ReplayedOption(o); !o.replay.empty() && replayed)
    return std::string(replayed) + " does not go with --replay: the recording says how it ran";
  // The count is of raw arguments, values included, so --verify is alone only when it is 1; even
  // --verify --headless is refused without a replay.
  if (o.verify && o.replay.empty() && count > 1)
    return "--verify goes with --replay and --headless (alone, it says what this build verifies)";
  if (o.verify && !o.replay.empty() && !o.headless) return "--verify goes with --headless";
  if (o.daily && !o.autoplay) return "--daily goes with --autoplay";
  if (given.windowed && given.fullscreen) return "--windowed and --fullscreen exclude each other";
  if (o.autoplay && !o.headless && !kAutoplayInWindow)
    return "--autoplay goes with --headless";
  if (!o.policy.empty() && !o.autoplay) return "--policy goes with --autoplay";
  if (!o.build.empty() && !o.start_wave) return "--build goes with --start-wave";
  if (o.invulnerable && !o.headless) return "--invulnerable goes with --headless";
  // Equal numbers are allowed: --start-wave 5 --waves 5 fights just wave 5, while --waves 4 is
  // refused.
  if (o.waves && o.start_wave && *o.waves < *o.start_wave)
    return "--waves " + std::to_string(*o.waves) + " ends before --start-wave " +
           std::to_string(*o.start_wave);
  if (given.at_frame && o.screenshot.empty()) return "--at-frame goes with --screenshot";
  // Checked only for a frame that was asked for; the default of 1 cannot come after a limit that
  // is itself at least 1.
  if (given.at_frame && o.frames && o.at_frame > *o.frames)
    return "--at-frame " + std::to_string(o.at_frame) + " comes after the last frame (--frames " +
           std::to_string(*o.frames) + ")";
  // Zero stands for not given, as the reader is asked for at least 1. With the next check, the
  // folder and the interval come together or not at all.
  if (!o.screenshot_dir.empty() && o.screenshot_every == 0)
    return "--screenshot-dir needs --screenshot-every N";
  if (o.screenshot_every > 0 && o.screenshot_dir.empty())
    return "--screenshot-every goes with --screenshot-dir";
  return "";
}

}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Given given;
  cli::OptionReader in(args);
  while (in.Next())
    if (!ReadRunOption(in, r.options) && !ReadOutputOption(in, r.options, given)) in.Unknown();
  // A reading error comes first, since options that were only partly read could seem to disagree.
  // The options are returned either way, so callers must look at ok() before using them.
  r.error = in.ok() ? Disagreement(r.options, given, args.size()) : in.error();
  return r;
}

}  // namespace sw::game
