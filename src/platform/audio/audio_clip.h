#pragma once
// AudioClip: a named piece of mono 16-bit PCM at 44.1 kHz, made by the SoundBank. A clip of the
// bank is made on first need: nothing is synthesised for a run that never plays it (headless).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/tasks/once_work.h"

namespace sw {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  /// Makes a clip's samples.
  using Make = std::function<std::vector<int16_t>()>;
  /// Samples made once, by whichever thread needs them first (shared with a worker making them
  /// ahead of need).
  struct Pcm {
    OnceWork work;
    std::vector<int16_t> samples;
  };

  AudioClip(std::string name, std::vector<int16_t> samples, bool is_loop = false)
      : name_(std::move(name)), pcm_(std::make_shared<Pcm>()), is_loop_(is_loop) {
    pcm_->work.Do([&] { pcm_->samples = std::move(samples); });
  }
  /// A clip whose samples `make` makes on first need into `pcm`. `seconds` stands for its length
  /// until then (0: unknown, and asking for the length makes the samples).
  AudioClip(std::string name, bool is_loop, float seconds, std::shared_ptr<Pcm> pcm, Make make)
      : name_(std::move(name)),
        pcm_(std::move(pcm)),
        make_(std::move(make)),
        seconds_(seconds),
        is_loop_(is_loop) {}

  /// The resource name the clip is found by ("ButtonClickSfx").
  const std::string& name() const { return name_; }
  /// Mono samples, made now if they are not yet; a looping clip's last sample runs on into its
  /// first. Any thread may ask.
  const std::vector<int16_t>& samples() const {
    pcm_->work.Do([&] { pcm_->samples = make_(); });
    return pcm_->samples;
  }
  /// The samples are made already (never waits).
  bool made() const { return pcm_->work.done(); }
  /// samples() as work for another thread: it holds what it needs, so it may outlive the clip.
  std::function<const std::vector<int16_t>&()> SamplesLater() const {
    return [pcm = pcm_, make = make_]() -> const std::vector<int16_t>& {
      pcm->work.Do([&] { pcm->samples = make(); });
      return pcm->samples;
    };
  }
  /// Length in seconds: exact once the samples are made, before that the length the recipe
  /// declares.
  float length() const {
    if (!made() && seconds_ > 0) return seconds_;
    return static_cast<float>(samples().size()) / kSampleRate;
  }
  /// Made to be played on a loop (music, footsteps, ambience): its end joins its start.
  bool isLoop() const { return is_loop_; }

 private:
  std::string name_;
  std::shared_ptr<Pcm> pcm_;
  Make make_;
  float seconds_ = 0;
  bool is_loop_;
};

}  // namespace sw
