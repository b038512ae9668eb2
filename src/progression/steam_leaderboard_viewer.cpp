/*
 * Shows the board in a column of labels, with two tabs whose colours mark the chosen one.
 * SetupData may come before or after Awake: it keeps the world board and fills the rows at once,
 * and Awake, finding that board, fills them again instead of writing the waiting text. Both ways
 * go through ShowBoard, which drops unused places, and UpdateScoreboard, which writes the labels.
 * The tabs change colours only; the rows come from the world board.
 */
#include "progression/steam_leaderboard_viewer.h"

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"

namespace sw {

namespace {

constexpr Color kChosenTab{0.8862745f, 0.23921569f, 0.23921569f, 1};

ui::Text* LabelIn(ui::Button* button) {
  return button ? button->gameObject()->GetComponentInChildren<ui::Text>(true) : nullptr;
}

}  // namespace

void SteamLeaderboardViewer::Awake() {
  if (ui::Text* label = LabelIn(countryBtn.get())) label->text = "Country";
  worldTxt = LabelIn(worldBtn.get());
  countryTxt = LabelIn(countryBtn.get());
  if (ui::Button* b = worldBtn.get()) b->onClick.Add(this, &SteamLeaderboardViewer::DisplayWorld);
  if (ui::Button* b = countryBtn.get())
    b->onClick.Add(this, &SteamLeaderboardViewer::DisplayCountry);
  // A board handed over while the screen was still hidden is not covered up again.
  if (_worldData) {
    ShowBoard();
    return;
  }
  for (size_t i = 0; i < highscore_text.size(); ++i)
    if (ui::Text* row = highscore_text[i].get())
      row->text = std::to_string(i + 1) + ". Fetching...";
}

void SteamLeaderboardViewer::Start() {
  DisplayWorld();
}

// The selection is cleared first, so nothing stays selected when there is no restart button.
void SteamLeaderboardViewer::OnEnable() {
  if (ui::EventSystem* events = ui::EventSystem::current()) {
    events->SetSelectedGameObject(nullptr);
    if (ui::Button* b = restartBtn.get()) events->SetSelectedGameObject(b->gameObject());
  }
}

void SteamLeaderboardViewer::DisplayWorld() {
  if (ui::Text* t = worldTxt.get()) t->color = kChosenTab;
  if (ui::Text* t = countryTxt.get()) t->color = Color::White();
}

void SteamLeaderboardViewer::DisplayCountry() {
  // Without a country board the world tab stays marked.
  if (!_countryData) return;
  if (ui::Text* t = worldTxt.get()) t->color = Color::White();
  if (ui::Text* t = countryTxt.get()) t->color = kChosenTab;
}

void SteamLeaderboardViewer::SetupData(std::vector<Data> worldData,
                                       std::optional<std::vector<Data>> countryData) {
  // Must be set before ShowBoard, which reads it unchecked.
  _worldData = std::move(worldData);
  if (!countryData) {
    if (ui::Button* b = worldBtn.get()) b->gameObject()->SetActive(false);
    if (ui::Button* b = countryBtn.get()) b->gameObject()->SetActive(false);
    if (GameObject* r = refreshing.get()) r->SetActive(false);
  } else {
    _countryData = std::move(countryData);
  }
  ShowBoard();
}

void SteamLeaderboardViewer::ShowBoard() {
  // The player sees the places right after saving instead of the waiting text; a place never
  // written reads "No Record" rather than a score of 0.
  std::vector<Data> results;
  // Both tests must fail to drop a place, so a named player with score 0 keeps a row.
  for (const Data& d : *_worldData)
    if (d.Score != 0 || d.Username != Scoreboards::Scoreboard::kEmptyName) results.push_back(d);
  UpdateScoreboard(results);
}

void SteamLeaderboardViewer::UpdateScoreboard(const std::vector<Data>& data) {
  // Rows lead, not data: with 3 labels and 1 result, rows 2 and 3 read "No Record", and results
  // past the last label are left out.
  for (size_t i = 0; i < highscore_text.size(); ++i) {
    ui::Text* row = highscore_text[i].get();
    if (!row) continue;
    const std::string place = std::to_string(i + 1);
    row->text = i < data.size()
                    ? place + ". " + data[i].Username + "......" + std::to_string(data[i].Score)
                    : place + ". No Record";
  }
}

}  // namespace sw
