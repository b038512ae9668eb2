// The controls window, opened from the options: one row an action (Movement's keys one row a
// direction), two slots for the keyboard and mouse and two for the gamepad. Choosing a slot
// waits 5 s for the control to put there; Escape cancels. A control another row holds moves
// here and that row takes the slot's old one; what would leave Pause or Back unreachable is
// refused. Every change applies at once and is stored. The message line says what happened.
#include <fmt/format.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/control_names.h"
#include "game/menu_builders.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "gameplay/wave_manager.h"
#include "input/binding_store.h"
#include "input/input_manager.h"
#include "interface/better_button.h"
#include "interface/window.h"
#include "platform/core/time.h"
#include "platform/devices/devices.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "Controls";
constexpr Color kTitle{1, 0.86f, 0.42f, 1};
constexpr Color kBackdrop{0.02f, 0.02f, 0.08f, 0.85f};
constexpr double kCaptureSeconds = 5;
// A trigger or stick counts as pressed past the input layer's press point.
constexpr float kPressPoint = 0.5f;

// The panel and its columns, in canvas units.
constexpr float kPanelW = 1800, kPanelH = 1000;
constexpr float kLabelX = 40, kLabelW = 340;
constexpr float kSlotW = 310, kSlotH = 56;
constexpr float kSlotX[] = {390, 715, 1065, 1390};
constexpr float kFirstRowY = 190, kRowStep = 63;

// Gamepad buttons by control name, in the order of GamepadButton.
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> kPadButtons = {
    "buttonSouth", "buttonEast",   "buttonWest",    "buttonNorth",    "select",
    "start",       "leftShoulder", "rightShoulder", "leftStickPress", "rightStickPress",
    "dpad/up",     "dpad/down",    "dpad/left",     "dpad/right"};

std::string Text(const std::string& entry) {
  return Localization::GetText(kTable, entry);
}

std::string EntryName(std::string s) {
  for (char& c : s)
    if (c == '/') c = '_';
  return s;
}

// What the player calls a row: "Jump", "Move left".
std::string RowName(const std::string& action, const std::string& part) {
  return Text("action_" + EntryName(part.empty() ? action : action + "/" + part));
}

// One slot's button and where it points in the table.
struct SlotButton {
  BindingSlot slot;
  Ref<ui::Button> button;
  Ref<ui::Text> label;
};

// Runs the window: the labels of every slot, the capture of a new control, the messages.
class ControlsPanel : public ComponentT<ControlsPanel> {
 public:
  std::vector<SlotButton> slots;
  std::vector<std::pair<Ref<ui::Text>, BindingSlot>> row_labels;
  Ref<ui::Text> message;
  Ref<GameObject> blocker;
  Ref<GameObject> window;

  void OnEnable() override {
    Localization::selectedLanguageChanged.Add(this, &ControlsPanel::OnLanguage);
    SetMessage(Text("hint"));
    Relabel(0);
    // The focus starts on the first slot of the devices in use.
    const DeviceFamily family =
        InputManager::IsGamepad() ? DeviceFamily::Gamepad : DeviceFamily::KeyboardMouse;
    ui::EventSystem* events = ui::EventSystem::current();
    for (const SlotButton& sb : slots)
      if (ui::Button* b = sb.button.get(); b && events && sb.slot.family == family) {
        events->SetSelectedGameObject(nullptr);
        events->SetSelectedGameObject(b->gameObject());
        break;
      }
  }
  void OnDisable() override {
    Localization::selectedLanguageChanged.Remove(this, &ControlsPanel::OnLanguage);
    if (capturing_) EndCapture();
    // Hidden: nothing is waiting to get the focus back.
    reselect_frame_ = -1;
    if (GameObject* b = blocker.get()) b->SetActive(false);
  }

  void Begin(size_t index) {
    InputManager* input = Input();
    if (!input || !input->bindings() || index >= slots.size() || capturing_) return;
    capturing_ = true;
    index_ = index;
    deadline_ = Time::unscaledTime() + kCaptureSeconds;
    begun_frame_ = Time::frameCount();
    // The game's actions are off while a control is taken, so Escape neither pauses nor closes
    // and the pressed control does nothing else; the menus lose their focus for the same reason.
    if (Inputs* set = input->input()) set->Disable();
    if (ui::EventSystem* events = ui::EventSystem::current())
      events->SetSelectedGameObject(nullptr);
    if (GameObject* b = blocker.get()) b->SetActive(true);
    if (ui::Text* t = slots[index].label.get()) t->text = "...";
    for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i)
      axes_[i] = Devices::GetGamepadAxis(static_cast<GamepadAxis>(i));
    ShowPrompt();
  }

  void Reset() {
    InputManager* input = Input();
    if (!input || !input->bindings() || capturing_) return;
    input->bindings()->ResetToDefaults();
    Commit(Text("reset_done"));
  }

  void Update() override {
    // Play resumed under the window (the pause key during a run): it goes with the pause.
    if (const WaveManager* w = WaveManager::Instance.get(); w && w->wave_number > 0 && !w->paused) {
      if (GameObject* g = window.get()) g->SetActive(false);
      return;
    }
    if (reselect_frame_ >= 0 && Time::frameCount() > reselect_frame_) {
      reselect_frame_ = -1;
      if (GameObject* b = blocker.get()) b->SetActive(false);
      if (ui::EventSystem* events = ui::EventSystem::current())
        if (ui::Button* b = slots[index_].button.get())
          events->SetSelectedGameObject(b->gameObject());
    }
    if (!capturing_) return;
    if (Time::frameCount() == begun_frame_) return;  // the press that chose the slot
    const double left = deadline_ - Time::unscaledTime();
    if (Devices::GetKeyDown("escape")) {
      EndCapture();
      SetMessage(Text("cancelled"));
      return;
    }
    if (left <= 0) {
      EndCapture();
      SetMessage(Text("timed_out"));
      return;
    }
    const int whole = static_cast<int>(std::ceil(left));
    if (whole != shown_seconds_) ShowPrompt();
    std::string path = Pressed();
    if (path.empty()) return;
    Bind(path);
  }

 private:
  InputManager* Input() const {
    Scene* s = scene();
    return s ? s->FindObjectOfType<InputManager>() : nullptr;
  }
  const BindingSlot& Current() const { return slots[index_].slot; }

  void ShowPrompt() {
    const double left = deadline_ - Time::unscaledTime();
    shown_seconds_ = std::max(0, static_cast<int>(std::ceil(left)));
    const BindingTable* table = Input() ? Input()->bindings() : nullptr;
    const BindingSlot& s = Current();
    const char* entry = "press_key";
    if (s.family == DeviceFamily::Gamepad) {
      bool vector = false;
      if (table)
        for (const auto& r : table->rows())
          if (r.action == s.action && r.part == s.part) vector = r.vector;
      entry = vector ? "press_stick" : "press_pad";
    }
    SetMessage(fmt::format(fmt::runtime(Text(entry)), RowName(s.action, s.part), shown_seconds_));
  }

  // The control that went down this frame for the slot's family, as a control path.
  std::string Pressed() {
    std::string found;
    const BindingSlot& s = Current();
    if (s.family == DeviceFamily::KeyboardMouse) {
      for (const std::string& key : Devices::KeysDown())
        if (key != "escape") return "<Keyboard>/" + key;
      constexpr std::pair<MouseButton, const char*> kMouse[] = {
          {MouseButton::Left, "leftButton"},
          {MouseButton::Right, "rightButton"},
          {MouseButton::Middle, "middleButton"}};
      for (const auto& [b, name] : kMouse)
        if (Devices::GetMouseButtonDown(b)) return std::string("<Mouse>/") + name;
      return "";
    }
    const BindingTable* table = Input()->bindings();
    bool vector = false;
    for (const auto& r : table->rows())
      if (r.action == s.action && r.part == s.part) vector = r.vector;
    if (vector) {
      if (Devices::leftStick().Magnitude() >= kPressPoint) found = "<Gamepad>/leftStick";
      if (Devices::rightStick().Magnitude() >= kPressPoint) found = "<Gamepad>/rightStick";
      for (GamepadButton b : {GamepadButton::DpadUp, GamepadButton::DpadDown,
                              GamepadButton::DpadLeft, GamepadButton::DpadRight})
        if (Devices::GetGamepadButtonDown(b)) found = "<Gamepad>/dpad";
      return found;
    }
    for (size_t i = 0; i < kPadButtons.size(); ++i)
      if (Devices::GetGamepadButtonDown(static_cast<GamepadButton>(i)))
        return std::string("<Gamepad>/") + kPadButtons[i];
    // Triggers when they cross the press point.
    for (auto [axis, name] : {std::pair{GamepadAxis::LeftTrigger, "leftTrigger"},
                              std::pair{GamepadAxis::RightTrigger, "rightTrigger"}}) {
      const int i = static_cast<int>(axis);
      const float now = Devices::GetGamepadAxis(axis);
      const bool crossed = now >= kPressPoint && axes_[i] < kPressPoint;
      axes_[i] = now;
      if (crossed) found = std::string("<Gamepad>/") + name;
    }
    return found;
  }

  void Bind(const std::string& path) {
    InputManager* input = Input();
    BindingTable* table = input->bindings();
    const BindingSlot slot = Current();
    const std::string old = table->Get(slot);
    RebindResult r = table->Rebind(slot, path);
    EndCapture();
    const std::string row = RowName(slot.action, slot.part);
    switch (r.outcome) {
      case RebindResult::Outcome::Unchanged:
        SetMessage(fmt::format(fmt::runtime(Text("bound")), row, ControlName(path)));
        return;
      case RebindResult::Outcome::Refused:
        SetMessage(fmt::format(fmt::runtime(Text("refused_" + r.refusal)),
                               RowName(r.refused_action, ""), ControlName(r.refused_control)));
        Relabel(0);
        return;
      case RebindResult::Outcome::Bound:
        Commit(fmt::format(fmt::runtime(Text("bound")), row, ControlName(path)));
        return;
      case RebindResult::Outcome::Swapped: {
        const BindingSlot& other = r.swapped.front();
        Commit(fmt::format(fmt::runtime(Text("swapped")), row, ControlName(path),
                           RowName(other.action, other.part), ControlName(table->Get(other))));
        return;
      }
    }
  }

  // Applies the table to the game and stores it.
  void Commit(const std::string& said) {
    InputManager* input = Input();
    std::string text = said;
    if (input && !input->ApplyBindings()) text = Text("not_applied");
    if (input && input->bindings() && !StoreBindings(*input->bindings()))
      text += " " + Text("not_stored");
    SetMessage(text);
    Relabel(0);
  }

  void EndCapture() {
    capturing_ = false;
    if (InputManager* input = Input())
      if (Inputs* set = input->input()) set->Enable();
    // The focus and the pointer come back a frame later, so the control that ended the wait
    // does not also press the slot again.
    reselect_frame_ = Time::frameCount();
    Relabel(0);
  }

  // A message in the old language is stale: the hint replaces it.
  void OnLanguage(int) {
    if (capturing_)
      ShowPrompt();
    else
      SetMessage(Text("hint"));
    Relabel(0);
  }

  void Relabel(int) {
    const BindingTable* table = Input() ? Input()->bindings() : nullptr;
    for (size_t i = 0; i < slots.size(); ++i) {
      ui::Text* t = slots[i].label.get();
      if (!t || (capturing_ && i == index_)) continue;
      t->text = table ? ControlName(table->Get(slots[i].slot)) : "";
    }
    for (auto& [label, slot] : row_labels)
      if (ui::Text* t = label.get()) t->text = RowName(slot.action, slot.part);
  }

  void SetMessage(const std::string& text) {
    if (ui::Text* t = message.get()) t->text = text;
  }

  bool capturing_ = false;
  size_t index_ = 0;
  double deadline_ = 0;
  long begun_frame_ = -1;
  long reselect_frame_ = -1;
  int shown_seconds_ = -1;
  float axes_[static_cast<int>(GamepadAxis::Count)] = {};
};

ui::Text* SlotLabel(ui::Button* b) {
  return b ? b->gameObject()->GetComponentInChildren<ui::Text>(true) : nullptr;
}

}  // namespace

void BuildControlsScreen(SceneContext& ctx, ui::Button* opener, GameObject* from) {
  Scene& s = ctx.scene;
  InputManager* input = s.FindObjectOfType<InputManager>();
  if (!input || !opener) return;
  GameObject* screen = ScreenRoot(s, ctx.main_canvas, "ControlsScreen", kBackdrop);
  const float px = (1920 - kPanelW) / 2, py = (1080 - kPanelH) / 2;
  GameObject* panel =
      ui::CreatePanel(s, screen, "Panel", {px, py, kPanelW, kPanelH}, ctx.look.panel, "ui_panel")
          ->gameObject();
  ui::Text* title = Label(s, panel, "Title", "", 56, {40, 22, 700, 72});
  title->alignment = ui::TextAnchor::MiddleLeft;
  title->font = "serif-bold";
  title->color = kTitle;
  Localize(title, kTable, "title");
  auto* reset = MenuButton(s, panel, "Reset", {1100, 26, 380, 68}, kTable, "reset", ctx.look);
  auto* close = MenuButton(s, panel, "Close", {1500, 26, 260, 68}, "UI", "back", ctx.look);

  ui::Text* km_head =
      Label(s, panel, "KeyboardHead", "", 30, {kSlotX[0], 110, 2 * kSlotW + 15, 56});
  Localize(km_head, kTable, "keyboard_mouse");
  ui::Text* pad_head =
      Label(s, panel, "GamepadHead", "", 30, {kSlotX[2], 110, 2 * kSlotW + 15, 56});
  Localize(pad_head, kTable, "gamepad");

  auto* controls = panel->AddComponent<ControlsPanel>();
  controls->window = screen;
  ui::WidgetLook slot_look = ctx.look;
  slot_look.fontSize = 26;

  // Rows are read from the table the input manager will build at its start; the labels follow
  // whatever it holds once it has loaded the player's controls.
  BindingTable rows(Inputs::DefaultJson());
  float y = kFirstRowY;
  for (const BindingTable::Row& row : rows.rows()) {
    const std::string target =
        EntryName(row.part.empty() ? row.action : row.action + "/" + row.part);
    ui::Text* name = Label(s, panel, "Row_" + target, "", 30, {kLabelX, y, kLabelW, kSlotH});
    name->alignment = ui::TextAnchor::MiddleLeft;
    controls->row_labels.push_back({name, BindingSlot{row.action, row.part}});
    for (int column = 0; column < 4; ++column) {
      const DeviceFamily family = column < 2 ? DeviceFamily::KeyboardMouse : DeviceFamily::Gamepad;
      BindingSlot slot{row.action, row.part, family, column % 2};
      const std::string cell =
          target + (family == DeviceFamily::Gamepad ? "_pad" : "_key") + std::to_string(column % 2);
      const Rect box{kSlotX[column], y, kSlotW, kSlotH};
      if (!rows.Rebindable(slot)) {
        // Shown but fixed (the mouse aims), or nothing when the row has no such slot.
        if (rows.Get(slot).empty()) continue;
        ui::Text* fixed = Label(s, panel, cell, "", 26, box);
        controls->slots.push_back({slot, nullptr, fixed});
        continue;
      }
      auto* b = ui::CreateButton<Core::BetterButton>(s, panel, cell, box, "", slot_look);
      if (ui::Text* t = SlotLabel(b)) t->wrap = false;
      const size_t index = controls->slots.size();
      controls->slots.push_back({slot, b, SlotLabel(b)});
      Ref<ControlsPanel> ref(controls);
      b->onClick.AddCallback(
          [ref, index] {
            if (ControlsPanel* c = ref.get()) c->Begin(index);
          },
          b);
    }
    y += kRowStep;
  }

  ui::Text* message = Label(s, panel, "Message", "", 28, {40, y + 8, kPanelW - 80, 84});
  message->wrap = true;
  controls->message = message;
  {
    Ref<ControlsPanel> ref(controls);
    reset->onClick.AddCallback(
        [ref] {
          if (ControlsPanel* c = ref.get()) c->Reset();
        },
        reset);
  }

  // Over everything while a control is taken: a click then is the control, not a press.
  GameObject* blocker = s.CreateObject("Blocker", panel);
  blocker->AddComponent<ui::RectTransform>()->Stretch();
  blocker->AddComponent<ui::Image>()->color = Color::Clear();
  blocker->SetActive(false);
  controls->blocker = blocker;

  // Opened in place of the options; Back and the close button return there (during a run the
  // pause key resumes play instead, which closes this window too).
  for (ui::Selectable* b :
       {static_cast<ui::Selectable*>(reset), static_cast<ui::Selectable*>(close)})
    b->navigation.mode = ui::Navigation::Mode::Automatic;
  screen->SetActive(false);
  Ref<GameObject> screen_ref(screen), from_ref(from), opener_ref(opener->gameObject());
  opener->onClick.AddCallback(
      [from_ref, screen_ref] { ShowInstead(from_ref.get(), screen_ref.get()); }, opener);
  close->onClick.AddCallback(
      [from_ref, screen_ref, opener_ref] {
        const WaveManager* w = WaveManager::Instance.get();
        if (w && w->wave_number > 0 && !w->paused) {
          // Escape resumed play a moment ago: nothing to go back to.
          if (GameObject* g = screen_ref.get()) g->SetActive(false);
          return;
        }
        ReturnTo(screen_ref.get(), from_ref.get(), opener_ref.get());
      },
      close);
  screen->AddComponent<Core::Window>()->closeBtn = close;
}

}  // namespace sw::game
