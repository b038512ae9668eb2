/*
 * Lays out one page that shows the sprites of the bank, the particle effects, the interface
 * widgets, the languages and a few text faces, for looking over by eye or in a screenshot.
 * BuildGalleryScene sets up input, sound, camera and backdrop, then calls a helper for each band
 * of the page. The sprites and particles are placed in world units, the widgets and text lines in
 * canvas units. Language selection is shared state: the language lines switch it while they are
 * built and then put it back.
 */
#include "game/gallery_scene.h"

#include <algorithm>
#include <memory>

#include "content/particle_effects.h"
#include "input/input_manager.h"
#include "interface/better_button.h"
#include "interface/better_dropdown.h"
#include "interface/better_slider.h"
#include "interface/better_toggle.h"
#include "interface/game_extensions.h"
#include "platform/audio/audio_source.h"
#include "platform/localization/localization.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_bank.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/widget_factory.h"

namespace sw::game {
namespace {

constexpr int kColumns = 27;
constexpr float kCell = 0.64f;
constexpr float kTop = 4.55f;

// The screen's bank; a bank of its own when nothing draws (tests build scenes bare).
const SpriteBank& Bank() {
  // The active bank is asked for on each call and wins whenever there is one. The fallback is
  // generated once, on first need, and kept for later calls.
  if (const SpriteBank* active = SpriteBank::Active()) return *active;
  static std::unique_ptr<SpriteBank> own;
  if (!own) {
    own = std::make_unique<SpriteBank>();
    own->Generate();
  }
  return *own;
}

void SpriteGrid(Scene& s) {
  const SpriteBank& bank = Bank();
  auto names = bank.Names();
  // Centre of the first column: -27 * 0.64 / 2 + 0.32 = -8.32, which centres the grid on x = 0.
  // Sprite 30 falls in column 3, row 1, at x = -6.4 and y = 3.91.
  float left = -kColumns * kCell / 2 + kCell / 2;
  for (size_t i = 0; i < names.size(); ++i) {
    const SpriteImage* img = bank.Get(names[i]);
    // Column and row come from the index, so a skipped name leaves its cell empty and does not
    // shift the others.
    if (!img) continue;
    int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    GameObject* g = s.CreateObject(names[i]);
    g->transform().SetPosition(Vec2{left + col * kCell, kTop - row * kCell});
    Vec2 size = img->worldSize();
    // Scales the longer side to 86% of a cell and keeps the proportions: a 2 by 1 sprite becomes
    // about 0.55 by 0.28.
    float fit = (kCell * 0.86f) / std::max(size.x, size.y);
    auto* r = g->AddComponent<SpriteRenderer>();
    r->sprite = names[i];
    r->size = size * fit;
    r->sortingOrder = 1;
  }
}

void ParticleRow(Scene& s) {
  const auto& effects = content::ParticleEffects();
  float span = 16.0f, y = -0.45f;
  for (size_t i = 0; i < effects.size(); ++i) {
    // Splits the span into equal slots and takes the middle of each. Eight effects get slots 2
    // wide, from x = -7 to x = 7.
    float x =
        -span / 2 + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(effects.size());
    GameObject* g = s.CreateObject("Particles " + effects[i].second);
    g->transform().SetPosition(Vec2{x, y});
    auto* p = g->AddComponent<ParticleSystem>();
    content::ConfigureParticles(*p, effects[i].first);
    // Bursts repeat here so a screenshot at any frame shows them.
    p->looping = true;
    p->duration = 0.45f;
    // Keeps the effects moving even when game time is slowed or stopped.
    p->useUnscaledTime = true;
    GameObject* label = s.CreateObject("Label " + effects[i].second);
    label->transform().SetPosition(Vec2{x, y - 1.05f});
    auto* t = label->AddComponent<WorldText>();
    t->text = effects[i].second;
    t->size = 0.22f;
    t->bold = false;
  }
}

// One line per language, each in its own language, whatever language is selected.
void LanguageLines(Scene& s, GameObject* canvas) {
  // Remembered because the loop changes the selection for the whole program.
  int selected = Localization::SelectedIndex();
  const auto& languages = Localization::Languages();
  for (size_t i = 0; i < languages.size(); ++i) {
    // GetText answers in the selected language, so each line has to switch before it reads its
    // texts.
    Localization::SelectLanguage(static_cast<int>(i));
    std::string line = languages[i].name + ": " + Localization::GetText("UI", "choose_card") +
                       " · " + Localization::GetText("UI", "soul_orbs");
    // Lines are 56 high and 66 apart, which leaves a gap of 10: the first starts at 812, the third
    // at 944.
    Rect box{1160, 812 + 66.0f * static_cast<float>(i), 720, 56};
    auto* t = ui::CreateLabel(s, canvas, "Language " + languages[i].code, line, 25, &box);
    t->alignment = ui::TextAnchor::MiddleLeft;
    t->wrap = false;
    t->outline = true;
  }
  // A negative index means there was no selection to go back to.
  if (selected >= 0) Localization::SelectLanguage(selected);
}

// The text faces titles can take, each named in its own face.
void FaceSamples(Scene& s, GameObject* canvas) {
  const char* faces[] = {"serif-bold", "mono-bold", "serif"};
  for (size_t i = 0; i < std::size(faces); ++i) {
    // Boxes 185 wide at steps of 190: the third runs from 950 to 1135 and ends before the language
    // column at 1160.
    Rect box{570 + 190.0f * static_cast<float>(i), 990, 185, 60};
    auto* t = ui::CreateLabel(s, canvas, std::string("Face ") + faces[i], faces[i], 26, &box);
    t->font = faces[i];
    t->wrap = false;
  }
}

// Places the plain widgets beside their Better versions, then links them for keys and gamepad once
// all exist. Starting values go in through the WithoutNotify setters, so building the page does
// not set off change handlers.
void Widgets(Scene& s) {
  using namespace ui;
  GameObject* canvas = CreateCanvas(s, "Gallery canvas");
  canvas->SetTag("MainCanvas");
  CreatePanel(s, canvas, "Widget panel", {16, 790, 1888, 274}, {0.05f, 0.05f, 0.1f, 0.82f});
  WidgetLook look;
  look.fontSize = 28;

  auto* button = CreateButton<Button>(s, canvas, "Button", {40, 810, 250, 70}, "Button", look);
  auto* better = CreateButton<Core::BetterButton>(s, canvas, "BetterButton", {310, 810, 250, 70},
                                                  Localization::GetText("UI", "play"), look);
  auto* toggle = CreateToggle<Toggle>(s, canvas, "Toggle", {580, 815, 60, 60}, look);
  toggle->SetIsOnWithoutNotify(true);
  auto* better_toggle =
      CreateToggle<Core::BetterToggle>(s, canvas, "BetterToggle", {660, 815, 60, 60}, look);
  better_toggle->SetIsOnWithoutNotify(false);
  auto* slider = CreateSlider<Slider>(s, canvas, "Slider", {760, 832, 380, 26}, look);
  slider->SetValueWithoutNotify(0.35f);
  auto* better_slider =
      CreateSlider<Core::BetterSlider>(s, canvas, "BetterSlider", {40, 930, 380, 26}, look);
  better_slider->SetValueWithoutNotify(0.8f);
  std::vector<std::string> langs;
  for (const auto& l : Localization::Languages()) langs.push_back(l.name);
  // With no languages loaded the dropdown still gets one entry.
  if (langs.empty()) langs = {"English"};
  auto* dropdown =
      CreateDropdown<Dropdown>(s, canvas, "Dropdown", {460, 910, 330, 70},
                               {"1920 x 1080", "1600 x 900", "1366 x 768", "1280 x 720"}, look);
  auto* better_dropdown = CreateDropdown<Core::BetterDropdown>(s, canvas, "BetterDropdown",
                                                               {810, 910, 330, 70}, langs, look);
  // With no language selected the index is negative, and max turns it into the first entry.
  better_dropdown->SetValueWithoutNotify(std::max(0, Localization::SelectedIndex()));
  auto* field = CreateInputField<InputField>(s, canvas, "InputField", {40, 990, 500, 60},
                                             Localization::GetText("UI", "name_placeholder"), look);
  field->SetTextWithoutNotify("Ação Ñandú");

  // Explicit neighbours: left and right along each row, up and down between rows.
  for (Selectable* w :
       std::initializer_list<Selectable*>{button, better, toggle, better_toggle, slider,
                                          better_slider, dropdown, better_dropdown, field})
    w->navigation.mode = Navigation::Mode::Explicit;
  using Core::GameExtensions;
  // After the widget come its neighbours: up, down, left, right. Rows and columns wrap, so left
  // from the first button goes to the slider at the row's end and up goes to the input field.
  // Links need not be mutual: the toggle leads down to the dropdown, but up from there leads to
  // the better button.
  GameExtensions::SetNavigation(button, field, better_slider, slider, better);
  GameExtensions::SetNavigation(better, field, dropdown, button, toggle);
  GameExtensions::SetNavigation(toggle, field, dropdown, better, better_toggle);
  GameExtensions::SetNavigation(better_toggle, field, better_dropdown, toggle, slider);
  GameExtensions::SetNavigation(slider, field, better_dropdown, better_toggle, button);
  GameExtensions::SetNavigation(better_slider, button, field, better_dropdown, dropdown);
  GameExtensions::SetNavigation(dropdown, better, field, better_slider, better_dropdown);
  GameExtensions::SetNavigation(better_dropdown, slider, field, dropdown, better_slider);
  // The field is alone in its row, so it has no left or right neighbour.
  GameExtensions::SetNavigation(field, better_slider, button, nullptr, nullptr);

  auto* events = s.CreateObject("EventSystem")->AddComponent<EventSystem>();
  // Gives keys and gamepad a widget to start from, so the widgets must exist before this line.
  events->firstSelectedGameObject = better->gameObject();
  LanguageLines(s, canvas);
  FaceSamples(s, canvas);
}

}  // namespace

void BuildGalleryScene(Scene& s) {
  // The input manager comes first: creating it clears the input events others subscribe to.
  s.CreateObject("InputManager")->AddComponent<InputManager>();
  s.CreateObject("SFX")->AddComponent<AudioSource>();
  s.CreateObject("Main Camera")->AddComponent<Camera>();
  GameObject* sky = s.CreateObject("Background");
  auto* bg = sky->AddComponent<SpriteRenderer>();
  bg->sprite = "background";
  bg->size = {17.78f, 10.0f};
  bg->color = {0.55f, 0.55f, 0.65f, 1};
  // Far below the sprites' order of 1, so the darkened backdrop stays behind the grid.
  bg->sortingOrder = -100;
  SpriteGrid(s);
  ParticleRow(s);
  Widgets(s);
}

}  // namespace sw::game
