/*
 * Builds a scene in which a start panel with an OK button leads to the leaderboard's list panel.
 * The button's click goes to a DemoScriptUpload component, which is given the start panel, the
 * list panel and the "not set up" notice to work with. Texts are tied to localization entries; the
 * introduction goes through a component of its own because its text has slots for names. Two
 * further click callbacks move the event system's selection between the OK and back buttons.
 */
#include "game/leaderboard_scene.h"

#include "input/input_manager.h"
#include "interface/better_button.h"
#include "interface/localize_text.h"
#include "leaderboard/demo_script_upload.h"
#include "leaderboard/leaderboard_objects.h"
#include "platform/audio/audio_source.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widget_factory.h"

namespace sw::game {
namespace {

constexpr Rect kStartPanel{380, 210, 1160, 660};
constexpr Color kGold{1, 0.82f, 0.28f, 1};
constexpr Color kSoft{0.78f, 0.74f, 0.95f, 1};

// Replaces each "{0}" with the first demo name and each "{1}" with the second. The slot is picked
// by comparing pointers, not text. The search resumes where the name was just put in, so a name
// must not contain its own slot, or the loop would not end.
std::string Filled(std::string text) {
  for (const char* name : {kDemoUserName, kDemoRenamedUserName}) {
    std::string slot = name == kDemoUserName ? "{0}" : "{1}";
    for (auto at = text.find(slot); at != std::string::npos; at = text.find(slot, at))
      text.replace(at, slot.size(), name);
  }
  return text;
}

// Follows the language like LocalizeText, with the demonstration's names put in.
class DemoIntroText : public ComponentT<DemoIntroText> {
 public:
  Ref<ui::Text> text;
  void OnEnable() override { intro_.AddStringChanged(this, &DemoIntroText::Show); }
  void OnDisable() override { intro_.RemoveStringChanged(this, &DemoIntroText::Show); }
  void Show(const std::string& value) {
    // The field is null until the builder assigns it, which happens only after AddComponent has
    // returned.
    if (text) text->text = Filled(value);
  }

 private:
  LocalizedString intro_{"Leaderboard", "demo_intro"};
};

// Looks the text up at once for the first display, then hands the same table and entry to
// LocalizeText.
ui::Text* Label(Scene& s, GameObject* parent, const char* name, const char* table,
                const char* entry, float size, Rect box) {
  ui::Text* t = ui::CreateLabel(s, parent, name, Localization::GetText(table, entry), size, &box);
  t->gameObject()->AddComponent<Core::LocalizeText>()->_localString = {table, entry};
  return t;
}

}  // namespace

void BuildLeaderboardScene(Scene& s) {
  // The input manager comes first: creating it clears the input events others subscribe to.
  s.CreateObject("InputManager")->AddComponent<InputManager>();
  s.CreateObject("SFX")->AddComponent<AudioSource>();
  s.CreateObject("Main Camera")->AddComponent<Camera>();
  auto* sky = s.CreateObject("Background")->AddComponent<SpriteRenderer>();
  sky->sprite = "background";
  // A 16:9 area: 17.78 / 10 is about 1.78.
  sky->size = {17.78f, 10.0f};
  sky->sortingOrder = -100;

  BuildLeaderboardController(s);

  GameObject* canvas = ui::CreateCanvas(s, "Leaderboard canvas");
  canvas->SetTag("MainCanvas");
  GameObject* start =
      ui::CreatePanel(s, canvas, "StartPanel", kStartPanel, Color::White(), "ui_panel")
          ->gameObject();
  // Boxes inside the panel derive from its width, 1160: the introduction is 1160 - 160 = 1000 wide
  // with 80 free on either side, and the button starts at 580 - 210 = 370.
  const float w = kStartPanel.w;
  ui::Text* title = Label(s, start, "Title", "Leaderboard", "demo_title", 52, {0, 40, w, 80});
  title->bold = true;
  title->font = "serif";
  title->outline = true;
  title->color = kGold;
  // Made without Label, whose LocalizeText would be given the entry with its slots unfilled.
  ui::Text* intro = ui::CreateLabel(s, start, "Intro", "", 30, nullptr);
  intro->GetComponent<ui::RectTransform>()->SetRect(80, 140, w - 160, 230);
  intro->color = kSoft;
  intro->gameObject()->AddComponent<DemoIntroText>()->text = intro;
  GameObject* notice = ui::CreateRect(s, start, "NotSetUp", {40, 392, w - 80, 100});
  Label(s, notice, "Message", "Leaderboard", "not_set_up", 36, {0, 0, w - 80, 50})->color = kGold;
  ui::Text* hint =
      Label(s, notice, "Hint", "Leaderboard", "not_set_up_hint", 21, {0, 54, w - 80, 36});
  hint->color = kSoft;
  hint->wrap = false;

  ui::WidgetLook look;
  look.widget = Color::White();  // the sprite's own colours
  look.widgetSprite = "ui_button";
  look.fontSize = 34;
  auto* ok = ui::CreateButton<Core::BetterButton>(s, start, "OkButton", {w / 2 - 210, 530, 420, 84},
                                                  "", look);
  // Relies on the button having a child named "Label"; its caption was created empty and comes
  // from this entry.
  ok->gameObject()
      ->transform()
      .Find("Label")
      ->gameObject()
      ->AddComponent<Core::LocalizeText>()
      ->_localString = {"Leaderboard", "show_board"};

  LeaderboardPanelSetup setup;
  setup.mainPanel = start;
  LeaderboardPanel board = BuildLeaderboardPanel(s, canvas, setup);

  auto* demo = s.CreateObject("DemoScript")->AddComponent<DemoScriptUpload>();
  demo->startPanel = start;
  demo->leaderBoardPanel = board.panel;
  demo->notSetUpNotice = notice;

  auto* events = s.CreateObject("EventSystem")->AddComponent<ui::EventSystem>();
  events->firstSelectedGameObject = ok->gameObject();
  // The selection follows the panel that is shown, so keys and gamepads keep working.
  ok->onClick.Add(demo, &DemoScriptUpload::OkButtonTouched);
  // The back button is captured by itself, since board is a local that ends with this function.
  ok->onClick.AddCallback(
      [events, back = board.backButton] { events->SetSelectedGameObject(back->gameObject()); },
      events);
  board.backButton->onClick.AddCallback(
      [events, ok] { events->SetSelectedGameObject(ok->gameObject()); }, events);
}

}  // namespace sw::game
