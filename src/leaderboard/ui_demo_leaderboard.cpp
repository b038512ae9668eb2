/*
 * Ties the board's panel to the controller through the enable and disable calls. OnEnable
 * subscribes to the controller's static score event and asks for a reload; the answer arrives in
 * OnLeaderboardUpdated, which clones the row template for each entry and rewrites the rank line.
 * OnDisable drops the rows, swaps the panels and ends the subscription.
 */
#include "leaderboard/ui_demo_leaderboard.h"

#include "leaderboard/lb_controller.h"
#include "leaderboard/ui_demo_leaderboard_entry.h"
#include "platform/devices/devices.h"
#include "platform/localization/localization.h"
#include "platform/log/log.h"
#include "platform/scene/scene.h"

namespace sw {
namespace {

// "Rank {0}!" with 3 gives "Rank 3!"; a text without the placeholder gets the number at its end.
std::string WithNumber(std::string text, int n) {
  auto at = text.find("{0}");
  if (at == std::string::npos) return text + std::to_string(n);
  return text.replace(at, 3, std::to_string(n));
}

}  // namespace

void UI_DemoLeaderboard::OnEnable() {
  rt = GetComponent<ui::RectTransform>();
  if (rt) {
    // Measured once before both calls below, as each of them changes the rectangle it is read
    // from.
    Rect box = rt->CanvasRect(Devices::screenSize());
    rt->SetInsetAndSizeFromParentEdge(ui::RectTransform::Edge::Left, 0, box.w);
    rt->SetInsetAndSizeFromParentEdge(ui::RectTransform::Edge::Top, 0, box.h);
  }
  LB_Controller* controller = LB_Controller::instance.get();
  const bool set_up = controller && controller->IsSetUp();
  if (notSetUpNotice) notSetUpNotice->SetActive(!set_up);
  // Until the board comes the rank line says it is on its way.
  if (rankText) rankText->text = set_up ? Localization::GetText("UI", "loading") : "";
  if (controller) {
    // Subscribing comes first, so an answer raised within the reload call itself is not missed.
    LB_Controller::OnUpdatedScores.Add(this, &UI_DemoLeaderboard::OnLeaderboardUpdated);
    controller->ReloadLeaderboard();
  }
}

void UI_DemoLeaderboard::OnDisable() {
  RemoveAllUIEntries();
  // While the scene is torn down the panels are going too: nothing to show.
  if (!gameObject()->isDestroying()) {
    // The panel can also be hidden without the back button, so the swap is made here too.
    if (leaderBoardPanel) leaderBoardPanel->SetActive(false);
    if (mainPanel) mainPanel->SetActive(true);
  }
  LB_Controller::OnUpdatedScores.Remove(this, &UI_DemoLeaderboard::OnLeaderboardUpdated);
}

void UI_DemoLeaderboard::BackbutttonTouched() {
  if (leaderBoardPanel) leaderBoardPanel->SetActive(false);
  if (mainPanel) mainPanel->SetActive(true);
}

void UI_DemoLeaderboard::OnLeaderboardUpdated(const LB_Entries& entries) {
  if (!entries) {
    Log::Info("ups something went wrong");
  } else if (!entries->empty() && layoutGroup && rowTemplate) {
    RemoveAllUIEntries();
    for (const LB_Entry& entry : *entries) {
      GameObject* row = scene()->Instantiate(rowTemplate.get(), layoutGroup->gameObject());
      if (auto* view = row->GetComponent<UIDemoLeaderboardEntry>()) view->Setup(entry);
    }
  }
  // Runs after a failed or empty answer as well, so the loading text does not stay.
  SetupRank();
}

void UI_DemoLeaderboard::SetupRank() {
  if (!rankText) return;
  LB_Controller* controller = LB_Controller::instance.get();
  // Rank 0 stands for "not found", and a missing controller is treated the same way.
  const int rank = controller ? controller->GetRankForUser(rankUserName) : 0;
  rankText->text = rank != 0 ? WithNumber(Localization::GetText("Leaderboard", "rank_found"), rank)
                             : Localization::GetText("Leaderboard", "rank_missing");
}

void UI_DemoLeaderboard::RemoveAllUIEntries() {
  if (!layoutGroup) return;
  for (Transform* child : layoutGroup->gameObject()->transform().children()) {
    GameObject* g = child->gameObject();
    if (g->CompareTag(kLeaderBoardRowTag)) scene()->Destroy(g);
  }
}

}  // namespace sw
