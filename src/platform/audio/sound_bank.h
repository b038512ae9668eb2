#pragma once
// SoundBank: every sound of the game, synthesised from code, found by resource name. What it
// can make comes from the recipes registered with it (the game's own sounds register
// themselves at start-up). A clip is handed out at once; its samples are made when it is first
// played (or ahead of that by the workers) and kept, so a run without sound makes none.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/tracker.h"

namespace sw {

class SoundBank {
 public:
  /// Renders a sound effect as floats of roughly -1..1; the bank scales it below full scale.
  using EffectRender = std::function<std::vector<float>()>;
  /// Composes a music track; the bank renders it with the tracker as a seamless loop.
  using MusicCompose = std::function<Song()>;

  /// Registers a sound effect; `loop` for sounds made to repeat seamlessly (footsteps);
  /// `seconds`, its length as the recipe gives it, stands for the clip's length until its
  /// samples are made (0: made to be measured). A name registered again keeps its first
  /// recipe, so registering twice is harmless.
  static void RegisterEffect(const std::string& name, bool loop, EffectRender render,
                             float seconds = 0);
  /// Registers a music track under a name; the same rule for names applies.
  static void RegisterMusic(const std::string& name, MusicCompose compose);

  /// The clip of that name; its samples are made on first need. An unknown name logs a warning
  /// (once per name) and gives a short silent clip, so a missing sound never stops the game.
  static const AudioClip* Get(std::string_view name);
  /// True when the bank can make a clip of that name.
  static bool Has(std::string_view name);
  /// Every clip name, sound effects first, then music, each in the order registered.
  static std::vector<std::string> Names();
  /// Makes every clip now (start-up), so no frame later pays for it.
  static void GenerateAll();
  /// Has the shared workers make every sound effect, then every music track, and returns at
  /// once; asking for a clip before it is made makes it then, or waits for the worker making
  /// it, so each clip is made once. Like the rest of the bank, call it from the main thread.
  static void GenerateAllInBackground();
  /// Returns once every sound effect is made (making those no worker has begun).
  static void WaitForEffects();
  /// Renders one clip afresh, bypassing the cache (tests, tools). Empty for an unknown name.
  static std::vector<int16_t> Render(std::string_view name);
  /// The silent stand-in given for unknown names.
  static const AudioClip* Silent();
};

}  // namespace sw
