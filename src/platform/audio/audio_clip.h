#pragma once
// AudioClip: a named piece of mono 16-bit PCM at 44.1 kHz, made by the SoundBank.
#include <cstdint>
#include <string>
#include <vector>

namespace sw {

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<int16_t> samples, bool is_loop = false)
      : name_(std::move(name)), samples_(std::move(samples)), is_loop_(is_loop) {}

  /// The resource name the clip is found by ("ButtonClickSfx").
  const std::string& name() const { return name_; }
  /// Mono samples; a looping clip's last sample runs on into its first.
  const std::vector<int16_t>& samples() const { return samples_; }
  /// Length in seconds.
  float length() const { return static_cast<float>(samples_.size()) / kSampleRate; }
  /// Made to be played on a loop (music, footsteps, ambience): its end joins its start.
  bool isLoop() const { return is_loop_; }

 private:
  std::string name_;
  std::vector<int16_t> samples_;
  bool is_loop_;
};

}  // namespace sw
