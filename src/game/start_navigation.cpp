#include "game/start_navigation.h"

#include <cmath>

#include "interface/game_extensions.h"
#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace sw::game {
namespace {

ui::Selectable* Shown(const Ref<ui::Selectable>& s) {
  ui::Selectable* w = s.get();
  return w && w->IsActive() ? w : nullptr;
}

// An index past the end counts as hidden, so callers can ask for the neighbour after the last one.
ui::Selectable* At(const std::vector<Ref<ui::Selectable>>& row, size_t i) {
  return i < row.size() ? Shown(row[i]) : nullptr;
}

Vec2 Centre(const ui::Selectable* s) {
  const auto* rt = s->GetComponent<ui::RectTransform>();
  const Rect r = rt ? rt->ScreenRect() : Rect{};
  return {r.x + r.w / 2, r.y + r.h / 2};
}

// The widget of `row` that lies most nearly straight above or below `from`: a step up or down
// lands on what the player sees there, not on a neighbour of it.
ui::Selectable* Nearest(const ui::Selectable* from, const std::vector<ui::Selectable*>& row) {
  ui::Selectable* best = nullptr;
  float best_gap = 0;
  const float x = Centre(from).x;
  for (ui::Selectable* s : row) {
    if (!s) continue;
    const float gap = std::fabs(Centre(s).x - x);
    if (!best || gap < best_gap) {
      best = s;
      best_gap = gap;
    }
  }
  return best;
}

// Links along a row (the first without a left neighbour, the last without a right one), each
// widget going up and down to what lies nearest above and below it.
void Row(const std::vector<ui::Selectable*>& row, const std::vector<ui::Selectable*>& above,
         const std::vector<ui::Selectable*>& below) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (!row[i]) continue;
    row[i]->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(row[i], Nearest(row[i], above), Nearest(row[i], below),
                                        i > 0 ? row[i - 1] : nullptr,
                                        i + 1 < row.size() ? row[i + 1] : nullptr);
  }
}

}  // namespace

void StartNavigation::Relink() {
  ui::Selectable* play = Shown(start);
  ui::Selectable* staff_buy = Shown(buy_staff);
  ui::Selectable* hat_buy = Shown(buy_hat);
  std::vector<ui::Selectable*> bottom;
  for (size_t i = 0; i < screens.size(); ++i) bottom.push_back(At(screens, i));
  const std::vector<ui::Selectable*> middle = {Shown(left_of_start), play, Shown(beside_start)};
  // Above the start control's row: each column's buy button, or its arrows when it has none.
  std::vector<ui::Selectable*> top;
  for (size_t i = 0; i < arrows.size(); ++i) {
    ui::Selectable* buy = i < 2 ? staff_buy : hat_buy;
    if (!buy) {
      top.push_back(At(arrows, i));
    } else if (i % 2 == 0) {
      top.push_back(buy);
    }
  }

  // The arrows: each goes down to its column's buy button when there is one.
  for (size_t i = 0; i < arrows.size(); ++i) {
    ui::Selectable* a = At(arrows, i);
    if (!a) continue;
    ui::Selectable* buy = i < 2 ? staff_buy : hat_buy;
    a->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(a, nullptr, buy ? buy : Nearest(a, middle),
                                        i > 0 ? At(arrows, i - 1) : nullptr, At(arrows, i + 1));
  }
  if (staff_buy) {
    staff_buy->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(staff_buy, At(arrows, 0), Nearest(staff_buy, middle),
                                        nullptr, hat_buy);
  }
  if (hat_buy) {
    hat_buy->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(hat_buy, At(arrows, 2), Nearest(hat_buy, middle), staff_buy,
                                        nullptr);
  }
  Row(middle, top, bottom);
  Row(bottom, middle, {});
}

}  // namespace sw::game
