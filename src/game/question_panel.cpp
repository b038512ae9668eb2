/*
 * Builds a modal yes-or-no question and wires the buttons around it. The modal is put together in
 * full and then switched off; a click on the asking button switches it on, and either answer ends
 * in ReturnTo, which hides it and moves the focus. The click handlers hold Ref handles and look
 * the objects up when clicked.
 */
#include "game/question_panel.h"

#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "interface/better_button.h"
#include "interface/game_extensions.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"

namespace sw::game {

QuestionPanel BuildQuestion(SceneContext& ctx, GameObject* parent, ui::Button* asker,
                            const std::string& table, const std::string& question,
                            const std::string& note, std::function<void()> on_yes) {
  Scene& s = ctx.scene;
  QuestionPanel out;
  GameObject* modal = out.root = ScreenRoot(s, parent, "Question", {0, 0, 0, 0.6f});
  GameObject* panel =
      ui::CreatePanel(s, modal, "Panel", {510, 330, 900, 420}, ctx.look.panel, "ui_panel")
          ->gameObject();
  Rect question_box{40, 40, 820, 130};
  ui::Text* line = ui::CreateLabel(s, panel, "Line", "", 44, &question_box);
  line->bold = true;
  line->alignment = ui::TextAnchor::MiddleLeft;
  Localize(line, table, question);
  Rect note_box{40, 170, 820, 100};
  ui::Text* remark = ui::CreateLabel(s, panel, "Note", "", 30, &note_box);
  remark->color = {0.85f, 0.85f, 1, 1};
  remark->alignment = ui::TextAnchor::MiddleLeft;
  Localize(remark, table, note);
  auto* yes = MenuButton(s, panel, "Yes", {110, 296, 300, 88}, "UI", "yes", ctx.look);
  auto* no = MenuButton(s, panel, "No", {490, 296, 300, 88}, "UI", "no", ctx.look);
  out.yes = yes;
  out.no = no;
  // Each answer gets the other as its single neighbour, so directional input has nowhere else to
  // go.
  yes->navigation.mode = no->navigation.mode = ui::Navigation::Mode::Explicit;
  Core::GameExtensions::SetNavigation(yes, nullptr, nullptr, nullptr, no);
  Core::GameExtensions::SetNavigation(no, nullptr, nullptr, yes, nullptr);
  modal->AddComponent<SelectOnShow>()->target = no->gameObject();

  // A null `asker` is allowed: the focus is then left alone, and the caller has to show the
  // question through the returned root.
  Ref<GameObject> modal_ref(modal), asker_ref(asker ? asker->gameObject() : nullptr);
  no->onClick.AddCallback(
      [modal_ref, asker_ref] { ReturnTo(modal_ref.get(), nullptr, asker_ref.get()); }, no);
  yes->onClick.AddCallback(
      [modal_ref, asker_ref, on_yes = std::move(on_yes)] {
        // The action runs while the question is still up. An empty function is skipped, so Yes
        // then only closes the question.
        if (on_yes) on_yes();
        ReturnTo(modal_ref.get(), nullptr, asker_ref.get());
      },
      yes);
  if (asker)
    asker->onClick.AddCallback(
        [modal_ref] {
          if (GameObject* m = modal_ref.get()) m->SetActive(true);
        },
        asker);
  modal->SetActive(false);
  return out;
}

}  // namespace sw::game
