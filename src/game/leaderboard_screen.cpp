// The leaderboard, opened from the start screen: on the left the local board, the best waves
// reached on this device, read again each time the screen opens; on the right the web board's
// list panel, asked for a fresh board each time it opens, with the rank of the player's name
// (the best name of the local board). Without a web board set up the right side says, in the
// player's words, that there are no online scores. Back (and its back button) returns to the
// start screen.
//
// Keys and the gamepad step through the web board's rows, and the list follows the row in
// focus; the wheel and a finger scroll it.
#include <string>
#include <vector>

#include "game/menu_builders.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "interface/better_button.h"
#include "leaderboard/lb_controller.h"
#include "leaderboard/lb_watch_run.h"
#include "leaderboard/leaderboard_objects.h"
#include "leaderboard/ui_demo_leaderboard_entry.h"
#include "platform/core/false_restrict.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/scoreboard.h"
#include "progression/scoreboard_manager.h"
#include "replay/session.h"

namespace sw::game {
namespace {

constexpr const char* kNoRecord = Scoreboards::Scoreboard::kEmptyName;
// The local board's column, left of the web board's rows, its rows level with theirs.
constexpr Rect kLocal{20, 28, 880, 856};
constexpr float kWebLeft = kLocal.x + kLocal.w + 40;
constexpr int kLocalRows = 10;
constexpr float kRowHeight = 48, kRowStep = 54, kHeadsTop = 108;
constexpr Color kGold{1, 0.82f, 0.28f, 1};
constexpr Color kMagic{0.62f, 0.9f, 1, 1};
constexpr Color kHeadColor{0.72f, 0.66f, 0.92f, 1};
constexpr Color kRowColor{0.16f, 0.13f, 0.33f, 0.88f};

// A result the board holds: a wave reached (every run reaches wave 1), not an empty place.
bool IsResult(const Scoreboards::Scoreboard::Data& d) {
  return d.Score > 0 && d.Username != kNoRecord;
}

// Whose rank the panel shows: the name on top of the local board, the one the player plays
// under. Nobody before the first result.
std::string PlayerName() {
  std::string name;
  if (Scoreboards::Scoreboard* board = Scoreboards::ScoreboardManager::ScoreBoard()) {
    board->GetScores(nullptr);
    if (!board->LeaderboardData.empty() && IsResult(board->LeaderboardData.front()))
      name = board->LeaderboardData.front().Username;
  }
  return name;
}

// The local board's rows, filled from the store each time the screen shows.
class LocalScores : public ComponentT<LocalScores> {
 public:
  struct Row {
    Ref<GameObject> row;
    Ref<ui::Text> rank, name, wave;
  };
  std::vector<Row> rows;
  Ref<GameObject> empty_notice;

  void OnEnable() override {
    std::vector<Scoreboards::Scoreboard::Data> results;
    if (Scoreboards::Scoreboard* board = Scoreboards::ScoreboardManager::ScoreBoard()) {
      board->GetScores(nullptr);
      for (const auto& d : board->LeaderboardData)
        if (IsResult(d)) results.push_back(d);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
      const bool shown = i < results.size();
      if (GameObject* g = rows[i].row.get()) g->SetActive(shown);
      if (!shown) continue;
      SW_FALSE_RESTRICT_BEGIN
      if (ui::Text* t = rows[i].rank.get()) t->text = "#" + std::to_string(i + 1);
      SW_FALSE_RESTRICT_END
      if (ui::Text* t = rows[i].name.get()) t->text = results[i].Username;
      if (ui::Text* t = rows[i].wave.get()) t->text = std::to_string(results[i].Score);
    }
    if (GameObject* notice = empty_notice.get()) notice->SetActive(results.empty());
  }
};

// The web board's two tabs: the ordinary board, and today's board of verified daily runs.
class BoardTabs : public ComponentT<BoardTabs> {
 public:
  Ref<UI_DemoLeaderboard> view;
  Ref<ui::Text> all_label, today_label;
  Ref<GameObject> tabs;
  Ref<ui::Button> all_tab, today_tab, back;
  bool today = false;

  // Down from a tab is the list's first row (Back while there is none); the rows come and go.
  void Update() override {
    ui::Selectable* below = back.get();
    if (UI_DemoLeaderboard* v = view.get(); v && v->layoutGroup)
      for (Transform* child : v->layoutGroup->gameObject()->transform().children())
        if (child->gameObject()->CompareTag(kLeaderBoardRowTag) &&
            child->gameObject()->activeSelf())
          if (auto* row = child->gameObject()->GetComponent<ui::Selectable>()) {
            below = row;
            break;
          }
    for (ui::Button* tab : {all_tab.get(), today_tab.get()})
      if (tab) tab->navigation.selectOnDown = below;
  }

  /// What the controller's reloads ask for: the tab shown.
  void AskForShownBoard() {
    if (LB_Controller* c = LB_Controller::instance.get())
      c->day = today ? replay::DayText(replay::TodayUtc()) : "";
    if (ui::Text* t = all_label.get()) t->color = today ? kHeadColor : kGold;
    if (ui::Text* t = today_label.get()) t->color = today ? kGold : kHeadColor;
    // Without a web board there is nothing to choose between.
    if (GameObject* g = tabs.get())
      g->SetActive(LB_Controller::instance && LB_Controller::instance->IsSetUp());
  }
  void Show(bool show_today) {
    if (show_today == today) return;
    today = show_today;
    AskForShownBoard();
    // The other board's rows go at once: an empty board keeps the rows shown.
    if (UI_DemoLeaderboard* v = view.get()) v->RemoveAllUIEntries();
    if (LB_Controller* c = LB_Controller::instance.get()) c->ReloadLeaderboard();
  }
};

// A press on a row of the day's board that has its run watches that run.
class WatchOnPress : public ComponentT<WatchOnPress> {
 public:
  void Start() override {
    if (auto* b = GetComponent<ui::Button>()) b->onClick.Add(this, &WatchOnPress::Pressed);
  }
  void Pressed() {
    auto* entry = GetComponent<UIDemoLeaderboardEntry>();
    auto* watch = gameObject()->GetComponentInParent<LB_WatchRun>();
    if (entry && watch && entry->run > 0) watch->Watch(entry->run);
  }
};

ui::Text* Column(Scene& s, GameObject* row, const char* name, Rect box, ui::TextAnchor anchor,
                 float size) {
  ui::Text* t = Label(s, row, name, "", size, box);
  t->alignment = anchor;
  return t;
}

void BuildLocalBoard(SceneContext& ctx, GameObject* panel) {
  Scene& s = ctx.scene;
  GameObject* local = ui::CreateRect(s, panel, "LocalBoard", kLocal);
  ui::Text* title = Label(s, local, "Title", "", 60, {0, 0, kLocal.w, 84});
  Localize(title, "UI", "local_scores");
  title->bold = true;
  title->font = "serif";
  title->color = kGold;

  // The web board's columns: a quarter, a half and a quarter of the row.
  const float w = kLocal.w;
  const Rect rank_box{10, 0, 0.25f * w, kRowHeight},
      name_box{0.25f * w + 10, 0, 0.5f * w, kRowHeight},
      wave_box{0.75f * w, 0, 0.25f * w, kRowHeight};
  GameObject* heads = ui::CreateRect(s, local, "Heads", {0, kHeadsTop, w, kRowHeight});
  const std::pair<const char*, std::pair<const char*, const char*>> head_cells[] = {
      {"Rank", {"UI", "rank"}}, {"Player", {"UI", "player"}}, {"Wave", {"Game", "wave"}}};
  const Rect head_boxes[] = {rank_box, name_box, wave_box};
  for (int i = 0; i < 3; ++i) {
    const Rect box = head_boxes[i];
    ui::Text* t = Column(s, heads, head_cells[i].first, box,
                         i == 1 ? ui::TextAnchor::MiddleLeft : ui::TextAnchor::MiddleCenter, 26);
    t->bold = true;
    t->color = kHeadColor;
    Localize(t, head_cells[i].second.first, head_cells[i].second.second);
  }

  auto* scores = local->AddComponent<LocalScores>();
  for (int i = 0; i < kLocalRows; ++i) {
    const float y = kHeadsTop + kRowStep * static_cast<float>(i + 1);
    ui::Image* plate =
        ui::CreatePanel(s, local, "Row " + std::to_string(i + 1), {0, y, w, kRowHeight}, kRowColor);
    plate->raycastTarget = false;
    GameObject* row = plate->gameObject();
    ui::Text* rank = Column(s, row, "Rank", rank_box, ui::TextAnchor::MiddleCenter, 30);
    rank->bold = true;
    rank->color = kGold;
    ui::Text* name = Column(s, row, "Name", name_box, ui::TextAnchor::MiddleLeft, 30);
    ui::Text* wave = Column(s, row, "Wave", wave_box, ui::TextAnchor::MiddleCenter, 30);
    wave->color = kMagic;
    scores->rows.push_back({row, rank, name, wave});
  }
  ui::Text* none =
      Label(s, local, "NoScores", "", 36, {0, kHeadsTop + kRowStep + 100, kLocal.w, 70});
  Localize(none, "UI", "no_scores");
  scores->empty_notice = none->gameObject();
}

}  // namespace

void BuildLeaderboardScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  BuildLeaderboardController(s);
  LeaderboardPanelSetup setup;
  setup.mainPanel = ctx.start_screen;
  setup.rankUserName.clear();
  setup.listLeft = kWebLeft;
  setup.notSetUpEntry = "online_unavailable";
  setup.notSetUpHintEntry = "online_unavailable_hint";
  LeaderboardPanel board = BuildLeaderboardPanel(s, ctx.main_canvas, setup);
  BuildLocalBoard(ctx, board.panel);

  // Rows take the focus, so keys and pads can walk the board; a press on a row of the day's
  // board with its run ("Watch") plays that run.
  if (GameObject* row = board.view->rowTemplate.get()) {
    auto* step = row->AddComponent<ui::Button>();
    step->transition = ui::Selectable::Transition::None;
    step->navigation.mode = ui::Navigation::Mode::Vertical;
    row->AddComponent<WatchOnPress>();
    if (auto* entry = row->GetComponent<UIDemoLeaderboardEntry>()) {
      // At the end of the name column, where names rarely reach.
      float x = 0;
      if (auto* name = entry->playernameText ? entry->playernameText->GetComponent<ui::RectTransform>()
                                             : nullptr)
        x = name->anchoredPosition.x + name->sizeDelta.x - 170;
      ui::Text* mark = Label(s, row, "Watch", "", 26, {x, 0, 170, 48});
      Localize(mark, "Leaderboard", "watch");
      mark->color = kGold;
      mark->bold = true;
      mark->gameObject()->SetActive(false);
      entry->watchMark = mark;
    }
  }
  board.panel->AddComponent<LB_WatchRun>()->messageText = board.view->rankText;
  board.panel->AddComponent<SelectOnShow>()->target = board.backButton->gameObject();

  // The tabs, right of the title, which makes room for them: a tab pressed asks for its board.
  constexpr float kTabsLeft = 1560;
  if (Transform* found = board.panel->transform().Find("Title")) {
    GameObject* title = found->gameObject();
    title->GetComponent<ui::RectTransform>()->SetRect(kWebLeft, 28, kTabsLeft - kWebLeft - 10, 84);
    title->GetComponent<ui::Text>()->fontSize = 48;
  }
  auto* tabs = board.panel->AddComponent<BoardTabs>();
  tabs->view = board.view;
  GameObject* tab_row = ui::CreateRect(s, board.panel, "Tabs", {kTabsLeft, 40, 340, 60});
  tabs->tabs = tab_row;
  ui::WidgetLook tab_look = ctx.look;
  tab_look.fontSize = 26;
  auto* all = MenuButton(s, tab_row, "AllTime", {0, 0, 165, 60}, "Leaderboard", "all_time",
                               tab_look);
  auto* today = MenuButton(s, tab_row, "Today", {175, 0, 165, 60}, "Leaderboard", "today",
                                 tab_look);
  tabs->all_label = all->gameObject()->GetComponentInChildren<ui::Text>(true);
  tabs->today_label = today->gameObject()->GetComponentInChildren<ui::Text>(true);
  Ref<BoardTabs> tabs_ref = tabs;
  all->onClick.AddCallback([tabs_ref] {
    if (BoardTabs* t = tabs_ref.get()) t->Show(false);
  }, all);
  today->onClick.AddCallback([tabs_ref] {
    if (BoardTabs* t = tabs_ref.get()) t->Show(true);
  }, today);
  // Keys reach the tabs from the list's first row, above which they stand, and go between them.
  all->navigation.mode = today->navigation.mode = ui::Navigation::Mode::Explicit;
  all->navigation.selectOnRight = today;
  today->navigation.selectOnLeft = all;
  tabs->all_tab = all;
  tabs->today_tab = today;
  tabs->back = board.backButton;

  ui::Button* opener =
      ctx.leaderboard_button ? ctx.leaderboard_button->GetComponent<ui::Button>() : nullptr;
  if (!opener) return;
  Ref<UI_DemoLeaderboard> view = board.view;
  // Before the panel shows (and asks for the board), so the rank line looks for today's name
  // and the board asked for is the tab's.
  opener->onClick.AddCallback(
      [view, tabs_ref] {
        if (UI_DemoLeaderboard* v = view.get()) v->rankUserName = PlayerName();
        if (BoardTabs* t = tabs_ref.get()) t->AskForShownBoard();
      },
      opener);
  OpenFrom(opener, ctx.start_screen, board.panel, board.backButton);
}

}  // namespace sw::game
