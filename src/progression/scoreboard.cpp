/*
 * Each place of the board is one stored text, "score;name", under the key PlaceKey gives for its
 * index. Load rebuilds LeaderboardData from those keys, and Save sorts the list, writes the places
 * back and ends in Load, so after a save the memory holds what the store really returns. The
 * callback runs last, with the reloaded board.
 */
#include "progression/scoreboard.h"

#include <algorithm>

#include "platform/log/log.h"
#include "save/save_manager.h"
#include "save/value_text.h"

namespace Scoreboards {

using Core::Management::SaveManager;

Scoreboard::Scoreboard(std::string leaderboardName, int range)
    : _range(range), board_name_(std::move(leaderboardName)) {
  GetScores();
}

// The keys depend on the place alone, so a new name reads the same places again.
void Scoreboard::Set(const std::string& leaderboardName) {
  board_name_ = leaderboardName;
  GetScores();
}

void Scoreboard::GetScores(const Callback& onCompleted) {
  Load(onCompleted, true);
}

void Scoreboard::Load(const Callback& onCompleted, bool stored) {
  const std::string empty = std::string("0;") + kEmptyName;
  // Starting from nothing, the loop adds exactly one entry a place, damaged ones included, so the
  // index in the list stays the place number.
  LeaderboardData.clear();
  for (int i = 0; i < _range; ++i) {
    const std::string text = SaveManager::GetValue(PlaceKey(i), empty);
    // "score;name": the name ends at its first ";" when it held one.
    const size_t first = text.find(';');
    std::optional<std::int32_t> score;
    if (first != std::string::npos)
      score = Core::Management::ParseIntText(std::string_view(text).substr(0, first));
    if (!score) {
      // Only an edited or damaged store gets here; the place reads as never written.
      sw::Log::Warning("Score board: place " + std::to_string(i) + " is damaged (\"" + text +
                       "\"); it reads as empty");
      LeaderboardData.emplace_back(kEmptyName, 0);
      continue;
    }
    // "12;Ana;x" has its separators at 2 and 6, so the name is the 3 characters from position 3.
    const size_t second = text.find(';', first + 1);
    LeaderboardData.emplace_back(
        text.substr(first + 1,
                    second == std::string::npos ? std::string::npos : second - first - 1),
        *score);
  }
  if (onCompleted) onCompleted(LeaderboardData, stored);
}

void Scoreboard::SaveScore(const Data& score, const Callback& onCompleted) {
  // Save writes the places in falling order, so the first match is the best entry of that name.
  auto same = std::find_if(LeaderboardData.begin(), LeaderboardData.end(),
                           [&](const Data& d) { return d.Username == score.Username; });
  if (same != LeaderboardData.end() && same->Score < score.Score)
    same->SetScore(score.Score);
  else
    LeaderboardData.push_back(score);
  Save(onCompleted);
}

void Scoreboard::Save(const Callback& onCompleted) {
  std::stable_sort(LeaderboardData.begin(), LeaderboardData.end(),
                   [](const Data& a, const Data& b) { return a.Score > b.Score; });
  bool stored = true;
  // The list may be one longer than the board: with 3 places holding 12, 9 and 0, a new 10 sorts
  // to 12, 10, 9, 0 and the last is not written.
  const int places = std::min(_range, static_cast<int>(LeaderboardData.size()));
  for (int i = 0; i < places; ++i) {
    const Data& d = LeaderboardData[static_cast<size_t>(i)];
    // SetValue stays on the right of &=, so a refused place doesn't keep the later ones from being
    // written.
    stored &= SaveManager::SetValue(PlaceKey(i), std::to_string(d.Score) + ";" + d.Username);
  }
  // A store that refused the writes is not reported as a saved result.
  Load(onCompleted, stored);
}

}  // namespace Scoreboards
