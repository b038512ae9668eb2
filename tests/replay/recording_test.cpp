/*
 * Checks the form recordings take as bytes, in memory and without starting the game. Sample()
 * builds one filled-in recording; the tests encode it and hand the bytes to DecodeRecording whole,
 * cut short, altered, or altered under a recomputed hash. A whole recording has to come back equal
 * and encode to the same bytes again, while a refusal has to give a reason on one line. The last
 * test leaves the bytes aside and compares a recording's version and data hash with those of the
 * game about to play it.
 */
#include "replay/recording.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <random>

#include "replay/recording_files.h"

namespace sw::replay {
namespace {

Recording Sample() {
  Recording r;
  r.game_version = "1.2.3";
  r.data_hash = std::string(64, 'a');
  r.seed = 0xfeedbeefcafeULL;
  r.utc_day = 20810;
  r.start_wave = 30;
  r.last_wave = 33;
  r.invulnerable = true;
  r.lang = "pt-BR";
  r.touchscreen = true;
  r.screen_width = 1280;
  r.screen_height = 720;
  // The three flags are held, down and up, in that order: d is held on, space carries only its
  // release.
  r.devices.keys["d"] = {true, false, false};
  r.devices.keys["space"] = {false, false, true};
  r.devices.text = "é";
  // 640.5 has an exact float value, so the test can compare it without a tolerance.
  r.devices.mouse_position = {640.5f, 99};
  r.devices.mouse_buttons[0] = {true, true, false};
  auto& pad = r.devices.pads.emplace_back();
  pad.id = 3;
  pad.name = "Pad";
  pad.buttons[static_cast<int>(GamepadButton::South)].held = true;
  pad.axes[static_cast<int>(GamepadAxis::LeftX)] = -0.5f;
  Finger& finger = r.devices.fingers.emplace_back();
  finger.id = 9;
  finger.position = {1, 2};
  finger.start_position = {3, 4};
  r.devices.window_focused = false;
  // The four numbers differ from one another, so a reader that swapped two of them would be
  // noticed.
  r.random.state = 11;
  r.random.inc = 13;
  r.random.seed = 17;
  r.random.side_seed = 19;
  r.random.sides_on = true;
  r.random.sides[1] = {23, 29, 40, true};
  r.clock = {.time_scale = 0.5f,
             .delta = 1 / 60.0f,
             .time = 12.25,
             .unscaled_time = 30.5,
             .fixed_time = 12.24,
             .accumulator = 0.01,
             .frame_count = 1800,
             .step_count = 612};
  r.store = {{"soul_orbs", "120"}, {"i43_Unlocked", "True"}, {"score_0", "BOT|31"}};
  // Every kind of event, with values at the edges of their fields.
  r.frames.push_back(
      {1 / 60.0f,
       {DeviceEvent::Key("space", true), DeviceEvent::Text("ção"),
        DeviceEvent::MouseMove({-3.5f, 1079}), DeviceEvent::MouseDelta({2, -2}),
        DeviceEvent::Mouse(MouseButton::Middle, true), DeviceEvent::Wheel({0, -1.25f})}});
  // A frame with no events must still come back as a frame, or the later ones would move up by
  // one.
  r.frames.push_back({1 / 60.0f, {}});
  // The frame time changes here, from 1/60 to 0.031. Finger id 1LL << 40 needs more than 32 bits,
  // and the ids -1 and -2 are negative, so a field too narrow or without a sign would show.
  r.frames.push_back({0.031f,
                      {DeviceEvent::PadConnect(7, "Pad"),
                       DeviceEvent::PadDisconnect(-1),
                       DeviceEvent::PadButton(GamepadButton::DpadRight, false, 7),
                       DeviceEvent::PadAxis(GamepadAxis::RightTrigger, 0.75f, 7),
                       DeviceEvent::TouchDown(1LL << 40, {5, 6}),
                       DeviceEvent::TouchMove(-2, {7, 8}),
                       DeviceEvent::TouchUp(3, {9, 10}),
                       {.kind = DeviceEvent::Kind::ReleaseAll},
                       DeviceEvent::ScreenSize(1600, 900)}});
  // The frames named, 400 and 1900, lie far past the three frames above: the round trip needs no
  // check to match a stored frame. ~0ULL sets all 64 bits.
  r.checks = {{1, 400, 0x0123456789abcdefULL}, {2, 1900, ~0ULL}};
  r.end = "death";
  r.report = R"({"final_wave":2})";
  r.final_check = 0xabcdef0123ULL;
  return r;
}

// Compares these fields whatever the event's kind, so one that the kind makes no use of must also
// read back with the value it had when written.
bool SameEvent(const DeviceEvent& a, const DeviceEvent& b) {
  return a.kind == b.kind && a.name == b.name && a.down == b.down && a.position.x == b.position.x &&
         a.position.y == b.position.y && a.mouse_button == b.mouse_button &&
         a.pad_button == b.pad_button && a.pad_axis == b.pad_axis && a.value == b.value &&
         a.id == b.id;
}

TEST(Recording, ReadsBackEverythingWritten) {
  const Recording in = Sample();
  Recording out;
  std::string error;
  ASSERT_TRUE(DecodeRecording(EncodeRecording(in), out, error)) << error;
  EXPECT_EQ(out.game_version, in.game_version);
  EXPECT_EQ(out.data_hash, in.data_hash);
  EXPECT_EQ(out.seed, in.seed);
  EXPECT_EQ(out.utc_day, in.utc_day);
  EXPECT_EQ(out.start_wave, 30);
  EXPECT_EQ(out.last_wave, 33);
  EXPECT_TRUE(out.invulnerable);
  EXPECT_EQ(out.lang, "pt-BR");
  EXPECT_TRUE(out.touchscreen);
  EXPECT_EQ(out.screen_width, 1280);
  EXPECT_EQ(out.screen_height, 720);
  EXPECT_EQ(out.store, in.store);
  EXPECT_EQ(out.random, in.random);
  EXPECT_EQ(out.clock, in.clock);
  // Sample() sets the touchscreen flag and screen size on the recording and not on its devices, so
  // StartDevices has to carry them into the state it returns.
  const Devices::State d = StartDevices(out);
  EXPECT_TRUE(d.touchscreen);
  EXPECT_EQ(d.screen_size.x, 1280);
  EXPECT_TRUE(d.keys.at("d").held);
  EXPECT_TRUE(d.keys.at("space").up);
  EXPECT_EQ(d.text, "é");
  EXPECT_EQ(d.mouse_position.x, 640.5f);
  EXPECT_TRUE(d.mouse_buttons[0].down);
  ASSERT_EQ(d.pads.size(), 1u);
  EXPECT_EQ(d.pads[0].name, "Pad");
  EXPECT_TRUE(d.pads[0].buttons[static_cast<int>(GamepadButton::South)].held);
  EXPECT_EQ(d.pads[0].axes[static_cast<int>(GamepadAxis::LeftX)], -0.5f);
  ASSERT_EQ(d.fingers.size(), 1u);
  EXPECT_EQ(d.fingers[0].start_position.y, 4);
  EXPECT_FALSE(d.window_focused);
  const std::vector<RecordedFrame> frames = AllFrames(out);
  ASSERT_EQ(frames.size(), in.frames.size());
  for (size_t f = 0; f < in.frames.size(); ++f) {
    // Exact on purpose of replay: 1/60 has no exact binary value, so a time rounded on its way
    // through the file would fail here.
    EXPECT_EQ(frames[f].dt, in.frames[f].dt);
    ASSERT_EQ(frames[f].events.size(), in.frames[f].events.size());
    for (size_t e = 0; e < in.frames[f].events.size(); ++e)
      EXPECT_TRUE(SameEvent(frames[f].events[e], in.frames[f].events[e]))
          << "frame " << f << " event " << e;
  }
  // Read from a file, the frames stay as it holds them, and write back the same file.
  EXPECT_TRUE(out.frames.empty());
  // The two calls start from different forms, decoded frames in `in` and the still encoded ones in
  // `out`, and must agree byte for byte.
  EXPECT_EQ(EncodeRecording(out), EncodeRecording(in));
  ASSERT_EQ(out.checks.size(), 2u);
  EXPECT_EQ(out.checks[1].frame, 1900);
  EXPECT_EQ(out.checks[1].value, ~0ULL);
  EXPECT_EQ(out.end, "death");
  EXPECT_EQ(out.report, in.report);
  EXPECT_EQ(out.final_check, in.final_check);
}

TEST(Recording, AQuietFrameTakesOneByte) {
  std::string bytes;
  // The two equal times and the empty event list make the frame quiet. At 60 frames a second, an
  // hour of such frames takes 216,000 bytes.
  EncodeFrame(bytes, 1 / 60.0f, 1 / 60.0f, {});
  EXPECT_EQ(bytes.size(), 1u);
}

// Whatever the bytes, reading ends (no crash, no hang) with a one-line reason or a recording.
TEST(Recording, GarbageTruncationsAndFlippedBytesAreRefused) {
  const std::string good = EncodeRecording(Sample());
  Recording out;
  std::string error;
  // Clears the error first, so a reason left by an earlier call cannot pass for this one's.
  // Afterwards `error` keeps the latest reason, which the end of the test reads.
  auto refused = [&](std::string_view bytes) {
    error.clear();
    const bool read = DecodeRecording(bytes, out, error);
    return !read && !error.empty() && error.find('\n') == std::string::npos;
  };
  // Stops one byte short of the full length, since the whole recording is readable.
  for (size_t n = 0; n < good.size(); ++n)
    EXPECT_TRUE(refused(std::string_view(good).substr(0, n))) << "cut to " << n << " bytes";
  EXPECT_TRUE(refused(good + "x"));
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 dice(5);
  for (int i = 0; i < 2000; ++i) {
    std::string bad = good;
    // The mask runs from 1 to 255 and is never 0, which would leave the byte as it was and the
    // recording readable.
    bad[dice() % bad.size()] ^= static_cast<char>(1 + dice() % 255);
    EXPECT_TRUE(refused(bad));
  }
  for (int i = 0; i < 500; ++i) {
    // Lengths run from 0 to 399, so empty input can come up too.
    std::string noise(dice() % 400, '\0');
    for (char& c : noise) c = static_cast<char>(dice());
    // Some noise begins like a recording, so it reaches the parser behind the hash.
    if (i % 2) noise = std::string(good.substr(0, 8)) + noise;
    EXPECT_TRUE(refused(noise));
  }
  EXPECT_TRUE(refused("SpellwaveSpellwaveSpellwaveSpellwaveSpellwave"));
  EXPECT_NE(error.find("not a Spellwave recording"), std::string::npos) << error;
}

// Damage behind a hash made to match it (a writer with a fault, an edited file) still cannot
// make the reader overrun or allocate without end: every length is checked against what is
// left, and each kind of value against its range.
TEST(Recording, DamageBehindAMatchingHashEndsInARecordingOrAReason) {
  std::string body = EncodeRecording(Sample());
  // Drops the closing SHA-256 hash, 32 bytes, leaving the part it is computed over.
  body.resize(body.size() - 32);
  std::mt19937 dice(9);
  int refused = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string bad = body;
    // Positions start at 8, so the opening bytes stay whole and the reader gets past them. A round
    // may change fewer than three bytes, as a position can repeat or receive the value it already
    // had.
    for (int k = 0; k < 3; ++k) bad[8 + dice() % (bad.size() - 8)] = static_cast<char>(dice());
    unsigned char hash[32];
    unsigned int size = 0;
    EVP_Digest(bad.data(), bad.size(), hash, &size, EVP_sha256(), nullptr);
    bad.append(reinterpret_cast<const char*>(hash), size);
    // Both are new each round, so nothing carries over from the round before. A recording that is
    // accepted counts as a pass too.
    Recording out;
    std::string error;
    if (!DecodeRecording(bad, out, error)) {
      ++refused;
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(error.find('\n'), std::string::npos);
    }
  }
  // Most changes break the structure; a few only change a value.
  EXPECT_GT(refused, 1000);
}

TEST(Recording, OtherVersionsAndDataAreNotPlayable) {
  const Recording r = Sample();
  std::string error;
  EXPECT_TRUE(CheckPlayable(r, "1.2.3", r.data_hash, error)) << error;
  EXPECT_FALSE(CheckPlayable(r, "1.2.4", r.data_hash, error));
  EXPECT_EQ(error, "the recording was made by Spellwave 1.2.3; this is Spellwave 1.2.4");
  // The version matches here, so only the data hash can cause the refusal.
  EXPECT_FALSE(CheckPlayable(r, "1.2.3", std::string(64, 'b'), error));
  EXPECT_NE(error.find("other data files"), std::string::npos);
}

}  // namespace
}  // namespace sw::replay
