#pragma once
// Recording: everything a run needs to be played again exactly: what it was made with (format
// and game version, a hash of the data files), how it began (seed, options, the store's values,
// the language, the random source, the clock and the devices as the run's scene was built, so a
// run that began after others in one session plays alone), each frame's time and device events,
// a check value per wave, and how it ended. Written as a compact binary file closed by a SHA-256 of
// its contents, so a file that is cut off or damaged is told apart from one that plays differently.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/devices/device_event.h"
#include "platform/devices/devices.h"

namespace sw::replay {

/// Bumped whenever the layout of the file, or what its check values cover, changes. Format 3:
/// the check values start from the header's StartCheck, and the header holds the build policy.
inline constexpr uint32_t kFormatVersion = 3;
/// The largest recording read: far past what any run records (a few bytes a frame), and small
/// enough that a file that is no recording (a device, a huge file) is refused before it is read.
inline constexpr size_t kMaxRecordingBytes = size_t{64} << 20;
/// The file name ending of recordings.
inline constexpr const char* kRecordingExtension = ".swreplay";

/// One frame: the real time it stood for and the device events that reached the game in it.
struct RecordedFrame {
  float dt = 0;
  std::vector<DeviceEvent> events;
};

/// The check value of the game's state at the end of a wave.
struct WaveCheck {
  int wave = 0;
  long frame = 0;
  uint64_t value = 0;
};

struct Recording {
  uint32_t format = kFormatVersion;
  std::string game_version;
  std::string data_hash;
  uint64_t seed = 0;
  int64_t utc_day = 0;  // days since 1970-01-01 (UTC) when the run began: the daily run's date
  int start_wave = 0;   // 0 for the first wave
  int last_wave = 0;    // the --waves stop, 0 for none
  bool invulnerable = false;
  std::string build;  // the policy that took the shops before a late start, "" for none
  std::string lang;  // "" = the stored language
  bool keyboard_present = true, mouse_present = true, touchscreen = false;
  int screen_width = 1920, screen_height = 1080;
  /// The rest of the devices' state as the run began: held keys and buttons, the pointer, the
  /// game controllers and fingers (the presence flags and screen size are the fields above).
  Devices::State devices;
  Random::Saved random;
  Time::Saved clock;
  /// The store's values when the run began, key and text.
  std::vector<std::pair<std::string, std::string>> store;
  /// The frames of a recording being made or built (EncodeRecording writes them).
  std::vector<RecordedFrame> frames;
  /// The frames of a recording read from a file, as the file holds them (DecodeRecording
  /// leaves `frames` empty): a long run takes its file's size in memory, not many times more.
  /// FrameReader reads them one after another.
  std::string encoded_frames;
  uint64_t frame_count = 0;
  std::vector<WaveCheck> checks;
  std::string end;           // how the run ended ("death", "quit", ...)
  std::string report;        // the run report's game part as compact JSON
  uint64_t final_check = 0;  // the check value of the game's state at the end
};

/// Reads the frames of a recording in order: `frames` when it has them, else its encoded frames.
class FrameReader {
 public:
  explicit FrameReader(const Recording& recording);
  /// How many frames there are.
  uint64_t count() const { return count_; }
  /// The next frame; false past the last one.
  bool Next(RecordedFrame& out);

 private:
  const Recording* recording_;
  uint64_t count_ = 0, next_ = 0;
  std::string_view rest_;
  float dt_ = 0;
};

/// Every frame of a recording, decoded (for tests and tools; a playback reads them in turn).
std::vector<RecordedFrame> AllFrames(const Recording& recording);

/// The devices as the recording began, whole: `devices` with the presence flags and size.
Devices::State StartDevices(const Recording& recording);

/// A value of everything in the header that shapes the run or what its report claims (the seed,
/// the day, the waves, the options, the devices, the random source, the clock, the store's
/// values): the run's check values start from it, so a header edited after the run was
/// recorded no longer matches its checks, even with the closing hash made again.
uint64_t StartCheck(const Recording& recording);

/// Appends one frame's bytes; `previous_dt` is the frame time before it (frames repeat it).
void EncodeFrame(std::string& out, float dt, float previous_dt,
                 const std::vector<DeviceEvent>& events);

/// The whole file: the header, `frame_count` frames already encoded by EncodeFrame (their
/// first frame's previous time is 0), the checks, the end, and the closing hash.
std::string EncodeRecording(const Recording& recording, std::string_view encoded_frames,
                            uint64_t frame_count);
/// The file of a recording whose frames are in `frames` (or, read from a file, still encoded).
std::string EncodeRecording(const Recording& recording);

/// Whether `head`, the first bytes of a file read so far, can begin a recording of this
/// build's format: false with a one-line reason as soon as they show it cannot.
bool CheckRecordingHead(std::string_view head, std::string& error);

/// Reads a file's bytes; false with a one-line reason when they are not a whole recording.
/// Says nothing about whether it can be played here (see CheckPlayable).
bool DecodeRecording(std::string_view bytes, Recording& out, std::string& error);

/// Whether this build, with data files hashing to `data_hash`, plays the recording as it was
/// made; false with a one-line reason when not.
bool CheckPlayable(const Recording& recording, std::string_view game_version,
                   std::string_view data_hash, std::string& error);

}  // namespace sw::replay
