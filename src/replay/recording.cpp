/*
 * Turns a Recording into the bytes of a file and back. The Put functions append fields to a string
 * and a Reader takes them off in the same order, so a change on one side needs the same change on
 * the other. EncodeRecording writes the magic, the versions, the start, the frames, the checks and
 * the end, then a SHA-256 of all of it. DecodeRecording compares that hash first, then walks every
 * field and frame once but keeps the frames encoded. FrameReader decodes them again one at a time,
 * carrying the last frame time from each to the next.
 */
#include "replay/recording.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace sw::replay {
namespace {

constexpr std::string_view kMagic{"SWREPLAY", 8};
constexpr size_t kHashSize = 32;
// Sanity bounds that keep a damaged length from asking for a huge allocation.
constexpr uint64_t kMaxText = 1 << 20;

std::array<unsigned char, kHashSize> Sha256(std::string_view bytes) {
  std::array<unsigned char, kHashSize> out{};
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), out.data(), &size, EVP_sha256(), nullptr);
  return out;
}

// ---- Writing ----

void PutVar(std::string& out, uint64_t v) {
  // Seven bits go in each byte, lowest first, with the high bit set while more follow: 300 is
  // written as 0xAC 0x02. Zero still takes one byte.
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7f) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}
void PutSigned(std::string& out, int64_t v) {
  // Folds the sign into the lowest bit, so small negative numbers stay short: 0, -1, 1, -2 become
  // 0, 1, 2, 3. Without it -1 would take ten bytes.
  PutVar(out, (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63));
}
void PutByte(std::string& out, uint8_t v) {
  out.push_back(static_cast<char>(v));
}
void PutU32(std::string& out, uint32_t v) {
  // Shifting, rather than copying memory, puts the lowest byte first whatever the machine's own
  // byte order.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutFloat(std::string& out, float v) {
  // The bit pattern is kept, not a rounded number, so the replay computes with exactly the
  // recorded value.
  PutU32(out, std::bit_cast<uint32_t>(v));
}
void PutText(std::string& out, std::string_view text) {
  // The length in bytes comes first, so a text may hold any byte, zero included.
  PutVar(out, text.size());
  out.append(text);
}
void PutDouble(std::string& out, double v) {
  PutU64(out, std::bit_cast<uint64_t>(v));
}
void PutVec(std::string& out, Vec2 v) {
  PutFloat(out, v.x);
  PutFloat(out, v.y);
}
void PutButton(std::string& out, const ButtonState& b) {
  // One bit each for held, down and up: a button held and down in the same frame is 3.
  // Reader::Button refuses anything above 7.
  PutByte(out, static_cast<uint8_t>((b.held ? 1 : 0) | (b.down ? 2 : 0) | (b.up ? 4 : 0)));
}
bool Idle(const ButtonState& b) {
  return !b.held && !b.down && !b.up;
}

void PutDevices(std::string& out, const Devices::State& d) {
  // Keys ever pressed stay in the table; only those not idle matter. Sorted, so the same state
  // writes the same bytes.
  std::vector<std::pair<std::string, ButtonState>> keys;
  for (const auto& [name, state] : d.keys)
    if (!Idle(state)) keys.emplace_back(name, state);
  // StartCheck hashes these bytes, so an order that varied would give equal states different check
  // values.
  std::sort(keys.begin(), keys.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  PutVar(out, keys.size());
  for (const auto& [name, state] : keys) {
    PutText(out, name);
    PutButton(out, state);
  }
  PutByte(out, d.any_key_down);
  PutText(out, d.text);
  PutVec(out, d.mouse_position);
  PutVec(out, d.mouse_delta);
  PutVec(out, d.mouse_wheel);
  // No count is written for the mouse buttons, nor for a pad's buttons and axes: ReadDevices fills
  // as many as the state has. Changing their number therefore changes the file's layout.
  for (const ButtonState& b : d.mouse_buttons) PutButton(out, b);
  PutVar(out, d.pads.size());
  for (const auto& pad : d.pads) {
    PutSigned(out, pad.id);
    PutText(out, pad.name);
    for (const ButtonState& b : pad.buttons) PutButton(out, b);
    for (float a : pad.axes) PutFloat(out, a);
  }
  PutVar(out, d.fingers.size());
  for (const Finger& f : d.fingers) {
    PutSigned(out, f.id);
    PutVec(out, f.position);
    PutVec(out, f.start_position);
    PutVec(out, f.delta);
    PutByte(out, static_cast<uint8_t>((f.began ? 1 : 0) | (f.ended ? 2 : 0)));
  }
  PutByte(out, d.window_focused);
}

void PutRandom(std::string& out, const Random::Saved& r) {
  PutU64(out, r.state);
  PutU64(out, r.inc);
  PutU64(out, r.seed);
  PutU64(out, r.side_seed);
  PutByte(out, r.sides_on);
  // Also written without a count, so the number of sides is part of the layout.
  for (const auto& side : r.sides) {
    PutU64(out, side.state);
    PutU64(out, side.inc);
    PutSigned(out, side.key);
    PutByte(out, side.started);
  }
}

void PutClock(std::string& out, const Time::Saved& t) {
  PutFloat(out, t.time_scale);
  PutFloat(out, t.delta);
  PutDouble(out, t.time);
  PutDouble(out, t.unscaled_time);
  PutDouble(out, t.fixed_time);
  PutDouble(out, t.accumulator);
  PutSigned(out, t.frame_count);
  PutSigned(out, t.step_count);
}

// Writes only the fields the kind uses. ReadEvent must take them in the same order; the others
// come back with their default values.
void PutEvent(std::string& out, const DeviceEvent& e) {
  using K = DeviceEvent::Kind;
  // The kind is stored as its number, as are the buttons and axes below, so reordering those enums
  // changes what existing files mean.
  PutByte(out, static_cast<uint8_t>(e.kind));
  switch (e.kind) {
    case K::Key:
      PutText(out, e.name);
      PutByte(out, e.down);
      break;
    case K::Text:
      PutText(out, e.name);
      break;
    case K::MouseMove:
    case K::MouseDelta:
    case K::MouseWheel:
    case K::ScreenSize:
      PutFloat(out, e.position.x);
      PutFloat(out, e.position.y);
      break;
    case K::MouseButton:
      PutByte(out, static_cast<uint8_t>(e.mouse_button));
      PutByte(out, e.down);
      break;
    case K::WindowFocus:
      PutByte(out, e.down);
      break;
    case K::GamepadConnect:
      PutSigned(out, e.id);
      PutText(out, e.name);
      break;
    case K::GamepadDisconnect:
      PutSigned(out, e.id);
      break;
    case K::GamepadButton:
      PutByte(out, static_cast<uint8_t>(e.pad_button));
      PutByte(out, e.down);
      PutSigned(out, e.id);
      break;
    case K::GamepadAxis:
      PutByte(out, static_cast<uint8_t>(e.pad_axis));
      PutFloat(out, e.value);
      PutSigned(out, e.id);
      break;
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
      PutSigned(out, e.id);
      PutFloat(out, e.position.x);
      PutFloat(out, e.position.y);
      break;
    case K::ReleaseAll:
      break;
  }
}

// ---- Reading: every read checks what is left, so no length in the file is trusted. ----

class Reader {
 public:
  // Keeps a view, not a copy: the bytes must outlive the Reader and any view taken from rest().
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool failed() const { return failed_; }
  bool empty() const { return rest_.empty(); }
  size_t left() const { return rest_.size(); }

  uint64_t Var() {
    uint64_t v = 0;
    // Shifts run from 0 to 63, which allows ten bytes, enough for any 64-bit value. A tenth byte
    // that still announces another ends in Fail.
    for (int shift = 0; shift < 64; shift += 7) {
      if (rest_.empty()) return Fail();
      const auto b = static_cast<uint8_t>(rest_.front());
      rest_.remove_prefix(1);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    return Fail();
  }
  int64_t Signed() {
    const uint64_t z = Var();
    // Undoes PutSigned: the lowest bit becomes a mask of all zeros or all ones. For 3, the half is
    // 1 and the mask all ones, which gives -2.
    return static_cast<int64_t>((z >> 1) ^ (~(z & 1) + 1));
  }
  uint8_t Byte() {
    if (rest_.empty()) return static_cast<uint8_t>(Fail());
    const auto b = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return b;
  }
  bool Bool() {
    const uint8_t b = Byte();
    // PutByte writes a bool as 0 or 1, so any other value means the bytes are not what the writer
    // made.
    if (b > 1) Fail();
    return b == 1;
  }
  uint32_t U32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte()) << (8 * i);
    return v;
  }
  uint64_t U64() {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
    return v;
  }
  float Float() { return std::bit_cast<float>(U32()); }
  double Double() { return std::bit_cast<double>(U64()); }
  Vec2 Vec() {
    const float x = Float();
    const float y = Float();
    return {x, y};
  }
  ButtonState Button() {
    const uint8_t b = Byte();
    if (b > 7) Fail();
    return {(b & 1) != 0, (b & 2) != 0, (b & 4) != 0};
  }
  std::string Text() {
    const uint64_t n = Var();
    // The length is checked against both limits before anything is allocated. A text of exactly
    // kMaxText bytes still passes.
    if (failed_ || n > kMaxText || n > rest_.size()) {
      Fail();
      return {};
    }
    std::string s(rest_.substr(0, n));
    rest_.remove_prefix(n);
    return s;
  }
  /// A count of things each at least `least` bytes long: never more than could fit.
  uint64_t Count(size_t least) {
    const uint64_t n = Var();
    // Dividing avoids the overflow that n * least could have. With 11 bytes left and `least` 2, up
    // to 5 things are accepted. `least` must not be 0.
    if (n > rest_.size() / least) return Fail();
    return n;
  }
  uint64_t Fail() {
    // Failure lasts: with nothing left, each later read fails as well and gives zero or an empty
    // text. Callers can thus read a row of fields and ask failed() once at the end. The 0 returned
    // lets a read function hand it straight on as its result.
    failed_ = true;
    rest_ = {};
    return 0;
  }
  std::string_view rest() const { return rest_; }

 private:
  std::string_view rest_;
  bool failed_ = false;
};

bool ReadEvent(Reader& in, DeviceEvent& e) {
  using K = DeviceEvent::Kind;
  const uint8_t kind = in.Byte();
  // ScreenSize has to remain the last kind in the enum, or this limit must move with it. An
  // unknown kind returns false without marking the Reader failed, so the caller has to act on the
  // result.
  if (kind > static_cast<uint8_t>(K::ScreenSize)) return false;
  // The slot may hold an event of an earlier frame, as DecodeRecording reuses one frame; fields
  // this kind does not read must not keep old values.
  e = {};
  e.kind = static_cast<K>(kind);
  auto vec = [&in] {
    const float x = in.Float();
    const float y = in.Float();
    return Vec2{x, y};
  };
  switch (e.kind) {
    case K::Key:
      e.name = in.Text();
      e.down = in.Bool();
      break;
    case K::Text:
      e.name = in.Text();
      break;
    case K::MouseMove:
    case K::MouseDelta:
    case K::MouseWheel:
    case K::ScreenSize:
      e.position = vec();
      break;
    case K::MouseButton: {
      const uint8_t b = in.Byte();
      // Checked before the cast, so the event never carries a button outside the enum. The pad's
      // buttons and axes below are treated the same way.
      if (b >= static_cast<uint8_t>(MouseButton::Count)) return false;
      e.mouse_button = static_cast<MouseButton>(b);
      e.down = in.Bool();
      break;
    }
    case K::WindowFocus:
      e.down = in.Bool();
      break;
    case K::GamepadConnect:
      e.id = in.Signed();
      e.name = in.Text();
      break;
    case K::GamepadDisconnect:
      e.id = in.Signed();
      break;
    case K::GamepadButton: {
      const uint8_t b = in.Byte();
      if (b >= static_cast<uint8_t>(GamepadButton::Count)) return false;
      e.pad_button = static_cast<GamepadButton>(b);
      e.down = in.Bool();
      e.id = in.Signed();
      break;
    }
    case K::GamepadAxis: {
      const uint8_t a = in.Byte();
      if (a >= static_cast<uint8_t>(GamepadAxis::Count)) return false;
      e.pad_axis = static_cast<GamepadAxis>(a);
      e.value = in.Float();
      e.id = in.Signed();
      break;
    }
    case K::TouchDown:
    case K::TouchMove:
    case K::TouchUp:
      e.id = in.Signed();
      e.position = vec();
      break;
    case K::ReleaseAll:
      break;
  }
  // The reads above go on after a failure with zeros, so this is where a cut-off event is noticed.
  return !in.failed();
}

// One frame (its frame time carried over from `dt` unless it brings its own); false when the
// bytes are not a frame.
bool ReadFrame(Reader& in, float& dt, RecordedFrame& f) {
  // The lowest bit tells whether a frame time follows, the bits above it how many events do. The
  // count is compared with the bytes left before `events` is resized to it.
  const uint64_t tag = in.Var();
  // Each event takes at least a byte.
  if (in.failed() || tag >> 1 > in.left()) return false;
  // `dt` belongs to the caller and lasts from frame to frame, so frames can only be read in order
  // from the first, starting with a `dt` of 0.
  if (tag & 1) dt = in.Float();
  f.dt = dt;
  f.events.resize(tag >> 1);
  for (DeviceEvent& e : f.events)
    if (!ReadEvent(in, e)) return false;
  return !in.failed();
}

void ReadDevices(Reader& in, Devices::State& d) {
  // A key takes at least two bytes, one for the length of its name and one for its state. For the
  // pads and fingers below, 2 is only a low bound; their loops stop at the first failed read.
  const uint64_t keys = in.Count(2);
  for (uint64_t i = 0; i < keys && !in.failed(); ++i) {
    // The name needs its own statement: an assignment evaluates its right side first, so reading
    // both in one line would take the state before the name.
    std::string name = in.Text();
    d.keys[std::move(name)] = in.Button();
  }
  d.any_key_down = in.Bool();
  d.text = in.Text();
  d.mouse_position = in.Vec();
  d.mouse_delta = in.Vec();
  d.mouse_wheel = in.Vec();
  for (ButtonState& b : d.mouse_buttons) b = in.Button();
  const uint64_t pads = in.Count(2);
  for (uint64_t i = 0; i < pads && !in.failed(); ++i) {
    auto& pad = d.pads.emplace_back();
    pad.id = static_cast<int>(in.Signed());
    pad.name = in.Text();
    for (ButtonState& b : pad.buttons) b = in.Button();
    for (float& a : pad.axes) a = in.Float();
  }
  const uint64_t fingers = in.Count(2);
  for (uint64_t i = 0; i < fingers && !in.failed(); ++i) {
    Finger& f = d.fingers.emplace_back();
    f.id = in.Signed();
    f.position = in.Vec();
    f.start_position = in.Vec();
    f.delta = in.Vec();
    const uint8_t flags = in.Byte();
    // Only the two bits PutDevices writes, began and ended, may be set.
    if (flags > 3) in.Fail();
    f.began = (flags & 1) != 0;
    f.ended = (flags & 2) != 0;
  }
  d.window_focused = in.Bool();
}

void ReadRandom(Reader& in, Random::Saved& r) {
  r.state = in.U64();
  r.inc = in.U64();
  r.seed = in.U64();
  r.side_seed = in.U64();
  r.sides_on = in.Bool();
  for (auto& side : r.sides) {
    side.state = in.U64();
    side.inc = in.U64();
    side.key = static_cast<int>(in.Signed());
    side.started = in.Bool();
  }
}

void ReadClock(Reader& in, Time::Saved& t) {
  t.time_scale = in.Float();
  t.delta = in.Float();
  t.time = in.Double();
  t.unscaled_time = in.Double();
  t.fixed_time = in.Double();
  t.accumulator = in.Double();
  t.frame_count = static_cast<long>(in.Signed());
  t.step_count = static_cast<long>(in.Signed());
  // A clock that cannot be would run the game from nonsense.
  auto sound = [](double v) { return std::isfinite(v) && v >= 0; };
  if (!sound(t.time_scale) || !sound(t.delta) || !sound(t.time) || !sound(t.unscaled_time) ||
      !sound(t.fixed_time) || !sound(t.accumulator) || t.frame_count < 0 || t.step_count < 0)
    in.Fail();
}

}  // namespace

Devices::State StartDevices(const Recording& r) {
  // Works on a copy. ReadDevices does not fill the presence flags and screen size, so in a decoded
  // recording `devices` alone would have only their defaults.
  Devices::State d = r.devices;
  d.keyboard_present = r.keyboard_present;
  d.mouse_present = r.mouse_present;
  d.touchscreen = r.touchscreen;
  d.screen_size = {static_cast<float>(r.screen_width), static_cast<float>(r.screen_height)};
  return d;
}

void EncodeFrame(std::string& out, float dt, float previous_dt,
                 const std::vector<DeviceEvent>& events) {
  // Most frames repeat the last frame time and carry no event: one byte.
  const bool new_dt = std::bit_cast<uint32_t>(dt) != std::bit_cast<uint32_t>(previous_dt);
  // The times are compared by their bits, so 0 and -0 count as different and playback gets the
  // very same value. Two events with an unchanged time give the tag 4; one event with a new time
  // gives 3, followed by the four bytes of the time.
  PutVar(out, (static_cast<uint64_t>(events.size()) << 1) | (new_dt ? 1 : 0));
  if (new_dt) PutFloat(out, dt);
  for (const DeviceEvent& e : events) PutEvent(out, e);
}

namespace {

// How the run began: every field of the header that shapes the run or what its report claims.
void PutStart(std::string& out, const Recording& r) {
  // DecodeRecording reads these fields in this order, and StartCheck hashes the same bytes. A
  // field added here changes both the layout and every recording's start value.
  PutU64(out, r.seed);
  PutSigned(out, r.utc_day);
  PutSigned(out, r.start_wave);
  PutSigned(out, r.last_wave);
  PutByte(out, r.invulnerable);
  PutText(out, r.build);
  PutText(out, r.lang);
  PutByte(out, r.keyboard_present);
  PutByte(out, r.mouse_present);
  PutByte(out, r.touchscreen);
  PutSigned(out, r.screen_width);
  PutSigned(out, r.screen_height);
  PutDevices(out, r.devices);
  PutRandom(out, r.random);
  PutClock(out, r.clock);
  PutVar(out, r.store.size());
  for (const auto& [key, value] : r.store) {
    PutText(out, key);
    PutText(out, value);
  }
}

}  // namespace

uint64_t StartCheck(const Recording& r) {
  std::string start;
  PutStart(start, r);
  const auto hash = Sha256(start);
  uint64_t v = 0;
  // Takes the first eight bytes of the hash, lowest first, so the value is the same on machines of
  // either byte order.
  for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(hash[i]) << (8 * i);
  return v;
}

std::string EncodeRecording(const Recording& r, std::string_view encoded_frames,
                            uint64_t frame_count) {
  std::string out(kMagic);
  PutU32(out, r.format);
  // The game version and data hash stand outside PutStart, so StartCheck does not depend on them;
  // CheckPlayable compares them instead.
  PutText(out, r.game_version);
  PutText(out, r.data_hash);
  PutStart(out, r);
  // Must be the exact number of frames in `encoded_frames`: the reader finds where the frames end,
  // and the checks begin, only by counting them.
  PutVar(out, frame_count);
  out.append(encoded_frames);
  PutVar(out, r.checks.size());
  for (const WaveCheck& c : r.checks) {
    PutSigned(out, c.wave);
    PutSigned(out, c.frame);
    PutU64(out, c.value);
  }
  PutText(out, r.end);
  PutText(out, r.report);
  PutU64(out, r.final_check);
  // Has to come last, since it covers everything before it, the magic included.
  const auto hash = Sha256(out);
  out.append(reinterpret_cast<const char*>(hash.data()), hash.size());
  return out;
}

// Keeps a pointer to the recording and a view of its encoded frames, so the recording must outlive
// the reader and stay unchanged meanwhile.
FrameReader::FrameReader(const Recording& r)
    : recording_(&r),
      count_(r.frames.empty() ? r.frame_count : r.frames.size()),
      rest_(r.encoded_frames) {}

bool FrameReader::Next(RecordedFrame& out) {
  if (next_ >= count_) return false;
  if (!recording_->frames.empty()) {
    out = recording_->frames[next_++];
    return true;
  }
  // Each call reads from a new Reader; only the position and the last frame time stay in the
  // object. A frame that fails to read leaves `rest_` where it was and lowers `count_`, so further
  // calls return false at once.
  Reader in(rest_);
  if (!ReadFrame(in, dt_, out)) {
    // Checked whole as the recording was read: only a recording changed since ends here.
    count_ = next_;
    return false;
  }
  rest_ = in.rest();
  ++next_;
  return true;
}

std::vector<RecordedFrame> AllFrames(const Recording& r) {
  std::vector<RecordedFrame> out;
  FrameReader frames(r);
  for (RecordedFrame f; frames.Next(f);) out.push_back(std::move(f));
  return out;
}

std::string EncodeRecording(const Recording& r) {
  // A recording read from a file passes its frame bytes on unchanged. One with no frames of either
  // kind goes on below and is written with a count of 0.
  if (r.frames.empty() && r.frame_count > 0)
    return EncodeRecording(r, r.encoded_frames, r.frame_count);
  std::string frames;
  // Matches the 0 that FrameReader and DecodeRecording start from. A first frame whose time is
  // exactly 0 therefore writes no time.
  float previous = 0;
  for (const RecordedFrame& f : r.frames) {
    EncodeFrame(frames, f.dt, previous, f.events);
    previous = f.dt;
  }
  return EncodeRecording(r, frames, r.frames.size());
}

bool CheckRecordingHead(std::string_view head, std::string& error) {
  // Compares only as many bytes as have come so far: "SWR" passes, and so does an empty head,
  // since neither shows yet that the file is something else.
  if (head.substr(0, kMagic.size()) != kMagic.substr(0, std::min(head.size(), kMagic.size()))) {
    error = "not a Spellwave recording";
    return false;
  }
  // The format takes the four bytes after the magic, so fewer than 12 bytes cannot rule it out.
  if (head.size() < kMagic.size() + 4) return true;
  Reader in(head.substr(kMagic.size(), 4));
  const uint32_t format = in.U32();
  if (format != kFormatVersion) {
    // Nothing past the version can be trusted to mean what this build reads it as.
    error = "the recording is in format " + std::to_string(format) + "; this game reads format " +
            std::to_string(kFormatVersion);
    return false;
  }
  return true;
}

bool DecodeRecording(std::string_view bytes, Recording& r, std::string& error) {
  // A file shorter than the magic that begins like it is a recording cut off.
  if (bytes.empty() || bytes.substr(0, kMagic.size()) != kMagic.substr(0, bytes.size())) {
    error = "not a Spellwave recording";
    return false;
  }
  // Magic and hash alone take 40 bytes.
  if (bytes.size() < kMagic.size() + kHashSize) {
    error = "the recording is cut off";
    return false;
  }
  const std::string_view body = bytes.substr(0, bytes.size() - kHashSize);
  const auto hash = Sha256(body);
  // Done before any field is read, so a damaged file is reported as damaged even when its format
  // number differs too.
  if (std::memcmp(hash.data(), bytes.data() + body.size(), kHashSize) != 0) {
    error = "the recording is damaged or cut off";
    return false;
  }
  Reader in(body.substr(kMagic.size()));
  // From here on `r` is overwritten, and a later failure leaves it partly filled: use it only when
  // the result is true.
  r = {};
  r.format = in.U32();
  if (!in.failed() && r.format != kFormatVersion) {
    // Nothing past the version can be trusted to mean what this build reads it as.
    error = "the recording is in format " + std::to_string(r.format) + "; this game reads format " +
            std::to_string(kFormatVersion);
    return false;
  }
  r.game_version = in.Text();
  r.data_hash = in.Text();
  r.seed = in.U64();
  r.utc_day = in.Signed();
  r.start_wave = static_cast<int>(in.Signed());
  r.last_wave = static_cast<int>(in.Signed());
  r.invulnerable = in.Bool();
  r.build = in.Text();
  r.lang = in.Text();
  r.keyboard_present = in.Bool();
  r.mouse_present = in.Bool();
  r.touchscreen = in.Bool();
  const int64_t w = in.Signed(), h = in.Signed();
  // Tested while still 64 bits wide, as the casts to int below could turn a huge number into a
  // plausible size. The largest side accepted is 32768.
  if (w <= 0 || h <= 0 || w > 1 << 15 || h > 1 << 15) in.Fail();
  r.screen_width = static_cast<int>(w);
  r.screen_height = static_cast<int>(h);
  ReadDevices(in, r.devices);
  ReadRandom(in, r.random);
  ReadClock(in, r.clock);
  const uint64_t keys = in.Count(2);
  for (uint64_t i = 0; i < keys && !in.failed(); ++i) {
    std::string key = in.Text();
    std::string value = in.Text();
    r.store.emplace_back(std::move(key), std::move(value));
  }
  // The frames are checked whole here and kept as they are, read again in turn by FrameReader.
  r.frame_count = in.Count(1);
  // Marks where the frames begin. If 100 bytes are left here and 40 after the loop, the first 60
  // are the frames.
  const std::string_view frames_start = in.rest();
  float dt = 0;
  RecordedFrame frame;
  for (uint64_t i = 0; i < r.frame_count && !in.failed(); ++i)
    if (!ReadFrame(in, dt, frame)) in.Fail();
  // A failed Reader has nothing left, so without this test the subtraction would copy everything
  // from the first frame to the end of the body.
  if (!in.failed())
    r.encoded_frames.assign(frames_start.substr(0, frames_start.size() - in.left()));
  const uint64_t checks = in.Count(3);
  for (uint64_t i = 0; i < checks && !in.failed(); ++i) {
    WaveCheck c;
    c.wave = static_cast<int>(in.Signed());
    c.frame = static_cast<long>(in.Signed());
    c.value = in.U64();
    r.checks.push_back(c);
  }
  r.end = in.Text();
  r.report = in.Text();
  r.final_check = in.U64();
  // Bytes left over after the last field are refused too, as they mean the fields were not read
  // the way they were written.
  if (in.failed() || !in.empty()) {
    error = "the recording is damaged";
    return false;
  }
  return true;
}

bool CheckPlayable(const Recording& r, std::string_view game_version, std::string_view data_hash,
                   std::string& error) {
  // Both comparisons want exact equality; a neighbouring game version does not pass. The version
  // goes first, so when both differ its message is the one given.
  if (r.game_version != game_version) {
    error = "the recording was made by Spellwave " + r.game_version + "; this is Spellwave " +
            std::string(game_version);
    return false;
  }
  if (r.data_hash != data_hash) {
    error = "the recording was made with other data files than this game's";
    return false;
  }
  return true;
}

}  // namespace sw::replay
