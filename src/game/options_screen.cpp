// The options window: the two volumes, the language, the resolution, full screen, the cursor
// colour and the particles, one row each, on a first page; on a second, the comfort and
// accessibility settings (screen shake, hit flashes, damage numbers, colour-blind shots, the
// interface scale, held automatic fire). Two tabs under the title switch the pages. Before a run it
// is opened from the start screen and its close tab leads back there. During a run it opens with
// the pause, under the pause panel; the close tab goes (Back, Escape and the pause panel resume
// play instead) and the give-up button, which asks first, ends the run.
//
// Changes apply at once: a volume while the slider moves, the language on every shown text.
// What the player set is stored whenever the window closes.
#include <iterator>
#include <string>
#include <vector>

#include "game/menu_builders.h"
#include "game/options.h"
#include "game/question_panel.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "gameplay/player_stats.h"
#include "gameplay/wave_manager.h"
#include "interface/better_button.h"
#include "interface/better_dropdown.h"
#include "interface/better_slider.h"
#include "interface/better_toggle.h"
#include "interface/game_extensions.h"
#include "platform/localization/localization.h"
#include "platform/localization/localized_string.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "Options";
constexpr Color kTitle{1, 0.86f, 0.42f, 1};

// The panel's box, and where it sits: in the middle before a run, under the pause panel during
// one.
constexpr float kPanelW = 900, kPanelH = 650;
constexpr float kPanelX = (1920 - kPanelW) / 2;
constexpr float kPanelYAlone = (1080 - kPanelH) / 2;
constexpr float kPanelYPaused = 420;
constexpr Color kBackdrop{0.02f, 0.02f, 0.08f, 0.8f};

// Where the rows start (below the title and the tabs) and how far apart they are.
constexpr float kRowsTop = 176, kRowStep = 64;

// The interface scale table's entries, by index.
constexpr const char* kInterfaceScales[] = {"100 %", "125 %", "150 %"};
static_assert(std::size(kInterfaceScales) == Core::Options::kInterfaceScaleCount);

// The resolution table's entries, by index, as the drop-down names them.
constexpr const char* kScreenSizes[] = {"1920 × 1080", "1600 × 900", "1366 × 768", "1280 × 720"};
static_assert(std::size(kScreenSizes) == Core::Options::kResolutionCount);

bool RunUnderWay() {
  const WaveManager* waves = WaveManager::Instance.get();
  return waves && waves->wave_number > 0;
}

// Keeps a drop-down's options in the selected language.
class LocalizedChoices : public ComponentT<LocalizedChoices> {
 public:
  Ref<ui::Dropdown> dropdown;
  std::vector<LocalizedString> choices;

  void Awake() override { Relabel(0); }
  void OnEnable() override {
    Localization::selectedLanguageChanged.Add(this, &LocalizedChoices::Relabel);
    Relabel(0);
  }
  void OnDisable() override {
    Localization::selectedLanguageChanged.Remove(this, &LocalizedChoices::Relabel);
  }
  void Relabel(int) {
    ui::Dropdown* d = dropdown.get();
    if (!d) return;
    d->options.resize(choices.size());
    for (size_t i = 0; i < choices.size(); ++i)
      d->options[i].text = choices[i].GetLocalizedString();
    d->RefreshShownValue();
  }
};

// The two pages and their tabs. The tab of the page shown has its label lit, and going down
// from either tab leads into the page shown.
class OptionsPages : public ComponentT<OptionsPages> {
 public:
  struct Page {
    Ref<ui::Button> tab;
    std::vector<Ref<GameObject>> rows;
    Ref<ui::Selectable> first;
  };
  std::vector<Page> pages;
  int shown = 0;

  void Show(int page) {
    shown = page;
    for (size_t i = 0; i < pages.size(); ++i) {
      const bool on = static_cast<int>(i) == page;
      for (const Ref<GameObject>& r : pages[i].rows)
        if (GameObject* g = r.get()) g->SetActive(on);
      if (ui::Button* t = pages[i].tab.get())
        if (auto* label = t->gameObject()->GetComponentInChildren<ui::Text>(true))
          label->color = on ? kTitle : Color::White();
    }
    ui::Selectable* first = pages[static_cast<size_t>(page)].first.get();
    for (Page& p : pages)
      if (ui::Button* t = p.tab.get()) t->navigation.selectOnDown = first;
  }
  /// The header button above the tabs: the close tab before a run, give up during one.
  void LinkHeader(ui::Selectable* header) {
    for (Page& p : pages)
      if (ui::Button* t = p.tab.get()) t->navigation.selectOnUp = header;
    if (header && !pages.empty()) header->navigation.selectOnDown = pages[0].tab.get();
  }
};

// The window's two faces (before a run, during one) and the storing of what was set: whenever
// the window closes after it was on screen, however it closed (close tab, Back, resuming play).
class OptionsMode : public ComponentT<OptionsMode> {
 public:
  Ref<Core::Options> options;
  Ref<GameObject> panel;
  Ref<GameObject> close_tab;
  Ref<GameObject> give_up;
  Ref<ui::Image> backdrop;
  Ref<GameObject> question;
  Ref<OptionsPages> pages;

  void OnEnable() override {
    const bool run = RunUnderWay();
    if (OptionsPages* p = pages.get()) {
      p->Show(0);
      GameObject* header = run ? give_up.get() : close_tab.get();
      p->LinkHeader(header ? header->GetComponent<ui::Selectable>() : nullptr);
    }
    if (GameObject* p = panel.get())
      if (auto* rt = p->GetComponent<ui::RectTransform>())
        rt->SetRect(kPanelX, run ? kPanelYPaused : kPanelYAlone, kPanelW, kPanelH);
    if (GameObject* b = give_up.get()) b->SetActive(run);
    if (GameObject* b = close_tab.get(); b && !run) b->SetActive(true);
    // During a run the pause screen behind dims the arena, and its panel must stay pressable.
    if (ui::Image* b = backdrop.get()) b->color = run ? Color::Clear() : kBackdrop;
    if (GameObject* q = question.get()) q->SetActive(false);
  }
  void Update() override { shown_ = true; }
  void OnDisable() override {
    if (!shown_) return;  // hidden by the window itself as it loads, never seen
    shown_ = false;
    if (Core::Options* o = options.get()) o->SaveOptions();
  }

 private:
  bool shown_ = false;
};

struct Row {
  ui::Text* label;
  Rect control;
};

Row MakeRow(SceneContext& ctx, GameObject* panel, int index, const char* entry) {
  const float y = kRowsTop + kRowStep * static_cast<float>(index);
  ui::Text* label =
      Label(ctx.scene, panel, std::string("Label_") + entry, "", 32, {40, y, 380, 58});
  label->alignment = ui::TextAnchor::MiddleLeft;
  Localize(label, "UI", entry);
  return {label, {440, y, 420, 58}};
}

Core::BetterSlider* Volume(SceneContext& ctx, GameObject* panel, int index, const char* entry) {
  Row row = MakeRow(ctx, panel, index, entry);
  Rect box{row.control.x, row.control.y + 17, row.control.w - 20, 24};
  ui::WidgetLook look = ctx.look;
  look.widgetSprite = "ui_slider_track";
  look.widget = Color::White();
  auto* slider = ui::CreateSlider<Core::BetterSlider>(ctx.scene, panel, entry, box, look);
  if (auto* fill = slider->fillRect.get()) {
    auto* img = fill->GetComponent<ui::Image>();
    img->sprite = "ui_slider_fill";
    img->color = Color::White();
  }
  if (auto* handle = slider->handleRect.get()) {
    handle->sizeDelta = {44, 44};
    auto* img = handle->GetComponent<ui::Image>();
    img->sprite = "ui_slider_knob";
    img->color = Color::White();
  }
  slider->minValue = 0;
  slider->maxValue = 1;
  return slider;
}

Core::BetterDropdown* Choice(SceneContext& ctx, GameObject* panel, int index, const char* entry,
                             const std::vector<std::string>& options) {
  Row row = MakeRow(ctx, panel, index, entry);
  ui::WidgetLook look = ctx.look;
  look.widgetSprite = "ui_dropdown";
  look.widget = Color::White();
  look.fontSize = 32;
  auto* d =
      ui::CreateDropdown<Core::BetterDropdown>(ctx.scene, panel, entry, row.control, options, look);
  d->itemHeight = 58;
  d->itemFontSize = 30;
  if (ui::Text* caption = d->captionText.get()) {
    caption->wrap = false;
    caption->GetComponent<ui::RectTransform>()->Stretch(16);
  }
  return d;
}

Core::BetterToggle* Switch(SceneContext& ctx, GameObject* panel, int index, const char* entry) {
  Row row = MakeRow(ctx, panel, index, entry);
  // The box at the row's right end, so its label has the row's width (some languages need it).
  const Rect box{row.control.x + row.control.w - 58, row.control.y, 58, 58};
  if (auto* rt = row.label->GetComponent<ui::RectTransform>())
    rt->SetRect(40, row.control.y, box.x - 24 - 40, 58);
  ui::WidgetLook look = ctx.look;
  look.widgetSprite = "ui_toggle_off";
  look.widget = Color::White();
  look.accent = Color::White();
  auto* t = ui::CreateToggle<Core::BetterToggle>(ctx.scene, panel, entry, box, look);
  if (auto* mark = dynamic_cast<ui::Image*>(t->graphic.get())) {
    mark->sprite = "ui_toggle_on";
    mark->GetComponent<ui::RectTransform>()->Stretch(0);
  }
  return t;
}

}  // namespace

void BuildOptionsScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  GameObject* screen = s.CreateObject("OptionsScreen", ctx.main_canvas);
  screen->AddComponent<ui::RectTransform>()->Stretch();
  ui::Image* backdrop = screen->AddComponent<ui::Image>();
  backdrop->color = kBackdrop;
  backdrop->raycastTarget = false;
  GameObject* panel = ui::CreatePanel(s, screen, "Panel", {kPanelX, kPanelYAlone, kPanelW, kPanelH},
                                      ctx.look.panel, "ui_panel")
                          ->gameObject();
  ui::Text* title = Label(s, panel, "Title", "", 56, {40, 22, 560, 72});
  title->alignment = ui::TextAnchor::MiddleLeft;
  title->font = "serif-bold";
  title->color = kTitle;
  Localize(title, "UI", "options_title");

  // The header's button: the close tab before a run, the give-up button during one.
  const Rect header{620, 26, 240, 68};
  auto* close_tab = MenuButton(s, panel, "Close", header, "UI", "close", ctx.look);
  auto* give_up = MenuButton(s, panel, "GiveUp", header, "UI", "give_up", ctx.look);
  give_up->gameObject()->SetActive(false);
  // The controls window opens from the header too, left of the close tab.
  auto* controls =
      MenuButton(s, panel, "Controls", {370, 26, 240, 68}, "Controls", "open", ctx.look);

  auto* sfx = Volume(ctx, panel, 0, "sfx_volume");
  auto* music = Volume(ctx, panel, 1, "music_volume");
  // The options fill the languages in themselves, each named in its own language.
  auto* language = Choice(ctx, panel, 2, "language", {});
  auto* resolution =
      Choice(ctx, panel, 3, "resolution",
             std::vector<std::string>(std::begin(kScreenSizes), std::end(kScreenSizes)));
  auto* full = Switch(ctx, panel, 4, "fullscreen");
  auto* cursor = Choice(ctx, panel, 5, "cursor", {});
  auto* cursor_names = cursor->gameObject()->AddComponent<LocalizedChoices>();
  cursor_names->dropdown = cursor;
  for (const char* c : {"cursor_white", "cursor_green", "cursor_yellow", "cursor_cyan"})
    cursor_names->choices.emplace_back("UI", c);
  auto* particles = Switch(ctx, panel, 6, "particles");
  std::vector<Ref<GameObject>> general_rows;
  for (Transform* child : panel->transform().children())
    if (child->gameObject()->name.rfind("Label_", 0) == 0 ||
        child->gameObject()->GetComponent<ui::Selectable>())
      general_rows.emplace_back(child->gameObject());
  std::erase_if(general_rows, [&](const Ref<GameObject>& g) {
    return g.get() == close_tab->gameObject() || g.get() == give_up->gameObject() ||
           g.get() == controls->gameObject();
  });

  // The accessibility page, in the same rows.
  const size_t before = panel->transform().children().size();
  auto* shake = Switch(ctx, panel, 0, "screen_shake");
  auto* flashes = Switch(ctx, panel, 1, "hit_flashes");
  auto* numbers = Switch(ctx, panel, 2, "damage_numbers");
  auto* colorblind = Switch(ctx, panel, 3, "colorblind_mode");
  auto* scale =
      Choice(ctx, panel, 4, "interface_scale",
             std::vector<std::string>(std::begin(kInterfaceScales), std::end(kInterfaceScales)));
  auto* hold = Switch(ctx, panel, 5, "hold_to_fire");
  std::vector<Ref<GameObject>> access_rows;
  const auto& children = panel->transform().children();
  for (size_t i = before; i < children.size(); ++i)
    access_rows.emplace_back(children[i]->gameObject());

  // The tabs, under the title; the rest of their row is left for more buttons.
  auto* tab_general =
      MenuButton(s, panel, "TabGeneral", {40, 104, 240, 58}, "UI", "options_general", ctx.look);
  auto* tab_access =
      MenuButton(s, panel, "TabAccess", {290, 104, 300, 58}, "UI", "options_access", ctx.look);
  for (ui::Button* t :
       {static_cast<ui::Button*>(tab_general), static_cast<ui::Button*>(tab_access)})
    t->navigation.mode = ui::Navigation::Mode::Explicit;
  Core::GameExtensions::SetNavigation(tab_general, close_tab, sfx, nullptr, tab_access);
  Core::GameExtensions::SetNavigation(tab_access, close_tab, sfx, tab_general, nullptr);
  auto* pages = panel->AddComponent<OptionsPages>();
  pages->pages.push_back({tab_general, general_rows, sfx});
  pages->pages.push_back({tab_access, access_rows, shake});
  pages->Show(0);
  Ref<OptionsPages> pages_ref(pages);
  tab_general->onClick.AddCallback(
      [pages_ref] {
        if (OptionsPages* p = pages_ref.get()) p->Show(0);
      },
      tab_general);
  tab_access->onClick.AddCallback(
      [pages_ref] {
        if (OptionsPages* p = pages_ref.get()) p->Show(1);
      },
      tab_access);
  std::vector<ui::Selectable*> access = {shake, flashes, numbers, colorblind, scale, hold};
  for (size_t i = 0; i < access.size(); ++i) {
    access[i]->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(access[i], i == 0 ? tab_access : access[i - 1],
                                        i + 1 < access.size() ? access[i + 1] : nullptr, nullptr,
                                        nullptr);
  }

  // One column: up and down between the rows, left and right along a slider.
  std::vector<ui::Selectable*> column = {sfx, music, language, resolution, full, cursor, particles};
  for (size_t i = 0; i < column.size(); ++i) {
    column[i]->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(column[i], i == 0 ? nullptr : column[i - 1],
                                        i + 1 < column.size() ? column[i + 1] : nullptr, nullptr,
                                        nullptr);
  }
  for (ui::Selectable* b :
       {static_cast<ui::Selectable*>(close_tab), static_cast<ui::Selectable*>(give_up)})
    b->navigation.mode = ui::Navigation::Mode::Explicit;
  Core::GameExtensions::SetNavigationUp(sfx, tab_general);
  Core::GameExtensions::SetNavigationDown(close_tab, tab_general);
  Core::GameExtensions::SetNavigationDown(give_up, tab_general);
  controls->navigation.mode = ui::Navigation::Mode::Explicit;
  Core::GameExtensions::SetNavigation(controls, nullptr, tab_general, nullptr, close_tab);
  Core::GameExtensions::SetNavigationLeft(close_tab, controls);
  Core::GameExtensions::SetNavigationLeft(give_up, controls);

  // The options themselves, on the window's root: they load and apply the stored settings and
  // hide the window once the scene is built.
  auto* options = screen->AddComponent<Core::Options>();
  ctx.options = options;
  options->closeBtn = close_tab;
  options->close_tab = close_tab;
  options->give_up = give_up;
  options->sfx_volume = sfx;
  options->music_volume = music;
  options->sfx_source = ctx.sfx;
  options->ambient_source = ctx.ambient;
  options->steps_source = ctx.steps;
  options->shop_source = ctx.shop_music;
  options->music_source = ctx.music;
  options->resolution_dropdown = resolution;
  options->language_dropdown = language;
  options->cursor_dropdown = cursor;
  options->full_screen = full;
  options->particles = particles;
  options->screen_shake = shake;
  options->hit_flashes = flashes;
  options->damage_numbers = numbers;
  options->colorblind_mode = colorblind;
  options->hold_to_fire = hold;
  options->interface_scale_dropdown = scale;
  options->cursor_white = "cursor_white";
  options->cursor_green = "cursor_green";
  options->cursor_yellow = "cursor_yellow";
  options->cursor_cyan = "cursor_cyan";
  options->player_stats = ctx.player_stats;
  language->onValueChanged.Add(options, &Core::Options::GetLanguage);
  resolution->onValueChanged.AddCallback([options](int) { options->GetResolution(); }, options);
  full->onValueChanged.AddCallback([options](bool) { options->ToggleFullScreen(); }, options);
  cursor->onValueChanged.AddCallback([options](int) { options->ChangeCursorColor(); }, options);
  particles->onValueChanged.Add(options, &Core::Options::SetParticles);
  shake->onValueChanged.Add(options, &Core::Options::SetScreenShake);
  flashes->onValueChanged.Add(options, &Core::Options::SetHitFlashes);
  numbers->onValueChanged.Add(options, &Core::Options::SetDamageNumbers);
  colorblind->onValueChanged.Add(options, &Core::Options::SetColorBlind);
  hold->onValueChanged.Add(options, &Core::Options::SetHoldToFire);
  scale->onValueChanged.AddCallback([options](int) { options->GetInterfaceScale(); }, options);

  BuildControlsScreen(ctx, controls, screen);

  // Giving up ends the run as a death would, once the player says so.
  Ref<GameObject> screen_ref(screen);
  Ref<PlayerStats> stats = ctx.player_stats;
  QuestionPanel question = BuildQuestion(ctx, screen, give_up, kTable, "give_up_question",
                                         "give_up_note", [screen_ref, stats] {
                                           if (GameObject* w = screen_ref.get())
                                             w->SetActive(false);
                                           if (PlayerStats* p = stats.get()) p->KillSelf();
                                         });

  auto* mode = screen->AddComponent<OptionsMode>();
  mode->options = options;
  mode->panel = panel;
  mode->close_tab = close_tab->gameObject();
  mode->give_up = give_up->gameObject();
  mode->backdrop = backdrop;
  mode->question = question.root;
  mode->pages = pages;

  // The close tab: back to the start screen before a run; during one (Back runs it while it is
  // hidden) it resumes play, which closes the window with the pause.
  Ref<WaveManager> waves = ctx.wave_manager;
  Ref<GameObject> start = ctx.start_screen, opener = ctx.options_button;
  close_tab->onClick.AddCallback(
      [waves, screen_ref, start, opener] {
        WaveManager* w = waves.get();
        if (w && w->wave_number > 0) {
          w->OnBack();
          return;
        }
        ReturnTo(screen_ref.get(), start.get(), opener.get());
      },
      close_tab);
  if (ctx.options_button)
    if (auto* b = ctx.options_button->GetComponent<ui::Button>())
      b->onClick.AddCallback([start, screen_ref] { ShowInstead(start.get(), screen_ref.get()); },
                             b);

  // The pause panel's options button brings the focus into the window shown under it; its
  // buttons and the give-up button link up and down.
  Transform* pause_panel = ctx.pause_screen ? ctx.pause_screen->transform().Find("Panel") : nullptr;
  Transform* resume_at = pause_panel ? pause_panel->Find("Resume") : nullptr;
  ui::Button* resume = resume_at ? resume_at->gameObject()->GetComponent<ui::Button>() : nullptr;
  ui::Button* pause_options =
      ctx.pause_options_button ? ctx.pause_options_button->GetComponent<ui::Button>() : nullptr;
  if (pause_options) {
    Ref<Core::Options> options_ref = options;
    pause_options->onClick.AddCallback(
        [screen_ref, options_ref] {
          GameObject* w = screen_ref.get();
          if (!w) return;
          if (!w->activeSelf()) {
            w->SetActive(true);  // selects the first control itself
            return;
          }
          if (ui::EventSystem* events = ui::EventSystem::current())
            if (Core::Options* o = options_ref.get(); o && o->sfx_volume)
              events->SetSelectedGameObject(o->sfx_volume->gameObject());
        },
        pause_options);
  }
  if (resume && pause_options) {
    resume->navigation.mode = pause_options->navigation.mode = ui::Navigation::Mode::Explicit;
    Core::GameExtensions::SetNavigation(resume, nullptr, give_up, nullptr, pause_options);
    Core::GameExtensions::SetNavigation(pause_options, nullptr, give_up, resume, nullptr);
    Core::GameExtensions::SetNavigationUp(give_up, pause_options);
  }
}

}  // namespace sw::game
