#include "game/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

#include "game/autoplay_policy.h"

namespace sw::game {
namespace {

bool ParseWhole(const std::string& text, long min, long& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= min;
}

bool ParseSeed(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

// The kinds of picture a screenshot is written as, told by the file's extension.
bool IsScreenshotName(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

bool FirstTime(const std::string& option, std::set<std::string>& given, std::string& error) {
  // Of two values the last would quietly win: a repeated option is a mistake, said as such.
  const std::string name = option == "-h" ? "--help" : option;
  if (name.rfind("--", 0) != 0 || given.insert(name).second) return true;
  error = name + " is given twice";
  return false;
}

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
         "  --scene NAME               open another registered scene\n"
         "  --version | --help\n";
}

std::string BuildPolicy(const Options& o) {
  if (!o.start_wave || *o.start_wave <= 1 || o.build == "none") return "";
  return o.build.empty() ? AutoplayPolicyName(AutoplayPolicy::Simple) : o.build;
}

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

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  bool windowed = false, fullscreen = false, at_frame_given = false;
  std::set<std::string> given;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (!FirstTime(a, given, r.error)) return r;
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      // An empty value would quietly mean "not given"; say so instead.
      if (out.empty()) {
        r.error = "bad value for " + a + ": it is empty";
        return false;
      }
      return true;
    };
    auto whole = [&](long min, long& out) {
      std::string v;
      if (!value(v)) return false;
      if (!ParseWhole(v, min, out)) {
        r.error = "bad value for " + a + ": '" + v + "' (expected a whole number of at least " +
                  std::to_string(min) + ")";
        return false;
      }
      return true;
    };
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      long n;
      if (!whole(1, n)) return r;
      o.frames = n;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--policy") {
      if (!value(o.policy)) return r;
      if (!ParseAutoplayPolicy(o.policy)) {
        r.error =
            "bad value for --policy: '" + o.policy + "' (expected " + AutoplayPolicyNames() + ")";
        return r;
      }
    } else if (a == "--invulnerable") {
      o.invulnerable = true;
    } else if (a == "--start-wave") {
      std::string v;
      long n = 0;
      if (!value(v)) return r;
      if (!ParseWhole(v, 1, n) || n > kMaxStartWave) {
        r.error = "bad value for --start-wave: '" + v + "' (expected a whole number from 1 to " +
                  std::to_string(kMaxStartWave) + ")";
        return r;
      }
      o.start_wave = n;
    } else if (a == "--build") {
      if (!value(o.build)) return r;
      if (o.build != "none" && !ParseAutoplayPolicy(o.build)) {
        std::string names;
        for (AutoplayPolicy p : {AutoplayPolicy::Simple, AutoplayPolicy::Skilled,
                                 AutoplayPolicy::Varied})
          names += std::string(AutoplayPolicyName(p)) + ", ";
        r.error = "bad value for --build: '" + o.build + "' (expected " + names + "or none)";
        return r;
      }
    } else if (a == "--waves") {
      long n;
      if (!whole(1, n)) return r;
      o.waves = n;
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return r;
      uint64_t s;
      if (!ParseSeed(v, s)) {
        r.error = "bad value for --seed: '" + v + "' (expected a whole number of at least 0)";
        return r;
      }
      o.seed = s;
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return r;
    } else if (a == "--lang") {
      if (!value(o.lang)) return r;
      if (o.lang != "en" && o.lang != "pt-BR" && o.lang != "es") {
        r.error = "bad value for --lang: '" + o.lang + "' (expected en, pt-BR or es)";
        return r;
      }
    } else if (a == "--windowed") {
      windowed = true;
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      fullscreen = true;
      o.fullscreen = true;
    } else if (a == "--scene") {
      if (!value(o.scene)) return r;
    } else if (a == "--record") {
      if (!value(o.record)) return r;
    } else if (a == "--replay") {
      if (!value(o.replay)) return r;
    } else if (a == "--report") {
      if (!value(o.report)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return r;
      if (!IsScreenshotName(o.screenshot)) {
        r.error = "bad value for --screenshot: '" + o.screenshot +
                  "' (expected a .png, .jpg or .jpeg file)";
        return r;
      }
    } else if (a == "--at-frame") {
      if (!whole(1, o.at_frame)) return r;
      at_frame_given = true;
    } else if (a == "--screenshot-dir") {
      if (!value(o.screenshot_dir)) return r;
    } else if (a == "--screenshot-every") {
      if (!whole(1, o.screenshot_every)) return r;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else {
      r.error = "unknown option: " + a + " (see --help)";
      return r;
    }
  }
  // A recording brings its own seed, options and input.
  const char* replayed = o.seed              ? "--seed"
                         : o.start_wave      ? "--start-wave"
                         : o.waves           ? "--waves"
                         : o.frames          ? "--frames"
                         : !o.build.empty()  ? "--build"
                         : o.invulnerable    ? "--invulnerable"
                         : o.autoplay        ? "--autoplay"
                         : !o.lang.empty()   ? "--lang"
                         : !o.record.empty() ? "--record"
                         : !o.scene.empty()  ? "--scene"
                                             : nullptr;
  // The browser's page plays the built-in player in its window (a page that shows the game
  // playing itself, and the page's tests).
#ifdef __EMSCRIPTEN__
  constexpr bool kAutoplayInWindow = true;
#else
  constexpr bool kAutoplayInWindow = false;
#endif
  if (!o.replay.empty() && replayed)
    r.error = std::string(replayed) + " does not go with --replay: the recording says how it ran";
  else if (windowed && fullscreen)
    r.error = "--windowed and --fullscreen exclude each other";
  else if (o.autoplay && !o.headless && !kAutoplayInWindow)
    r.error = "--autoplay goes with --headless";
  else if (!o.policy.empty() && !o.autoplay)
    r.error = "--policy goes with --autoplay";
  else if (!o.build.empty() && !o.start_wave)
    r.error = "--build goes with --start-wave";
  else if (o.invulnerable && !o.headless)
    r.error = "--invulnerable goes with --headless";
  else if (o.waves && o.start_wave && *o.waves < *o.start_wave)
    r.error = "--waves " + std::to_string(*o.waves) + " ends before --start-wave " +
              std::to_string(*o.start_wave);
  else if (at_frame_given && o.screenshot.empty())
    r.error = "--at-frame goes with --screenshot";
  else if (at_frame_given && o.frames && o.at_frame > *o.frames)
    r.error = "--at-frame " + std::to_string(o.at_frame) +
              " comes after the last frame (--frames " + std::to_string(*o.frames) + ")";
  else if (!o.screenshot_dir.empty() && o.screenshot_every == 0)
    r.error = "--screenshot-dir needs --screenshot-every N";
  else if (o.screenshot_every > 0 && o.screenshot_dir.empty())
    r.error = "--screenshot-every goes with --screenshot-dir";
  return r;
}

}  // namespace sw::game
