#pragma once
// LB_WatchRun: "Watch" on a row of the day's board. It fetches the verified run's recording
// from the service into a private temporary file, checks it as a local recording is checked
// (a whole recording, of this game version and these data files) and asks the program to play
// it in the replay viewer, which returns to the board when it ends; a recording that cannot be
// played is refused in one line, shown where the board shows its rank line.
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/ui/text.h"

namespace sw {

class LB_WatchRun : public ComponentT<LB_WatchRun> {
 public:
  static constexpr const char* kRecordingPath = "/api/v1/leaderboards/runs/";
  /// Where a refusal is said.
  Ref<ui::Text> messageText;

  /// Fetches run `run` and asks for it to be played; returns at once.
  void Watch(long long run);
  /// Whether a fetch is under way.
  bool fetching() const { return fetching_; }

 private:
  Routine Fetch(long long run);
  void Say(const std::string& why);
  bool fetching_ = false;
};

/// Keeps downloaded recording bytes in a private temporary file of the data folder when they
/// are a recording this game plays: its path, or none with the one-line reason in `why`.
std::optional<std::string> KeepPlayableRecording(const std::string& bytes, std::string& why);

/// The board asks for a downloaded recording to be played; the program carries it out (and
/// removes the file afterwards).
void RequestBoardRunWatch(std::string path);
std::optional<std::string> TakeBoardRunWatch();

}  // namespace sw
