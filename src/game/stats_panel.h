#pragma once
// The statistics of one run on two panels: the figures with the kills by kind, and the charts
// of the mage's health and of damage per wave with the transcendences granted. The game-over
// screen shows the run just ended; the run history shows any stored one.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/ui/graphic.h"
#include "progression/run_history.h"

namespace sw {
class RunStatistics;
namespace ui {
class Text;
class Button;
}  // namespace ui
}  // namespace sw

namespace sw::game {

struct SceneContext;

/// A chart the interface painter draws: a line over a fainter ceiling line (health under its
/// maximum), or bars. Values are scaled to the largest one; the colour is the line's or bars'.
class RunChart : public ComponentT<RunChart, ui::Graphic> {
 public:
  enum class Kind { Line, Bars };
  Kind kind = Kind::Line;
  std::vector<float> values;
  /// Line charts: drawn fainter behind the line, and counted in the scale.
  std::vector<float> ceiling;

  /// The largest value drawn (at least 1, so an empty chart has a scale).
  float Top() const;
  void Draw(Painter& painter, Rect box, Color final_color, float scale) const override;
};

/// Fills the two panels with a run, in the language shown (again when it changes).
class StatsView : public ComponentT<StatsView> {
 public:
  /// The figures, top to bottom: time, kills, damage dealt, damage taken, biggest hit, cards,
  /// soul orbs; then what ended the run.
  std::vector<Ref<ui::Text>> figures;
  Ref<ui::Text> cause;
  /// Kind and count of each line of kills, the most killed first.
  std::vector<Ref<ui::Text>> kind_names;
  std::vector<Ref<ui::Text>> kind_counts;
  Ref<RunChart> health;
  Ref<ui::Text> health_top;
  Ref<ui::Text> health_end;
  Ref<RunChart> damage;
  Ref<ui::Text> damage_top;
  Ref<ui::Text> first_wave;
  Ref<ui::Text> last_wave;
  Ref<ui::Text> transcendence_count;
  std::vector<Ref<ui::Text>> transcendences;
  /// When set, shows this collector's run whenever it finishes.
  Ref<RunStatistics> source;

  void Show(const RunRecord& run);
  const RunRecord& shown() const { return run_; }
  void Start() override;
  void Update() override;

 private:
  void Fill();
  RunRecord run_;
  int language_ = -1;
};

/// The two panels under `parent` at `figures_box` and `charts_box`, the figures under the
/// heading `heading` (an entry of the statistics' strings), and the view that fills them (on
/// the figures panel).
StatsView* BuildStatsView(SceneContext& ctx, GameObject* parent, Rect figures_box, Rect charts_box,
                          const char* heading);

/// The run's collector, and its statistics beside the game-over screen's name entry and board.
void BuildRunStatistics(SceneContext& ctx, GameObject* game_over_screen);

/// The run history, opened by `opener` on the start screen: the stored runs newest first, and
/// the statistics of the one in focus.
void BuildHistoryScreen(SceneContext& ctx, ui::Button* opener);

/// What players read for an enemy's template name ("cannon_plus": "Ember Cannon beetle"), or
/// for a cause of the run's end.
std::string EnemyKindName(const std::string& kind);
/// Game time as "m:ss", or "h:mm:ss" past the hour.
std::string PlayTime(double seconds);

}  // namespace sw::game
