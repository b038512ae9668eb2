/*
 * Downloads one run's recording, keeps it as a file only if it can be played, and leaves its path
 * for the program to pick up. Watch starts the Fetch routine, which waits frame by frame for the
 * request, passes the body to KeepPlayableRecording and then either has Say show the reason or
 * stores the path in watch_request. TakeBoardRunWatch hands that path out once.
 */
#include "leaderboard/lb_watch_run.h"

#include <fcntl.h>
#include <unistd.h>

#include "leaderboard/leaderboard_settings.h"
#include "platform/files/files.h"
#include "platform/http/http.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "replay/data_hash.h"
#include "replay/recording.h"
#include "replay/recording_files.h"

namespace sw {
namespace {

std::optional<std::string> watch_request;

}  // namespace

void RequestBoardRunWatch(std::string path) { watch_request = std::move(path); }
std::optional<std::string> TakeBoardRunWatch() {
  auto r = std::move(watch_request);
  watch_request.reset();
  return r;
}

std::optional<std::string> KeepPlayableRecording(const std::string& bytes, std::string& why) {
  if (bytes.size() > replay::kMaxRecordingBytes) {
    why = "the recording is larger than any run records";
    return std::nullopt;
  }
  const std::filesystem::path folder = files::DataFolder() / "board_runs";
  if (!files::CreateFolder(folder, &why)) return std::nullopt;
  // Readable by this user alone, under a name nobody else picks.
  std::string path = (folder / ("watch-XXXXXX" + std::string(replay::kRecordingExtension))).string();
  // mkstemps replaces the six X's in place, so `path` holds the real name afterwards; its second
  // argument is the length of the extension that follows them.
  const int fd = mkstemps(path.data(), static_cast<int>(std::string(replay::kRecordingExtension).size()));
  if (fd < 0) {
    why = "no temporary file for the recording";
    return std::nullopt;
  }
  bool written = true;
  // write may take fewer bytes than asked, so the loop continues from `at`; a zero or negative
  // result counts as a failure.
  for (size_t at = 0; written && at < bytes.size();) {
    const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) written = false;
    else at += static_cast<size_t>(n);
  }
  close(fd);
  replay::Recording recording;
  if (!written) why = "the recording could not be kept";
  if (!written || !replay::ReadPlayableRecording(
                      path, replay::DataFilesHash(replay::GameDataFolder()), recording, why)) {
    // The file has existed since mkstemps, so a refusal has to remove it; on success it stays for
    // the caller.
    files::DeleteFile(path);
    return std::nullopt;
  }
  return path;
}

void LB_WatchRun::Say(const std::string& why) {
  std::string text = Localization::GetText("Leaderboard", "watch_unplayable");
  if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, why);
  if (ui::Text* t = messageText.get()) t->text = text;
  Log::Warning("Leaderboard: a run of the board cannot be watched: " + why);
}

void LB_WatchRun::Watch(long long run) {
  if (fetching_ || run <= 0 || !LeaderboardSettings::Current().IsSetUp()) return;
  fetching_ = true;
  if (ui::Text* t = messageText.get()) t->text = Localization::GetText("UI", "loading");
  StartRoutine(Fetch(run));
}

Routine LB_WatchRun::Fetch(long long run) {
  const LeaderboardSettings settings = LeaderboardSettings::Current();
  HttpOptions options;
  options.extra_ca_file = settings.ca_file;
  options.timeout_seconds = settings.timeout_seconds;
  // The cap is 4 x 1,048,576 = 4,194,304 bytes; a body reported as truncated is refused below.
  options.max_body_bytes = size_t{4} << 20;
  std::unique_ptr<HttpRequest> request =
      Http::Get(settings.url + kRecordingPath + std::to_string(run), options);
  while (!request->done()) co_await NextFrame{};
  // Cleared before the outcome is looked at, so Watch works again after a failure as well.
  fetching_ = false;
  if (request->transportFailed() || request->status() != 200 || request->truncated()) {
    Say(request->transportFailed() ? "the board is out of reach"
                                   : "the board did not send it (HTTP " +
                                         std::to_string(request->status()) + ")");
    co_return;
  }
  std::string why;
  const std::optional<std::string> path = KeepPlayableRecording(request->body(), why);
  if (!path) {
    Say(why);
    co_return;
  }
  if (ui::Text* t = messageText.get()) t->text.clear();
  RequestBoardRunWatch(*path);
}

}  // namespace sw
