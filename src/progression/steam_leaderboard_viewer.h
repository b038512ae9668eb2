#pragma once
// SteamLeaderboardViewer: the score board screen of the game-over panel. It receives the board
// after a result was saved and shows one row a place ("1. Ana......12").
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "progression/scoreboard.h"

namespace sw {

namespace ui {
class Text;
class Button;
}  // namespace ui

class WaveManager;

class SteamLeaderboardViewer : public ComponentT<SteamLeaderboardViewer> {
 public:
  using Data = Scoreboards::Scoreboard::Data;

  /// The boards handed over; the country board is absent on the local board.
  std::optional<std::vector<Data>> _worldData;
  std::optional<std::vector<Data>> _countryData;
  Ref<ui::Text> worldTxt;
  Ref<ui::Text> countryTxt;
  Ref<ui::Button> worldBtn;
  Ref<ui::Button> countryBtn;
  Ref<ui::Button> restartBtn;
  Ref<GameObject> refreshing;
  Ref<WaveManager> wave_manager;
  /// One label a row, from the first place down.
  std::vector<Ref<ui::Text>> highscore_text;

  /// Shows the world tab as chosen.
  void DisplayWorld();
  /// Shows the country tab as chosen, when there is a country board.
  void DisplayCountry();
  /// Takes the boards and fills the rows from the world board; without a country board the
  /// tab buttons and the refresh mark are hidden.
  void SetupData(std::vector<Data> worldData, std::optional<std::vector<Data>> countryData);
  /// Row i reads "i+1. name......score", or "i+1. No Record" past the end of `data`.
  void UpdateScoreboard(const std::vector<Data>& data);

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 private:
  void ShowBoard();
};

}  // namespace sw
