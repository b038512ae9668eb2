/*
 * Rebuilds the explicit links between the start screen's controls from what is shown at the
 * moment. Relink runs at Start and on every Update, so a buy button that appears or goes is
 * reflected on the next update. Shown and At turn hidden controls into null, and each row then
 * links to another control or leaves that direction empty.
 */
#include "game/start_navigation.h"

#include "interface/game_extensions.h"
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

// Links along a row, the first without a left neighbour, the last without a right one.
void Row(const std::vector<ui::Selectable*>& row, ui::Selectable* up, ui::Selectable* down) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (!row[i]) continue;
    row[i]->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(row[i], up, down, i > 0 ? row[i - 1] : nullptr,
                                        i + 1 < row.size() ? row[i + 1] : nullptr);
  }
}

}  // namespace

void StartNavigation::Relink() {
  ui::Selectable* play = Shown(start);
  ui::Selectable* staff_buy = Shown(buy_staff);
  ui::Selectable* hat_buy = Shown(buy_hat);
  std::vector<ui::Selectable*> bottom;
  // A hidden button keeps its place as null instead of closing the gap, so indices 1 and 2 below
  // still mean the same buttons.
  for (size_t i = 0; i < screens.size(); ++i) bottom.push_back(At(screens, i));

  // The arrows: each goes down to its column's buy button when there is one.
  for (size_t i = 0; i < arrows.size(); ++i) {
    ui::Selectable* a = At(arrows, i);
    if (!a) continue;
    // The first two arrows belong to the staff, the rest to the hat. With just the hat's buy
    // button shown, arrow 0 goes down to play and arrow 2 to that button.
    ui::Selectable* buy = i < 2 ? staff_buy : hat_buy;
    a->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(a, nullptr, buy ? buy : play,
                                        i > 0 ? At(arrows, i - 1) : nullptr, At(arrows, i + 1));
  }
  if (staff_buy) {
    staff_buy->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(staff_buy, At(arrows, 0), play, nullptr, hat_buy);
  }
  if (hat_buy) {
    hat_buy->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(hat_buy, At(arrows, 2), play, staff_buy, nullptr);
  }
  if (play) {
    play->navigation.mode = ui::Navigation::Mode::Explicit;
    // Up from play prefers the staff's buy button, then the hat's, then the second arrow, so it
    // still leads to the selection when both items are owned.
    ui::Selectable* above = staff_buy ? staff_buy : hat_buy ? hat_buy : At(arrows, 1);
    ui::Selectable* below = bottom.size() > 1 ? bottom[1] : bottom.empty() ? nullptr : bottom[0];
    ui::Selectable* beside = Shown(beside_start);
    ui::Selectable* left = Shown(left_of_start);
    Core::GameExtensions::SetNavigation(play, above, below, left, beside);
    if (left) {
      left->navigation.mode = ui::Navigation::Mode::Explicit;
      ui::Selectable* under = bottom.size() > 1 ? bottom[1] : below;
      Core::GameExtensions::SetNavigation(left, staff_buy ? staff_buy : At(arrows, 1), under,
                                          nullptr, play);
    }
    if (beside) {
      beside->navigation.mode = ui::Navigation::Mode::Explicit;
      ui::Selectable* under = bottom.size() > 2 ? bottom[2] : below;
      Core::GameExtensions::SetNavigation(beside, hat_buy ? hat_buy : above, under, play, nullptr);
    }
  }
  Row(bottom, play, nullptr);
}

}  // namespace sw::game
