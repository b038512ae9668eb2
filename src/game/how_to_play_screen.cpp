// The how-to-play window, opened from the start screen: the goal in a line, then what each
// control does, for the devices in use (the keyboard and mouse, or the gamepad, swapped the
// moment the player switches). The controls named are the ones bound now, so a rebound
// control reads as the player set it, and automatic fire reads as held or switched as the
// options make it.
#include <fmt/format.h>

#include <string>
#include <vector>

#include "game/control_names.h"
#include "game/menu_builders.h"
#include "game/options.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "input/binding_table.h"
#include "input/input_manager.h"
#include "interface/better_button.h"
#include "interface/how_to_play.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "HowToPlay";
constexpr Color kGold{1, 0.86f, 0.42f, 1};
constexpr Rect kPanel{410, 250, 1100, 660};
constexpr float kLineY = 120, kLineStep = 70;

std::string Text(const char* entry) {
  return Localization::GetText(kTable, entry);
}

// One line: which controls (the slots of one or two rows of the action map), and what they do.
struct Line {
  DeviceFamily family;
  std::vector<std::pair<const char*, const char*>> rows;  // action, part
  const char* does;
};

const std::vector<Line>& Lines() {
  using F = DeviceFamily;
  static const std::vector<Line> lines = {
      {F::KeyboardMouse, {{"Movement", "left"}, {"Movement", "right"}}, "walk"},
      {F::KeyboardMouse, {{"Jump", ""}}, "jump"},
      {F::KeyboardMouse, {{"WandDirection", ""}}, "aim"},
      {F::KeyboardMouse, {{"Shoot", ""}}, "shoot"},
      {F::KeyboardMouse, {{"AutoAttack", ""}}, "auto"},
      {F::KeyboardMouse, {{"Pause", ""}}, "pause"},
      {F::Gamepad, {{"Movement", ""}}, "walk"},
      {F::Gamepad, {{"Jump", ""}}, "jump"},
      {F::Gamepad, {{"WandDirection", ""}}, "aim"},
      {F::Gamepad, {{"Shoot", ""}}, "shoot"},
      {F::Gamepad, {{"AutoAttack", ""}}, "auto"},
      {F::Gamepad, {{"Pause", ""}}, "pause"},
      {F::Gamepad, {{"Back", ""}}, "back"},
  };
  return lines;
}

// The controls of one row ("Space or W"); empty when none is bound.
std::string RowControls(const BindingTable& table, const char* action, const char* part,
                        DeviceFamily family) {
  std::string out;
  for (int i = 0; i < BindingTable::kSlots; ++i) {
    const std::string path = table.Get({action, part, family, i});
    if (path.empty()) continue;
    if (!out.empty()) out += Text("or");
    out += ControlName(path);
  }
  return out;
}

// Fills the lines from the bindings of now, whenever the window shows or the language changes.
class HowToPlayLines : public ComponentT<HowToPlayLines> {
 public:
  std::vector<Ref<ui::Text>> labels;  // in the order of Lines()

  void OnEnable() override {
    Localization::selectedLanguageChanged.Add(this, &HowToPlayLines::Fill);
    Fill();
  }
  void OnDisable() override {
    Localization::selectedLanguageChanged.Remove(this, &HowToPlayLines::Fill);
  }

  void Fill(int = 0) {
    Scene* s = scene();
    InputManager* input = s ? s->FindObjectOfType<InputManager>() : nullptr;
    const BindingTable* table = input ? input->bindings() : nullptr;
    for (size_t i = 0; i < labels.size() && i < Lines().size(); ++i) {
      ui::Text* label = labels[i].get();
      if (!label) continue;
      const Line& line = Lines()[i];
      std::string controls;
      if (table)
        for (const auto& [action, part] : line.rows) {
          const std::string row = RowControls(*table, action, part, line.family);
          if (row.empty()) continue;
          if (!controls.empty()) controls += " / ";
          controls += row;
        }
      if (controls.empty()) controls = ControlName("");
      const std::string does = std::string(line.does) == "auto"
                                   ? Text(Core::Options::HoldToFire ? "auto_hold" : "auto_toggle")
                                   : Text(line.does);
      try {
        label->text = fmt::format(fmt::runtime(Text("line")), controls, does);
      } catch (const fmt::format_error&) {
        label->text = controls + ": " + does;
      }
    }
  }
};

// One family's group of lines inside the panel.
GameObject* Group(Scene& s, GameObject* panel, const char* name, const char* heading,
                  DeviceFamily family, HowToPlayLines* lines) {
  GameObject* group = ui::CreateRect(s, panel, name, {0, 0, kPanel.w, kPanel.h});
  ui::Text* title = Label(s, group, "Heading", "", 40, {0, 24, kPanel.w, 60});
  Localize(title, "Controls", heading);
  title->color = kGold;
  float y = kLineY;
  for (size_t i = 0; i < Lines().size(); ++i) {
    const Line& line = Lines()[i];
    if (line.family != family) continue;
    ui::Text* label = Label(s, group, std::string("Line ") + line.does, "", 36,
                            {60, y, kPanel.w - 120, kLineStep - 6});
    label->alignment = ui::TextAnchor::MiddleLeft;
    lines->labels[i] = label;
    y += kLineStep;
  }
  return group;
}

}  // namespace

void BuildHowToPlayScreen(SceneContext& ctx, ui::Button* opener) {
  Scene& s = ctx.scene;
  GameObject* screen =
      ScreenRoot(s, ctx.main_canvas, "HowToPlayScreen", {0.02f, 0.02f, 0.08f, 0.97f});
  ui::Text* title = Label(s, screen, "Title", "", 72, {0, 40, 1920, 100});
  Localize(title, kTable, "title");
  title->font = "serif-bold";
  title->color = kGold;
  ui::Text* goal = Label(s, screen, "Goal", "", 34, {160, 160, 1600, 60});
  Localize(goal, kTable, "goal");

  ui::Image* panel = ui::CreatePanel(s, screen, "Panel", kPanel, ctx.look.panel, "ui_panel");
  auto* lines = screen->AddComponent<HowToPlayLines>();
  lines->labels.resize(Lines().size());
  GameObject* mouse = Group(s, panel->gameObject(), "KeyboardMouse", "keyboard_mouse",
                            DeviceFamily::KeyboardMouse, lines);
  GameObject* pad =
      Group(s, panel->gameObject(), "Gamepad", "gamepad", DeviceFamily::Gamepad, lines);

  auto* back = MenuButton(s, screen, "Back", {760, 950, 400, 86}, "UI", "back", ctx.look);
  auto* window = screen->AddComponent<Core::HowToPlay>();
  window->_mouseInstruction = mouse;
  window->_gamepadInstruction = pad;
  window->closeBtn = back;
  screen->AddComponent<SelectOnShow>()->target = back->gameObject();
  HideHudBehind(ctx, screen);
  screen->SetActive(false);
  OpenFrom(opener, ctx.start_screen, screen, back);
}

}  // namespace sw::game
