// The run history, opened from the start screen: the last runs stored, newest first, one row
// each (when it ended, the wave reached, the staff and hat, what ended it), and beside the list
// the statistics of the run in focus. Arrows or the d-pad walk the rows and the list follows;
// the wheel and a finger scroll it; a click or a tap picks a row. Back (and its button) returns
// to the start screen.
#include <fmt/format.h>

#include "game/scene_context.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "game/stats_panel.h"
#include "interface/better_button.h"
#include "items/item_catalogue.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "progression/run_history.h"

namespace sw::game {
namespace {

constexpr Rect kList{90, 160, 640, 760};
constexpr float kRowHeight = 152;
// The cards bought, as icons along a row's foot; past what fits, a count of the rest.
constexpr float kCardIcon = 30;
constexpr float kCardStep = 33;
constexpr float kRowSpacing = 8;
constexpr float kRowMargin = 10;
constexpr Color kGold{1, 0.86f, 0.42f, 1};

std::string Stats(const char* entry) {
  return Localization::GetText("Stats", entry);
}

std::string ItemName(int id) {
  if (id < 0) return Stats("none");
  return Localization::GetText("Items", fmt::format("item_{0}_name", id));
}

class HistoryScreen;

// A row's run shows beside the list whenever the row takes the focus (keys, pad) or is
// pressed (mouse, touch).
class HistoryRow : public ComponentT<HistoryRow>, public ui::SelectHandler {
 public:
  Ref<StatsView> view;
  RunRecord run;
  Ref<ui::Text> date, wave, kit, cause;

  void OnSelect(ui::BaseEventData&) override {
    if (StatsView* v = view.get()) v->Show(run);
  }
  void Start() override { Fill(); }
  void Update() override {
    if (language_ != Localization::SelectedIndex()) Fill();
  }

 private:
  void Fill() {
    language_ = Localization::SelectedIndex();
    auto set = [](const Ref<ui::Text>& t, const std::string& text) {
      if (ui::Text* l = t.get()) l->text = text;
    };
    set(date, run.date);
    std::string format = Stats("run_title");
    try {
      set(wave, fmt::format(fmt::runtime(format), run.wave));
    } catch (const fmt::format_error&) {
      set(wave, format);
    }
    set(kit, ItemName(run.staff) + " · " + ItemName(run.hat));
    set(cause, EnemyKindName(run.cause));
  }
  int language_ = -1;
};

class HistoryScreen : public ComponentT<HistoryScreen> {
 public:
  Ref<GameObject> list;
  Ref<ui::ScrollRect> scroll;
  Ref<GameObject> empty_notice;
  /// The list and the statistics: shown only when there is a run to show.
  std::vector<Ref<GameObject>> run_parts;
  Ref<StatsView> view;
  Ref<ui::Button> back;
  ui::WidgetLook look;
  const ItemCatalogue* items = nullptr;

  /// Reads the history again each time the screen shows: the list is the store's as it is.
  void OnEnable() override {
    Scene* s = scene();
    GameObject* content = list.get();
    if (!s || !content) return;
    for (Ref<GameObject>& r : rows_)
      if (GameObject* row = r.get()) {
        row->SetActive(false);
        s->Destroy(row);
      }
    rows_.clear();
    const std::vector<RunRecord> runs = RunHistory::Load();
    const float width = kList.w - 2 * kRowMargin;
    for (size_t i = 0; i < runs.size(); ++i) rows_.push_back(Row(*s, content, i, runs[i], width));
    Link();
    const float height =
        kRowMargin * 2 + static_cast<float>(runs.size()) * (kRowHeight + kRowSpacing);
    if (auto* rt = content->GetComponent<ui::RectTransform>())
      rt->SetRect(0, 0, kList.w, std::max(height, kList.h));
    if (ui::ScrollRect* sr = scroll.get()) sr->SetOffset(0);
    if (GameObject* notice = empty_notice.get()) notice->SetActive(runs.empty());
    for (Ref<GameObject>& r : run_parts)
      if (GameObject* part = r.get()) part->SetActive(!runs.empty());
    if (StatsView* v = view.get(); v && !runs.empty()) v->Show(runs.front());
    if (ui::EventSystem* events = ui::EventSystem::current()) {
      GameObject* focus = rows_.empty() ? nullptr : rows_.front().get();
      if (!focus && back.get()) focus = back.get()->gameObject();
      events->SetSelectedGameObject(nullptr);
      if (focus) events->SetSelectedGameObject(focus);
    }
  }

  size_t rows() const { return rows_.size(); }

 private:
  // Up and down walk the list and leave its end for the back button; right goes there from
  // any row, and up from it comes back to the last row.
  void Link() {
    ui::Selectable* close = back.get();
    std::vector<ui::Selectable*> list;
    for (const Ref<GameObject>& r : rows_)
      if (GameObject* g = r.get()) list.push_back(g->GetComponent<ui::Selectable>());
    for (size_t i = 0; i < list.size(); ++i) {
      ui::Navigation& n = list[i]->navigation;
      n.mode = ui::Navigation::Mode::Explicit;
      n.selectOnUp = i > 0 ? list[i - 1] : nullptr;
      n.selectOnDown = i + 1 < list.size() ? list[i + 1] : close;
      n.selectOnRight = close;
    }
    if (!close) return;
    ui::Navigation& n = close->navigation;
    n.mode = ui::Navigation::Mode::Explicit;
    n.selectOnUp = list.empty() ? nullptr : list.back();
    n.selectOnLeft = list.empty() ? nullptr : list.front();
  }

  GameObject* Row(Scene& s, GameObject* content, size_t index, const RunRecord& run, float width) {
    const float y = kRowMargin + static_cast<float>(index) * (kRowHeight + kRowSpacing);
    auto* button =
        ui::CreateButton<Core::BetterButton>(s, content, "Run " + std::to_string(index + 1),
                                             {kRowMargin, y, width, kRowHeight}, "", look);
    GameObject* g = button->gameObject();
    if (auto* label = g->GetComponentInChildren<ui::Text>(true)) label->SetEnabled(false);
    auto* row = g->AddComponent<HistoryRow>();
    row->view = view;
    row->run = run;
    auto text = [&](const char* name, Rect box, float size, ui::TextAnchor anchor) {
      ui::Text* t = Label(s, g, name, "", size, box);
      t->alignment = anchor;
      return t;
    };
    row->date = text("Date", {18, 8, width - 260, 38}, 26, ui::TextAnchor::MiddleLeft);
    ui::Text* wave = text("Wave", {width - 240, 8, 222, 38}, 28, ui::TextAnchor::MiddleRight);
    wave->bold = true;
    wave->color = kGold;
    row->wave = wave;
    ui::Text* kit = text("Kit", {18, 44, width - 36, 34}, 22, ui::TextAnchor::MiddleLeft);
    kit->font = "sans-condensed";
    row->kit = kit;
    ui::Text* cause = text("Cause", {18, 76, width - 36, 34}, 22, ui::TextAnchor::MiddleLeft);
    cause->font = "sans-condensed";
    cause->color = {1, 0.62f, 0.62f, 1};
    row->cause = cause;
    Cards(s, g, run, width);
    Ref<HistoryRow> picked = row;
    button->onClick.AddCallback(
        [picked] {
          if (HistoryRow* r = picked.get())
            if (StatsView* v = r->view.get()) v->Show(r->run);
        },
        button);
    return g;
  }

  void Cards(Scene& s, GameObject* row, const RunRecord& run, float width) const {
    if (!items || run.cards.empty()) return;
    const float y = kRowHeight - kCardIcon - 10;
    const float room = width - 36;
    const auto fit = static_cast<size_t>(room / kCardStep);
    // When they do not all fit, the last place tells how many more there are.
    const size_t shown = run.cards.size() <= fit ? run.cards.size() : fit - 1;
    for (size_t i = 0; i < shown; ++i) {
      const Item* item = items->Find(run.cards[i]);
      if (!item) continue;
      ui::Image* icon =
          ui::CreatePanel(s, row, "Card " + std::to_string(i + 1),
                          {18 + kCardStep * static_cast<float>(i), y, kCardIcon, kCardIcon},
                          Color::White(), item->item_icon);
      icon->raycastTarget = false;
    }
    if (shown < run.cards.size()) {
      ui::Text* more = Label(s, row, "MoreCards", "+" + std::to_string(run.cards.size() - shown),
                             20, {18 + kCardStep * static_cast<float>(shown), y, 44, kCardIcon});
      more->alignment = ui::TextAnchor::MiddleLeft;
    }
  }

  std::vector<Ref<GameObject>> rows_;
};

}  // namespace

void BuildHistoryScreen(SceneContext& ctx, ui::Button* opener) {
  Scene& s = ctx.scene;
  GameObject* screen =
      ScreenRoot(s, ctx.main_canvas, "HistoryScreen", {0.02f, 0.02f, 0.08f, 0.97f});
  ui::Text* title = Label(s, screen, "Title", "", 72, {0, 40, 1920, 100});
  Localize(title, "Stats", "history");
  title->font = "serif-bold";
  title->color = kGold;

  ui::Image* frame = ui::CreatePanel(s, screen, "Runs", kList, ctx.look.panel, "ui_panel");
  GameObject* viewport =
      ui::CreateRect(s, frame->gameObject(), "Viewport", {0, 0, kList.w, kList.h});
  viewport->AddComponent<ui::RectMask2D>();
  auto* scroll = viewport->AddComponent<ui::ScrollRect>();
  GameObject* list = ui::CreateRect(s, viewport, "List", {0, 0, kList.w, kList.h});
  scroll->content = list->GetComponent<ui::RectTransform>();
  // Before the first run the screen says only that: no list, no statistics of nothing.
  constexpr Rect kNotice{560, 330, 800, 300};
  GameObject* notice =
      ui::CreatePanel(s, screen, "NoRuns", kNotice, ctx.look.panel, "ui_panel")->gameObject();
  ui::Text* notice_title = Label(s, notice, "Title", "", 48, {30, 70, kNotice.w - 60, 70});
  notice_title->bold = true;
  notice_title->color = kGold;
  Localize(notice_title, "Stats", "no_runs");
  Localize(Label(s, notice, "Text", "", 32, {30, 160, kNotice.w - 60, 56}), "Stats",
           "no_runs_hint");
  notice->SetActive(false);

  StatsView* view =
      BuildStatsView(ctx, screen, {760, 160, 500, 740}, {1290, 160, 500, 740}, "run_stats");
  auto* back = MenuButton(s, screen, "Back", {760, 950, 400, 86}, "UI", "back", ctx.look);

  auto* history = screen->AddComponent<HistoryScreen>();
  history->list = list;
  history->scroll = scroll;
  history->empty_notice = notice;
  history->run_parts.emplace_back(frame->gameObject());
  history->run_parts.emplace_back(view->gameObject());
  if (Transform* charts = screen->transform().Find("RunCharts"))
    history->run_parts.emplace_back(charts->gameObject());
  history->view = view;
  history->back = back;
  history->look = ctx.look;
  history->items = ctx.items;
  HideHudBehind(ctx, screen);
  screen->SetActive(false);
  OpenFrom(opener, ctx.start_screen, screen, back);
}

}  // namespace sw::game
