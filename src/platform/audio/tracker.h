#pragma once
// A small pattern tracker: a song is a tempo and a list of note events on a grid of steps
// (four to a beat), played by a few synth instruments. Songs are rendered as seamless loops:
// notes that ring past the end carry on from the start.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace sw {

enum class Instrument { Bass, Lead, Arp, Pad, Kick, Snare, Hat, OpenHat };

/// One note on the step grid. `note` is a MIDI number (ignored by the drums).
struct NoteEvent {
  int step;
  Instrument instrument;
  int note;
  int length;  // steps
  float velocity;
};

struct Song {
  std::string name;
  int bpm = 120;
  int steps = 0;  // loop length in steps
  std::vector<NoteEvent> notes;

  /// Samples per step, rounded so the loop length is an exact number of samples.
  size_t SamplesPerStep() const;
  size_t LoopSamples() const { return SamplesPerStep() * static_cast<size_t>(steps); }
  float Seconds() const;
  /// Note events per second: how busy the arrangement is.
  float Density() const { return static_cast<float>(notes.size()) / Seconds(); }
};

/// Renders the song as one loop of exactly LoopSamples() samples.
std::vector<float> RenderSong(const Song& song);

/// Renders several songs, synthesising each instrument note they share only once, and hands
/// each loop to `done` in turn (the buffer is reused for the next song, so take what you need).
/// Every loop is identical to what RenderSong gives for that song alone.
void RenderSongs(const std::vector<Song>& songs,
                 const std::function<void(size_t index, std::vector<float>& loop)>& done);

}  // namespace sw
