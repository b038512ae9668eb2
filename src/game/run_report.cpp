/*
 * Turns a run's summary and timings into JSON and puts text where a path points. WriteRunReport
 * joins the two halves. WriteReportText chooses between a standard stream, a direct write into an
 * existing special file, and an atomic replacement; each way reports failure as false with the
 * reason in `error`.
 */
#include "game/run_report.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/files/files.h"

namespace sw::game {
namespace {

bool WriteToStream(std::ostream& out, const std::string& text, const char* name,
                   std::string& error) {
  // Flushed before the check, because a failure behind the buffer, such as a full disk, shows in
  // the stream's state only then.
  out << text << std::flush;
  if (out) return true;
  error = std::string("cannot write to ") + name;
  return false;
}

// Devices and pipes have no temporary file beside them to rename over: they take the text as
// it is, and stay what they are.
bool WriteInPlace(const std::string& path, const std::string& text, std::string& error) {
  // Without O_CREAT, a path that has vanished since the caller's check is an error and not a new
  // regular file.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    // A write may take only part of the text: if 4096 of 5000 bytes go through, the next round
    // sends the remaining 904.
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so EIO stands in. The message is made before close, which may
      // change errno.
      error = "cannot write " + path + ": " + std::strerror(n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

nlohmann::json RunReportJson(const RunSummary& run, const Engine::Perf& perf) {
  nlohmann::json j;
  j["seed"] = run.seed;
  j["end"] = run.end;
  j["frames"] = run.frames;
  j["steps"] = run.steps;
  j["perf"] = {
      {"step_us_p50", std::lround(perf.step_us.Percentile(50))},
      {"step_us_p99", std::lround(perf.step_us.Percentile(99))},
      {"frame_us_p50", std::lround(perf.frame_us.Percentile(50))},
      {"frame_us_p99", std::lround(perf.frame_us.Percentile(99))},
      {"peak_bodies", perf.peak_bodies},
  };
  return j;
}

bool WriteReportText(const std::string& path, const std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  if (path == "-" || path == "/dev/stdout")
    return WriteToStream(std::cout, text, path.c_str(), error);
  if (path == "/dev/stderr") return WriteToStream(std::cerr, text, path.c_str(), error);
  struct stat st {};
  // stat follows links, so a link to a device counts as the device. A path that does not exist
  // fails here and goes on to the replacement below.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) {
      error = "cannot write " + path + ": " + std::strerror(EISDIR);
      return false;
    }
    return WriteInPlace(path, text, error);
  }
  fs::path target = path;
  std::error_code ec;
  // Resolved first, so that the replacement lands on the file behind the link. If that cannot be
  // resolved, the path is used as given.
  if (fs::is_symlink(target, ec)) {
    fs::path resolved = fs::canonical(target, ec);
    if (!ec) target = resolved;
  }
  if (target.has_parent_path() && !files::CreateFolder(target.parent_path(), &error)) return false;
  return files::WriteFileAtomic(target, text, &error);
}

bool WriteRunReport(const std::string& path, const RunSummary& run, const Engine::Perf& perf,
                    std::string& error) {
  return WriteReportText(path, RunReportJson(run, perf).dump(2) + "\n", error);
}

}  // namespace sw::game
