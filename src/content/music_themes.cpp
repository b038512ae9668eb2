#include "content/music_themes.h"

#include <array>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_bank.h"

namespace sw::content {
namespace {

constexpr int kStepsPerBar = 16;
constexpr int kBarsPerSection = 8;
constexpr float kMinSeconds = 60;

struct MotifNote {
  int step;    // within the four-bar phrase (0..63)
  int degree;  // scale degree above the tonic; 7 is the octave
  int length;  // steps
};

struct Theme {
  const char* easy_name;
  const char* hard_name;
  int root;                   // MIDI tonic of the bass
  std::array<int, 7> scale;   // semitones above the tonic
  std::array<int, 4> chords;  // scale degree of each bar's triad in the phrase
  int bpm_easy;
  int bpm_hard;
  std::vector<MotifNote> motif;  // the tune that names the theme, four bars long
};

constexpr std::array<int, 7> kHarmonicMinor = {0, 2, 3, 5, 7, 8, 11};
constexpr std::array<int, 7> kNaturalMinor = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kPhrygian = {0, 1, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Each theme: its two track names, tonic, scale, chords and tempi, then the motif as
// {step, degree, length} notes.
const std::vector<Theme>& Themes() {
  // clang-format off
  static const std::vector<Theme> themes = {
    // A harmonic minor, i VI iv V: a marching spell with the leading tone's sting.
    {"Music1Easy", "Music1Hard", 45, kHarmonicMinor, {0, 5, 3, 4}, 104, 136,
     {{0, 4, 6}, {6, 3, 2}, {8, 2, 4}, {12, 0, 4}, {16, 5, 6}, {22, 4, 2}, {24, 2, 8}, {32, 3, 4},
      {36, 5, 4}, {40, 7, 6}, {46, 6, 2}, {48, 6, 4}, {52, 4, 4}, {56, 1, 4}, {60, -1, 4}}},
    // D natural minor, i VII VI VII: a syncopated night hunt.
    {"Music2Easy", "Music2Hard", 38, kNaturalMinor, {0, 6, 5, 6}, 96, 126,
     {{0, 0, 3}, {3, 2, 3}, {6, 4, 2}, {8, 3, 3}, {11, 2, 5}, {16, 1, 3}, {19, 2, 3}, {22, 3, 2},
      {24, 4, 8}, {32, 0, 3}, {35, 2, 3}, {38, 4, 2}, {40, 7, 3}, {43, 6, 5}, {48, 5, 3},
      {51, 4, 3}, {54, 3, 2}, {56, 4, 8}}},
    // E phrygian, i bII i bVII: the flat second of a storm coming in.
    {"Music3Easy", "Music3Hard", 40, kPhrygian, {0, 1, 0, 6}, 112, 146,
     {{0, 0, 2}, {2, 1, 2}, {4, 0, 4}, {8, 4, 4}, {12, 5, 2}, {14, 4, 2}, {16, 1, 4}, {20, 0, 4},
      {24, -1, 8}, {32, 0, 2}, {34, 1, 2}, {36, 0, 4}, {40, 4, 2}, {42, 5, 2}, {44, 7, 4},
      {48, 8, 4}, {52, 7, 4}, {56, 6, 8}}},
    // C dorian, i IV vi° v: a slow ritual chant of long notes, the raised sixth its colour.
    {"Music4Easy", "Music4Hard", 36, kDorian, {0, 3, 5, 4}, 100, 130,
     {{0, 7, 8}, {8, 6, 4}, {12, 5, 4}, {16, 4, 12}, {28, 2, 4}, {32, 3, 8}, {40, 4, 4},
      {44, 5, 4}, {48, 4, 8}, {56, 2, 4}, {60, 1, 4}}},
  };
  // clang-format on
  return themes;
}

int Note(const Theme& t, int degree, int octave_offset) {
  int oct = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
  int idx = degree - oct * 7;
  return t.root + octave_offset + t.scale[static_cast<size_t>(idx)] + 12 * oct;
}

enum class Section { Intro, A, B, Break };

// The order sections come in; a track takes as many as it needs to pass a minute.
constexpr Section kForm[] = {Section::Intro, Section::A, Section::B, Section::Break,
                             Section::A,     Section::B, Section::A, Section::B};

void Drums(Song& s, int bar0, Section sec, bool hard, bool last_bar) {
  auto hit = [&](int step, Instrument i, float v) { s.notes.push_back({bar0 + step, i, 0, 1, v}); };
  if (sec == Section::Break) {
    for (int q = 0; q < 16; q += 4) hit(q, Instrument::Hat, 0.6f);
    return;
  }
  if (hard) {
    for (int q = 0; q < 16; q += 4) hit(q, Instrument::Kick, 1);
    hit(7, Instrument::Kick, 0.6f);
    hit(10, Instrument::Kick, 0.7f);
    for (int q = 0; q < 16; ++q) hit(q, Instrument::Hat, q % 2 ? 0.55f : 1.f);
    hit(14, Instrument::OpenHat, 0.8f);
  } else {
    hit(0, Instrument::Kick, 1);
    hit(8, Instrument::Kick, 0.9f);
    if (sec != Section::Intro) hit(11, Instrument::Kick, 0.6f);
    for (int q = 0; q < 16; q += 2) hit(q, Instrument::Hat, q % 4 ? 0.6f : 1.f);
  }
  if (sec == Section::Intro && !last_bar) return;
  if (last_bar) {
    // A fill leads into the next section: a roll on the hard track, two hits on the easy one.
    if (hard)
      for (int q = 8; q < 16; ++q) hit(q, Instrument::Snare, 0.4f + 0.07f * (q - 8));
    else {
      hit(4, Instrument::Snare, 1);
      hit(12, Instrument::Snare, 0.9f);
      hit(14, Instrument::Snare, 0.7f);
    }
    return;
  }
  hit(4, Instrument::Snare, 1);
  hit(12, Instrument::Snare, 1);
  if (hard) hit(15, Instrument::Snare, 0.35f);
}

void Bass(Song& s, const Theme& t, int bar0, int chord, Section sec, bool hard) {
  const int root = Note(t, chord, 0);
  if (sec == Section::Break) {
    s.notes.push_back({bar0, Instrument::Bass, root, 16, 0.9f});
    return;
  }
  if (hard) {
    // Driving sixteenths with the octave on the off-beats.
    for (int q = 0; q < 16; ++q)
      s.notes.push_back(
          {bar0 + q, Instrument::Bass, root + (q % 4 == 2 ? 12 : 0), 1, q % 4 == 0 ? 1.f : 0.75f});
  } else {
    const int fifth = Note(t, chord + 4, 0);
    const int line[] = {root, root, root + 12, root, fifth, root, root + 12, fifth};
    for (int q = 0; q < 8; ++q)
      s.notes.push_back({bar0 + 2 * q, Instrument::Bass, line[q], 2, 0.9f});
  }
}

void Harmony(Song& s, const Theme& t, int bar0, int chord, Section sec, bool hard) {
  for (int k = 0; k < 3; ++k)
    s.notes.push_back({bar0, Instrument::Pad, Note(t, chord + 2 * k, 12), 16,
                       sec == Section::Break ? 1.3f : 1.f});
  const bool arp = sec == Section::B || sec == Section::Break || (hard && sec == Section::A);
  if (!arp) return;
  const int pattern[] = {0, 2, 4, 7, 4, 2, 0, 2};
  const int every = hard ? 1 : 2;
  for (int q = 0, i = 0; q < 16; q += every, ++i)
    s.notes.push_back({bar0 + q, Instrument::Arp, Note(t, chord + pattern[i % 8], 24), every,
                       q % 4 == 0 ? 1.f : 0.7f});
}

void Melody(Song& s, const Theme& t, int phrase0, Section sec, bool hard, bool lift) {
  if (sec != Section::A && sec != Section::B) return;
  const int octave = 24 + (lift ? 12 : 0);
  for (const MotifNote& m : t.motif) {
    const int note = Note(t, m.degree, octave);
    if (hard && m.length >= 4) {
      // The hard arrangement fills long notes with a turn: note, upper neighbour, note.
      const int third = m.length / 4;
      s.notes.push_back({phrase0 + m.step, Instrument::Lead, note, m.length - 2 * third, 1});
      s.notes.push_back({phrase0 + m.step + m.length - 2 * third, Instrument::Lead,
                         Note(t, m.degree + 1, octave), third, 0.8f});
      s.notes.push_back(
          {phrase0 + m.step + m.length - third, Instrument::Lead, note, third, 0.85f});
    } else {
      s.notes.push_back({phrase0 + m.step, Instrument::Lead, note, m.length, 1});
    }
  }
}

Song Compose(const Theme& t, bool hard) {
  Song s;
  s.name = hard ? t.hard_name : t.easy_name;
  s.bpm = hard ? t.bpm_hard : t.bpm_easy;
  const int section_steps = kStepsPerBar * kBarsPerSection;
  s.steps = 0;
  for (int i = 0; s.steps == 0 || s.Seconds() < kMinSeconds; ++i) {
    const Section sec = kForm[i % std::size(kForm)];
    const int base = i * section_steps;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
      const int bar0 = base + bar * kStepsPerBar;
      const int chord = t.chords[static_cast<size_t>(bar % 4)];
      Drums(s, bar0, sec, hard, bar == kBarsPerSection - 1);
      Bass(s, t, bar0, chord, sec, hard);
      Harmony(s, t, bar0, chord, sec, hard);
    }
    // The phrase plays twice a section; in B its answer goes up an octave.
    Melody(s, t, base, sec, hard, false);
    Melody(s, t, base + 4 * kStepsPerBar, sec, hard, sec == Section::B);
    s.steps = base + section_steps;
  }
  return s;
}

// The shop: the first theme's harmony, slow and without drums, so buying is a breather.
Song ComposeShop() {
  const Theme& t = Themes()[0];
  Song s;
  s.name = "ShopMusic";
  s.bpm = 84;
  s.steps = 16 * kStepsPerBar;
  for (int bar = 0; bar < 16; ++bar) {
    const int bar0 = bar * kStepsPerBar;
    const int chord = t.chords[static_cast<size_t>(bar % 4)];
    Harmony(s, t, bar0, chord, Section::Break, false);
    s.notes.push_back({bar0, Instrument::Bass, Note(t, chord, 0), 16, 0.7f});
    for (int q = 0; q < 16; q += 4) s.notes.push_back({bar0 + q, Instrument::Hat, 0, 1, 0.35f});
  }
  Melody(s, t, 4 * kStepsPerBar, Section::A, false, false);
  Melody(s, t, 12 * kStepsPerBar, Section::A, false, true);
  for (auto& n : s.notes)
    if (n.instrument == Instrument::Lead) n.velocity *= 0.6f;
  return s;
}

}  // namespace

const std::vector<std::string>& MusicNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Theme& t : Themes()) {
      n.push_back(t.easy_name);
      n.push_back(t.hard_name);
    }
    n.push_back("ShopMusic");
    return n;
  }();
  return names;
}

Song ComposeMusic(std::string_view name) {
  for (const Theme& t : Themes()) {
    if (name == t.easy_name) return Compose(t, false);
    if (name == t.hard_name) return Compose(t, true);
  }
  if (name == "ShopMusic") return ComposeShop();
  return Song{std::string(name), 120, 0, {}};
}

void RegisterMusicThemes() {
  for (const std::string& name : MusicNames())
    SoundBank::RegisterMusic(name, [name] { return ComposeMusic(name); });
}

}  // namespace sw::content
