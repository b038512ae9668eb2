/*
 * Names, writes, prunes and reads the recording files on disk. Reading goes in three steps: the
 * bytes are gathered in chunks and refused early when their head or size rules them out, then
 * decoded, then compared with this game's version and data. Errors found in the contents get the
 * file's path put in front. Nothing is kept between calls.
 */
#include "replay/recording_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/files/files.h"

namespace sw::replay {

namespace fs = std::filesystem;

fs::path RecordingsFolder() {
  return files::DataFolder() / "replays";
}

fs::path NewRecordingPath(uint64_t seed) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  // UTC from year down to second, all of fixed width, so these stamps sort by name as they do by
  // time.
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  fs::path base = RecordingsFolder() / ("run-" + std::string(stamp) + "-" + std::to_string(seed));
  // Two runs in one second with one seed still get a file each.
  fs::path path = base.string() + kRecordingExtension;
  // The second file gets "-2", the third "-3". The name is only chosen here; no file is made.
  for (int i = 2; files::FileExists(path); ++i)
    path = base.string() + "-" + std::to_string(i) + kRecordingExtension;
  return path;
}

int PruneRecordings(const fs::path& folder, size_t keep) {
  std::vector<std::pair<fs::file_time_type, fs::path>> found;
  std::error_code ec;
  // A folder that cannot be opened sets `ec`, the loop does not run, and the result is 0.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    // Other files in the folder are neither counted towards `keep` nor deleted.
    if (!it->is_regular_file(ec) || it->path().extension() != kRecordingExtension) continue;
    found.emplace_back(it->last_write_time(ec), it->path());
  }
  if (found.size() <= keep) return 0;
  // Newest first; names (which hold the time) settle equal times.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first > b.first : a.second > b.second;
  });
  int removed = 0;
  // With five recordings and `keep` 2, the entries 2, 3 and 4 go, which are the three oldest.
  for (size_t i = keep; i < found.size(); ++i) removed += files::DeleteFile(found[i].second);
  return removed;
}

bool WriteRecordingFile(const fs::path& path, const std::string& bytes, std::string& error) {
  // A bare file name has no parent path, so there is no folder to make.
  if (!path.parent_path().empty() && !files::CreateFolder(path.parent_path(), &error)) return false;
  return files::WriteFileAtomic(path, bytes, &error);
}

namespace {

// The file's bytes, checked as they come: what is no recording, or too large for one, is
// refused without reading on.
bool ReadRecordingBytes(const fs::path& path, std::string& bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the recording " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  std::string why;
  bool ok = true;
  char chunk[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal broke off the read before any byte came; it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read the recording " + path.string() + ": " + std::strerror(errno);
      ok = false;
      // Leaves the loop instead of returning, so that the descriptor is closed below.
      break;
    }
    // An empty file also ends here with success; DecodeRecording then refuses it.
    if (n == 0) break;
    bytes.append(chunk, static_cast<size_t>(n));
    // Gets all bytes so far, not just the chunk, because a read may return fewer bytes than the
    // head needs.
    if (!CheckRecordingHead(bytes, why)) {
      ok = false;
    } else if (bytes.size() > kMaxRecordingBytes) {
      why = "larger than " + std::to_string(kMaxRecordingBytes >> 20) +
            " MiB, more than any run records; not read";
      ok = false;
    }
    if (!ok) {
      error = path.string() + ": " + why;
      break;
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool ReadPlayableRecording(const fs::path& path, const std::string& data_hash, Recording& out,
                           std::string& error) {
  std::string bytes, why;
  if (!ReadRecordingBytes(path, bytes, error)) return false;
  // CheckPlayable runs only on a recording that decoded whole. If it refuses, `out` is already
  // filled although the result is false.
  if (!DecodeRecording(bytes, out, why) || !CheckPlayable(out, SPELLWAVE_VERSION, data_hash, why)) {
    error = path.string() + ": " + why;
    return false;
  }
  return true;
}

}  // namespace sw::replay
