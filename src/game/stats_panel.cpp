// The statistics panels. The game-over screen shows them on both sides of the name entry and
// the board, so nothing needs switching to: every device sees them with the screen. They hold
// no controls; the history screen's list is what takes the focus there.
#include "game/stats_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/run_statistics.h"
#include "game/scene_context.h"
#include "game/screen_parts.h"
#include "gameplay/player_stats.h"
#include "platform/localization/localization.h"
#include "platform/render/painter.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "Stats";
constexpr Color kGold{1, 0.86f, 0.42f, 1};
constexpr Color kHeading{0.75f, 0.85f, 1, 1};
constexpr Color kHealth{0.35f, 0.95f, 0.45f, 1};
constexpr Color kDamage{1, 0.62f, 0.3f, 1};
// Rows of the figures list. The values in Fill and the labels in BuildStatsView are both arrays of
// this length and are paired by position, so a new figure needs an entry at the same place in
// each.
constexpr int kFigureRows = 7;
constexpr int kKindRows = 7;
constexpr int kTranscendenceRows = 4;

std::string Text(const char* entry) {
  return Localization::GetText(kTable, entry);
}

// A translated format with its arguments; a format a translation broke shows as written.
template <class... Args>
std::string Format(const std::string& format, Args&&... args) {
  // The format comes from a translation, so fmt can check it only at run time. It throws when,
  // say, a translation asks for {1} and only one argument was given.
  try {
    return fmt::format(fmt::runtime(format), std::forward<Args>(args)...);
  } catch (const fmt::format_error&) {
    return format;
  }
}

// Rounded to nearest, halves to even.
std::string Whole(double v) {
  // Infinity and NaN would otherwise be printed as "inf" or "nan".
  if (!std::isfinite(v)) return "0";
  // In the default rounding mode 2.5 becomes "2" and 3.5 becomes "4".
  return fmt::format("{:.0f}", std::nearbyint(v));
}

// A label that is not set is skipped, so Fill can run on a view that lacks some of them.
void SetText(const Ref<ui::Text>& label, const std::string& text) {
  if (ui::Text* t = label.get()) t->text = text;
}

// With a null `entry` the heading stays empty and is not localized; the transcendence count uses
// this because Fill writes its text with a number in it.
ui::Text* Heading(Scene& s, GameObject* panel, const std::string& name, const char* entry, Rect box,
                  float size, Color color) {
  ui::Text* t = Label(s, panel, name, "", size, box);
  t->alignment = ui::TextAnchor::MiddleLeft;
  t->bold = true;
  t->color = color;
  if (entry) Localize(t, kTable, entry);
  return t;
}

// The label starts empty: its text comes from Fill, or from the caller.
ui::Text* Value(Scene& s, GameObject* panel, const std::string& name, Rect box, float size,
                ui::TextAnchor anchor) {
  ui::Text* t = Label(s, panel, name, "", size, box);
  t->alignment = anchor;
  return t;
}

std::string ItemName(int id) {
  if (id < 0) return Text("none");
  return Localization::GetText("Items", fmt::format("item_{0}_name", id));
}

}  // namespace

// Rounds to whole seconds before splitting, so 59.6 reads "1:00" and not "0:60". 3661 gives
// "1:01:01", and hours appear only from 3600 on. Negative and non-finite times read "0:00".
std::string PlayTime(double seconds) {
  const long total = std::isfinite(seconds) ? std::lround(std::max(seconds, 0.0)) : 0;
  const long h = total / 3600, m = total / 60 % 60, sec = total % 60;
  if (h > 0) return fmt::format("{0}:{1:02}:{2:02}", h, m, sec);
  return fmt::format("{0}:{1:02}", m, sec);
}

// Tries the most exact name first: the special causes, then the kind's own entry, then its
// family's name put into a tier format, and at last the raw kind. It serves the cause of the run's
// end as well as the kill list, so not every input is an enemy.
std::string EnemyKindName(const std::string& kind) {
  if (kind.empty()) return Text("none");
  if (kind == "gave_up") return Text("cause_gave_up");
  if (kind == "tampered") return Text("cause_tampered");
  const std::string own = "enemy_" + kind;
  if (Localization::HasText(kTable, own)) return Localization::GetText(kTable, own);
  // Tiers are the family's name in another colour: "cannon_plus_plus" is a crimson cannon.
  const std::pair<const char*, const char*> tiers[] = {
      {"_plus_plus", "tier_plus_plus"}, {"_plus", "tier_plus"}, {"_end", "tier_end"}};
  std::string family = kind;
  const char* tier = nullptr;
  // The longer suffix has to be tried first. "cannon_plus_plus" also ends with "_plus", and
  // matching that would leave the family "cannon_plus" instead of "cannon".
  for (const auto& [suffix, entry] : tiers) {
    const std::string_view s(suffix);
    // Strictly longer, so a kind that is nothing but a suffix is not cut down to an empty family.
    if (family.size() > s.size() && family.ends_with(s)) {
      family.resize(family.size() - s.size());
      tier = entry;
      break;
    }
  }
  const std::string family_entry = "family_" + family;
  // Returns the whole kind, with its tier suffix, so an untranslated enemy can still be told
  // apart.
  if (!Localization::HasText(kTable, family_entry)) return kind;
  const std::string name = Localization::GetText(kTable, family_entry);
  return tier ? Format(Text(tier), name) : name;
}

// The value at the chart's upper edge. Starting at 1 keeps the division in Draw away from zero
// when the data is empty or all zero. The ceiling counts too, so both lines share one scale:
// health 80 under a maximum of 100 is drawn at 80% of the height.
float RunChart::Top() const {
  float top = 1;
  for (float v : values)
    if (std::isfinite(v)) top = std::max(top, v);
  for (float v : ceiling)
    if (std::isfinite(v)) top = std::max(top, v);
  return top;
}

// Screen y grows downwards, so heights are taken off the box's bottom edge. The alpha of `c` is
// multiplied into every other colour, which lets the whole chart fade together.
void RunChart::Draw(Painter& painter, Rect box, Color c, float scale) const {
  painter.FillRect(box, {0.03f, 0.02f, 0.1f, 0.75f * c.a});
  // Quarter lines, so heights read at a glance.
  for (int i = 1; i < 4; ++i) {
    const float y = box.y + box.h * static_cast<float>(i) / 4;
    painter.Line({box.x, y}, {box.x + box.w, y}, {1, 1, 1, 0.12f * c.a}, std::max(1.0f, scale));
  }
  painter.StrokeRect(box, {1, 1, 1, 0.3f * c.a}, std::max(1.0f, scale));
  if (values.empty()) return;
  const float top = Top();
  auto height = [&](float v) {
    // Non-finite and negative values sit on the floor instead of drawing outside the box.
    const float f = std::isfinite(v) ? std::clamp(v / top, 0.0f, 1.0f) : 0;
    return box.h * f;
  };
  if (kind == Kind::Bars) {
    const float slot = box.w / static_cast<float>(values.size());
    // Wide slots give a fifth of their width to the gap: a slot of 10 at scale 1 holds a bar of 8
    // with 1 free on each side. At 4 units times the scale or less the bars touch, so a long run
    // does not lose them to gaps.
    const float gap = slot > 4 * scale ? slot * 0.2f : 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const float h = height(values[i]);
      if (h <= 0) continue;
      painter.FillRect({box.x + slot * static_cast<float>(i) + gap / 2, box.y + box.h - h,
                        std::max(slot - gap, 1.0f), h},
                       c);
    }
    return;
  }
  auto draw = [&](const std::vector<float>& line, Color color, float thickness) {
    if (line.empty()) return;
    // One sample is drawn as a level line; the spacing below would divide by zero for it.
    if (line.size() == 1) {
      const float y = box.y + box.h - height(line[0]);
      painter.Line({box.x, y}, {box.x + box.w, y}, color, thickness);
      return;
    }
    // Points span the full width, so four of them in a width of 300 lie 100 apart. Each line is
    // spaced by its own length, so values and ceiling line up only when they have equally many
    // samples.
    const float dx = box.w / static_cast<float>(line.size() - 1);
    for (size_t i = 1; i < line.size(); ++i)
      painter.Line({box.x + dx * static_cast<float>(i - 1), box.y + box.h - height(line[i - 1])},
                   {box.x + dx * static_cast<float>(i), box.y + box.h - height(line[i])}, color,
                   thickness);
  };
  // Drawn first, so the value line lies on top where the two meet.
  draw(ceiling, {1, 1, 1, 0.35f * c.a}, std::max(1.0f, 1.5f * scale));
  draw(values, c, std::max(1.0f, 3 * scale));
}

// Keeps a copy of the run, which lets Update fill the labels again without asking the source.
void StatsView::Show(const RunRecord& run) {
  run_ = run;
  Fill();
}

void StatsView::Start() {
  language_ = Localization::SelectedIndex();
  if (RunStatistics* s = source.get()) {
    // A run that finished before this view started would be missed by the callback added below, so
    // its record is shown straight away.
    if (s->finished()) Show(s->record());
    s->onFinished.AddCallback(
        [this] {
          // The source is fetched again when the run ends, rather than relying on the pointer from
          // Start.
          if (RunStatistics* r = source.get()) Show(r->record());
        },
        this);
  }
  // Without a finished run this writes the empty record, so the labels show zeros and "none"
  // instead of staying blank.
  Fill();
}

void StatsView::Update() {
  // Fill writes translated words into the labels as plain strings, so a change of language needs a
  // full refill. Comparing the index keeps that from happening every frame.
  if (language_ == Localization::SelectedIndex()) return;
  language_ = Localization::SelectedIndex();
  Fill();
}

// Writes every label and chart from run_ alone. Rows without data are set to empty text, so
// nothing of an earlier run stays when a shorter one is shown.
void StatsView::Fill() {
  const RunRecord& r = run_;
  // Same order as `labels` in BuildStatsView.
  const std::string values[kFigureRows] = {
      PlayTime(r.seconds),        std::to_string(r.Kills()), Whole(r.damage_dealt),
      Whole(r.damage_taken),      Whole(r.biggest_hit),      std::to_string(r.cards.size()),
      std::to_string(r.soul_orbs)};
  for (size_t i = 0; i < figures.size() && i < std::size(values); ++i)
    SetText(figures[i], values[i]);
  SetText(cause, EnemyKindName(r.cause));

  // The most killed kinds first; what does not fit goes on one last line.
  std::vector<std::pair<std::string, int>> kinds(r.kills.begin(), r.kills.end());
  // The stable sort leaves kinds with equal counts in the order r.kills lists them.
  std::stable_sort(kinds.begin(), kinds.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  const size_t rows = kind_names.size();
  for (size_t i = 0; i < rows; ++i) {
    std::string name, count;
    if (i == 0 && kinds.empty()) name = Text("none");
    if (i < kinds.size()) {
      name = EnemyKindName(kinds[i].first);
      count = std::to_string(kinds[i].second);
    }
    // With 7 rows and 9 kinds, six rows show a kind and the last adds up the remaining three. With
    // exactly 7 kinds the last row keeps its own kind.
    if (i + 1 == rows && kinds.size() > rows) {
      int rest = 0;
      for (size_t k = i; k < kinds.size(); ++k) rest += kinds[k].second;
      name = Text("others");
      count = std::to_string(rest);
    }
    SetText(kind_names[i], name);
    if (i < kind_counts.size()) SetText(kind_counts[i], count);
  }

  if (RunChart* h = health.get()) {
    h->values = r.health;
    h->ceiling = r.max_health;
    // Top reads the chart's data, so it has to come after the two assignments above. An empty
    // chart gets no label, as Top would give 1 for it.
    SetText(health_top, r.health.empty() ? "" : Whole(h->Top()));
  }
  SetText(health_end, PlayTime(r.seconds));
  if (RunChart* d = damage.get()) {
    d->values.assign(r.damage_by_wave.begin(), r.damage_by_wave.end());
    SetText(damage_top, r.damage_by_wave.empty() ? "" : Whole(d->Top()));
  }
  const int waves = static_cast<int>(r.damage_by_wave.size());
  SetText(first_wave, waves > 0 ? Format(Text("wave_short"), r.first_wave) : "");
  // Three waves from wave 5 are labelled 5 and 7. A single wave has only the first label, so its
  // number does not appear twice.
  SetText(last_wave, waves > 1 ? Format(Text("wave_short"), r.first_wave + waves - 1) : "");

  SetText(transcendence_count, Format(Text("transcendences"), r.transcendences.size()));
  const size_t lines = transcendences.size();
  for (size_t i = 0; i < lines; ++i) {
    std::string line;
    if (i < r.transcendences.size()) {
      const RunRecord::Transcendence& t = r.transcendences[i];
      // An entry with a negative card has no item to name and shows its flag text as it stands.
      line = Format(Text("transcendence_at"), t.card >= 0 ? ItemName(t.card) : t.flag, t.wave);
    }
    // The last line gives up its own entry for the summary, so that entry is counted in it: 6
    // transcendences on 4 lines show three and then 3 more.
    if (i + 1 == lines && r.transcendences.size() > lines)
      line = Format(Text("more"), r.transcendences.size() - i);
    SetText(transcendences[i], line);
  }
}

// Builds both panels and hands back the view, which sits on the figures panel but also fills the
// charts panel. It has no source yet: the caller sets one, or passes a run to Show.
StatsView* BuildStatsView(SceneContext& ctx, GameObject* parent, Rect figures_box, Rect charts_box,
                          const char* heading) {
  Scene& s = ctx.scene;
  const float w = figures_box.w;
  GameObject* left =
      ui::CreatePanel(s, parent, "RunFigures", figures_box, ctx.look.panel, "ui_panel")
          ->gameObject();
  auto* view = left->AddComponent<StatsView>();
  Heading(s, left, "Heading", heading, {24, 22, w - 48, 48}, 34, kGold);
  // Each string is both the object's name and its entry in the Stats table, and its position must
  // match the values in Fill.
  const char* labels[kFigureRows] = {"time_played", "kills", "damage_dealt", "damage_taken",
                                     "biggest_hit", "cards", "soul_orbs"};
  for (int i = 0; i < kFigureRows; ++i) {
    const float y = 76 + 38.0f * static_cast<float>(i);
    ui::Text* label = Value(s, left, std::string(labels[i]), {24, y, w - 150, 38}, 26,
                            ui::TextAnchor::MiddleLeft);
    Localize(label, kTable, labels[i]);
    ui::Text* value = Value(s, left, std::string(labels[i]) + "Value", {w - 140, y, 116, 38}, 26,
                            ui::TextAnchor::MiddleRight);
    value->bold = true;
    view->figures.push_back(value);
  }
  const float cause_y = 76 + 38.0f * kFigureRows;
  Localize(Value(s, left, "cause", {24, cause_y, w - 48, 38}, 26, ui::TextAnchor::MiddleLeft),
           kTable, "cause");
  ui::Text* cause =
      Value(s, left, "causeValue", {24, cause_y + 36, w - 48, 38}, 26, ui::TextAnchor::MiddleRight);
  cause->bold = true;
  cause->color = {1, 0.55f, 0.55f, 1};
  view->cause = cause;

  // With seven figure rows the cause starts at 342 and this block at 426. The last kind row then
  // ends at 706, so more rows of either sort soon need a taller box than the 740 used for the
  // game-over screen.
  const float kinds_y = cause_y + 84;
  Heading(s, left, "KillsHeading", "kills_by_kind", {24, kinds_y, w - 48, 38}, 28, kHeading);
  for (int i = 0; i < kKindRows; ++i) {
    const float y = kinds_y + 42 + 34.0f * static_cast<float>(i);
    const std::string n = std::to_string(i + 1);
    ui::Text* name =
        Value(s, left, "Kind " + n, {36, y, w - 160, 34}, 24, ui::TextAnchor::MiddleLeft);
    name->font = "sans-condensed";
    view->kind_names.push_back(name);
    view->kind_counts.push_back(
        Value(s, left, "Count " + n, {w - 124, y, 100, 34}, 24, ui::TextAnchor::MiddleRight));
  }

  const float cw = charts_box.w;
  const float m = 28;  // clear of the panel's rounded frame
  GameObject* right =
      ui::CreatePanel(s, parent, "RunCharts", charts_box, ctx.look.panel, "ui_panel")->gameObject();
  // `out` and `top` are references to the view's own fields, so each call also wires the chart and
  // its top label into the view.
  auto chart = [&](const char* name, const char* entry, float y, RunChart::Kind kind, Color c,
                   Ref<RunChart>& out, Ref<ui::Text>& top) {
    Heading(s, right, std::string(name) + "Heading", entry, {m, y, cw - 2 * m - 110, 36}, 28,
            kHeading);
    top = Value(s, right, std::string(name) + "Top", {cw - m - 110, y, 110, 36}, 24,
                ui::TextAnchor::MiddleRight);
    GameObject* g = ui::CreateRect(s, right, name, {m, y + 40, cw - 2 * m, 170});
    auto* rc = g->AddComponent<RunChart>();
    rc->kind = kind;
    rc->color = c;
    rc->raycastTarget = false;
    out = rc;
  };
  // Measured from a chart's y, the plot ends at 210, the legend line runs from 212 to 240, and the
  // next chart starts at 252. Changing the plot's height means moving these too.
  const float health_y = 24, damage_y = health_y + 252, legend = 212;
  chart("HealthChart", "health", health_y, RunChart::Kind::Line, kHealth, view->health,
        view->health_top);
  // Not kept in the view, since the time axis starts at 0:00 for every run.
  Value(s, right, "HealthStart", {m, health_y + legend, 140, 28}, 22, ui::TextAnchor::MiddleLeft)
      ->text = PlayTime(0);
  view->health_end = Value(s, right, "HealthEnd", {cw - m - 140, health_y + legend, 140, 28}, 22,
                           ui::TextAnchor::MiddleRight);
  chart("DamageChart", "damage_per_wave", damage_y, RunChart::Kind::Bars, kDamage, view->damage,
        view->damage_top);
  view->first_wave =
      Value(s, right, "FirstWave", {m, damage_y + legend, 200, 28}, 22, ui::TextAnchor::MiddleLeft);
  view->last_wave = Value(s, right, "LastWave", {cw - m - 200, damage_y + legend, 200, 28}, 22,
                          ui::TextAnchor::MiddleRight);
  // Comes to 532 here; the four lines below the heading end at 708.
  const float transcendences_y = damage_y + legend + 44;
  view->transcendence_count = Heading(s, right, "TranscendencesHeading", nullptr,
                                      {m, transcendences_y, cw - 2 * m, 36}, 28, kHeading);
  for (int i = 0; i < kTranscendenceRows; ++i) {
    ui::Text* line =
        Value(s, right, "Transcendence " + std::to_string(i + 1),
              {m + 12, transcendences_y + 40 + 34.0f * static_cast<float>(i), cw - 2 * m - 12, 34},
              24, ui::TextAnchor::MiddleLeft);
    line->font = "sans-condensed";
    line->color = kGold;
    view->transcendences.push_back(line);
  }
  return view;
}

// Sets up the collector that gathers the run and the view on the game-over screen that shows it.
void BuildRunStatistics(SceneContext& ctx, GameObject* game_over_screen) {
  Scene& s = ctx.scene;
  // Its own object, live from the start: the game-over screen is hidden until the end.
  auto* collector = s.CreateObject("RunStatistics")->AddComponent<RunStatistics>();
  collector->player_stats = ctx.player_stats;
  collector->progression_manager = ctx.progression_manager;
  // Two columns of 500, each 40 from its side of a 1920 wide screen, which leaves 840 between
  // them.
  StatsView* view =
      BuildStatsView(ctx, game_over_screen, {40, 270, 500, 740}, {1380, 270, 500, 740}, "this_run");
  // Must be set before the view's Start runs, the only place where it subscribes to the end of the
  // run.
  view->source = collector;
}

}  // namespace sw::game
