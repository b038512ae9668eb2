// The upgrades screen, opened from the start screen: the eight permanent upgrades as buttons
// (icon, name, a row of level marks over the empty slots of the levels still to buy), the
// selected upgrade's description with its price and the buy button, the soul orb count, a reset
// that asks first, and the way back.
//
// Mouse and touch pick an upgrade with a press and buy with the buy button. Keys and the
// gamepad move the focus through the grid and down to the buy button; with a gamepad, focusing
// an upgrade picks it and confirming it buys a level at once.
#include "game/menu_builders.h"
#include "game/question_panel.h"
#include "game/screen_flow.h"
#include "game/screen_parts.h"
#include "interface/better_button.h"
#include "interface/game_extensions.h"
#include "interface/select_button.h"
#include "interface/window.h"
#include "platform/localization/localized_string.h"
#include "platform/scene/scene.h"
#include "platform/ui/event_system.h"
#include "platform/ui/horizontal_or_vertical_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "progression/progresison_manager.h"

namespace sw::game {
namespace {

constexpr const char* kTable = "Upgrades";
constexpr Color kCard{0.07f, 0.06f, 0.2f, 0.9f};
constexpr Color kTitle{1, 0.86f, 0.42f, 1};
constexpr Color kSlot{1, 1, 1, 0.16f};

constexpr float kMark = 30;
constexpr float kMarkGap = 8;

// The upgrades in the manager's index order, with their button label, description entry and
// icon.
struct UpgradeLook {
  const char* name;
  const char* description;
  const char* icon;
};
constexpr UpgradeLook kUpgrades[8] = {
    {"atk", "atk_desc", "item_1"},
    {"atk_speed", "atk_speed_desc", "item_3"},
    {"speed", "speed_desc", "item_0"},
    {"armor", "armor_desc", "item_7"},
    {"stability", "stability_desc", "item_9"},
    {"hp", "hp_desc", "item_4"},
    {"crit", "crit_desc", "item_8"},
    {"soul_orb", "soul_orb_desc", "icon_soul"},
};

LocalizedString* NameField(ProgresisonManager& p, int index) {
  LocalizedString* fields[8] = {&p.damageUpgrade,     &p.atkSpeedUpgrade,  &p.moveSpeedUpgrade,
                                &p.defenseUpgrade,    &p.stabilityUpgrade, &p.hpUpgrade,
                                &p.critChanceUpgrade, &p.soulOrbUpgrade};
  return fields[index];
}

Ref<ui::Button>* ButtonField(ProgresisonManager& p, int index) {
  Ref<ui::Button>* fields[8] = {&p.atk_button,   &p.atk_speed_button, &p.speed_button,
                                &p.armor_button, &p.stability_button, &p.hp_button,
                                &p.crit_button,  &p.soul_button};
  return fields[index];
}

float MarksWidth(int slots) {
  return static_cast<float>(slots) * kMark + static_cast<float>(slots - 1) * kMarkGap;
}

// One upgrade button. Its first child is the outline the manager colours for the selection;
// its only layout group holds the level marks the manager spawns.
Core::SelectButton* UpgradeButton(SceneContext& ctx, GameObject* parent, int index, Rect box) {
  Scene& s = ctx.scene;
  const UpgradeLook& look = kUpgrades[index];
  ui::Image* bg = ui::CreatePanel(s, parent, std::string("Upgrade_") + look.name, box,
                                  ctx.look.widget, "ui_panel");
  GameObject* b = bg->gameObject();
  ui::Image* outline =
      ui::CreatePanel(s, b, "Outline", {0, 0, box.w, box.h}, Color::White(), "ui_card_frame");
  outline->raycastTarget = false;
  ui::Image* icon =
      ui::CreatePanel(s, b, "Icon", {box.w / 2 - 56, 18, 112, 112}, Color::White(), look.icon);
  icon->raycastTarget = false;
  ui::Text* name = Label(s, b, "Name", "", 32, {12, 136, box.w - 24, 48});
  name->bold = true;
  Localize(name, kTable, look.name);

  const int slots = ProgresisonManager::kMaxLevels[index];
  const Rect row{(box.w - MarksWidth(slots)) / 2, box.h - 56, MarksWidth(slots), kMark};
  GameObject* empty = ui::CreateRect(s, b, "Slots", row);
  for (int i = 0; i < slots; ++i) {
    ui::Image* slot = ui::CreatePanel(s, empty, "Slot",
                                      {static_cast<float>(i) * (kMark + kMarkGap), 0, kMark, kMark},
                                      kSlot, "ui_lvl_mark");
    slot->raycastTarget = false;
  }
  GameObject* marks = ui::CreateRect(s, b, "Marks", row);
  auto* layout = marks->AddComponent<ui::HorizontalLayoutGroup>();
  layout->spacing = kMarkGap;
  layout->childAlignment = ui::TextAnchor::MiddleLeft;

  auto* button = b->AddComponent<Core::SelectButton>();
  button->targetGraphic = bg;
  button->navigation.mode = ui::Navigation::Mode::Explicit;
  return button;
}

GameObject* LevelMarkTemplate(Scene& s) {
  GameObject* mark = s.CreateTemplate("LvlMark");
  mark->SetTag("LvlMark");
  mark->AddComponent<ui::RectTransform>()->SetRect(0, 0, kMark, kMark);
  auto* img = mark->AddComponent<ui::Image>();
  img->sprite = "ui_lvl_mark";
  img->raycastTarget = false;
  return mark;
}

// An upgrade at its last level has nothing left to sell: its price reads "Max level" and the
// buy button rests, instead of taking a press that buys nothing.
class UpgradeOffer : public ComponentT<UpgradeOffer> {
 public:
  Ref<ProgresisonManager> progression;
  Ref<ui::Text> price;
  Ref<GameObject> soul_icon;
  LocalizedString max_level{"UI", "max_level"};

  void LateUpdate() override {
    ProgresisonManager* p = progression.get();
    if (!p) return;
    const int i = p->selected_upgrade;
    const int* level = p->Level(i);
    const bool maxed = level && *level >= ProgresisonManager::kMaxLevels[i];
    if (GameObject* icon = soul_icon.get()) icon->SetActive(!maxed);
    if (!maxed) return;
    if (ui::Text* t = price.get()) t->text = max_level.GetLocalizedString();
    if (ui::Button* buy = p->buy_upgrade_button.get()) {
      buy->interactable = false;
      if (auto* label = buy->gameObject()->GetComponentInChildren<ui::Text>(true))
        label->color = Color::White();
    }
  }
};

// Opening the screen puts the focus on the upgrade shown, so the player goes on from there.
class FocusSelectedUpgrade : public ComponentT<FocusSelectedUpgrade> {
 public:
  Ref<ProgresisonManager> progression;
  Ref<GameObject> fallback;
  void OnEnable() override {
    ui::EventSystem* events = ui::EventSystem::current();
    if (!events) return;
    GameObject* target = fallback.get();
    if (ProgresisonManager* p = progression.get())
      if (ui::Button* b = p->UpgradeButton(p->selected_upgrade)) target = b->gameObject();
    events->SetSelectedGameObject(nullptr);
    events->SetSelectedGameObject(target);
  }
};

}  // namespace

void BuildUpgradesScreen(SceneContext& ctx) {
  Scene& s = ctx.scene;
  ProgresisonManager* p = ctx.progression_manager;
  GameObject* screen =
      ScreenRoot(s, ctx.main_canvas, "UpgradesScreen", {0.02f, 0.02f, 0.08f, 0.9f});
  screen->SetActive(false);

  ui::Text* title = Label(s, screen, "Title", "", 90, {0, 30, 1920, 120});
  Localize(title, "UI", "upgrades");
  title->font = "serif-bold";
  title->color = kTitle;

  // The soul orb count, where the start screen shows it.
  ui::Image* orbs = ui::CreatePanel(s, screen, "SoulOrbs", {1546, 40, 340, 74}, kCard, "ui_panel");
  ui::CreatePanel(s, orbs->gameObject(), "Icon", {14, 11, 52, 52}, Color::White(), "icon_soul")
      ->raycastTarget = false;
  ui::Text* count = Label(s, orbs->gameObject(), "Count", "0", 36, {76, 0, 250, 74});
  count->bold = true;
  count->alignment = ui::TextAnchor::MiddleLeft;
  p->soul_orbs_quant = count;

  // The grid: four upgrades a row.
  const Vec2 size{360, 250};
  const float gap = 30;
  const float x0 = (1920 - 4 * size.x - 3 * gap) / 2;
  Core::SelectButton* buttons[8];
  for (int i = 0; i < 8; ++i) {
    const float x = x0 + static_cast<float>(i % 4) * (size.x + gap);
    const float y = 175 + static_cast<float>(i / 4) * (size.y + gap);
    buttons[i] = UpgradeButton(ctx, screen, i, {x, y, size.x, size.y});
    *ButtonField(*p, i) = buttons[i];
    *NameField(*p, i) = LocalizedString(kTable, kUpgrades[i].description);
    const int index = i;
    Ref<ProgresisonManager> ref = p;
    buttons[i]->onClick.AddCallback(
        [ref, index] {
          if (ProgresisonManager* m = ref.get()) m->SelectUpgrade(index);
        },
        buttons[i]);
  }

  // The selected upgrade: what it does, its price and the buy button.
  const float right = x0 + 4 * size.x + 3 * gap;
  GameObject* info =
      ui::CreatePanel(s, screen, "Description", {x0, 740, 1080, 190}, kCard, "ui_panel")
          ->gameObject();
  Rect desc_box{30, 20, 1020, 150};
  ui::Text* desc = ui::CreateLabel(s, info, "Text", "", 34, &desc_box);
  desc->alignment = ui::TextAnchor::MiddleLeft;
  p->upgrade_desc = desc;

  const float buy_x = x0 + 1110, buy_w = right - buy_x;
  GameObject* price_row = ui::CreateRect(s, screen, "Price", {buy_x, 740, buy_w, 80});
  ui::Image* soul =
      ui::CreatePanel(s, price_row, "Soul", {0, 12, 56, 56}, Color::White(), "icon_soul");
  soul->raycastTarget = false;
  ui::Text* price = Label(s, price_row, "Amount", "0", 44, {66, 0, buy_w - 66, 80});
  price->bold = true;
  price->alignment = ui::TextAnchor::MiddleLeft;
  p->upgrade_price_text = price;

  ui::WidgetLook buy_look = ctx.look;
  buy_look.fontSize = 44;
  buy_look.widget = {0.28f, 0.2f, 0.55f, 1};
  auto* buy = MenuButton(s, screen, "Buy", {buy_x, 830, buy_w, 100}, "UI", "buy", buy_look);
  buy->gameObject()->SetTag("BuyUpgradeBtn");
  buy->navigation.mode = ui::Navigation::Mode::Explicit;
  buy->onClick.Add(p, &ProgresisonManager::BuyUpgrade);
  p->buy_upgrade_button = buy;

  auto* reset = MenuButton(s, screen, "Reset", {x0, 965, 360, 84}, kTable, "reset", ctx.look);
  auto* back = MenuButton(s, screen, "Back", {right - 360, 965, 360, 84}, "UI", "back", ctx.look);
  for (ui::Button* b : {static_cast<ui::Button*>(reset), static_cast<ui::Button*>(back)})
    b->navigation.mode = ui::Navigation::Mode::Explicit;

  // Explicit links, so the focus walks the grid and the rows under it and never leaves the
  // screen (an upgrade at its last level can still be looked at).
  using Core::GameExtensions;
  for (int i = 0; i < 8; ++i) {
    const int col = i % 4, row = i / 4;
    ui::Selectable* up = row == 0 ? nullptr : buttons[i - 4];
    ui::Selectable* down = row == 0 ? static_cast<ui::Selectable*>(buttons[i + 4])
                                    : (col < 2 ? static_cast<ui::Selectable*>(reset) : buy);
    ui::Selectable* left = col == 0 ? nullptr : buttons[i - 1];
    ui::Selectable* right_n =
        col == 3 ? (row == 1 ? static_cast<ui::Selectable*>(buy) : nullptr) : buttons[i + 1];
    GameExtensions::SetNavigation(buttons[i], up, down, left, right_n);
  }
  GameExtensions::SetNavigation(buy, buttons[7], back, buttons[7], nullptr);
  GameExtensions::SetNavigation(reset, buttons[4], nullptr, nullptr, back);
  GameExtensions::SetNavigation(back, buy, nullptr, reset, nullptr);

  p->lvl_mark = LevelMarkTemplate(s);
  // The screen opens on the first upgrade, with its price, so the buy button means something
  // from the first press.
  p->selected_upgrade = 0;

  auto* offer = screen->AddComponent<UpgradeOffer>();
  offer->progression = p;
  offer->price = price;
  offer->soul_icon = soul->gameObject();
  auto* focus = screen->AddComponent<FocusSelectedUpgrade>();
  focus->progression = p;
  focus->fallback = back->gameObject();

  // The levels go only once the player says so; the soul orbs spent stay spent.
  Ref<ProgresisonManager> progression = p;
  QuestionPanel question =
      BuildQuestion(ctx, screen, reset, kTable, "reset_question", "reset_note", [progression] {
        if (ProgresisonManager* m = progression.get()) {
          m->ResetStats();
          m->RefreshUpgrade();
        }
      });
  // Back answers the question while it is asked, and leaves the screen otherwise.
  ui::Button* no = question.no;
  GameObject* proxy = s.CreateObject("BackAction", screen);
  proxy->SetActive(false);
  auto* back_action = proxy->AddComponent<ui::Button>();
  Ref<ui::Button> no_ref(no), back_ref(back);
  back_action->onClick.AddCallback(
      [no_ref, back_ref] {
        ui::Button* b =
            no_ref && no_ref->gameObject()->activeInHierarchy() ? no_ref.get() : back_ref.get();
        if (b) b->onClick.Invoke();
      },
      back_action);
  screen->AddComponent<Core::Window>()->closeBtn = back_action;
  if (auto* opener =
          ctx.upgrades_button ? ctx.upgrades_button->GetComponent<ui::Button>() : nullptr)
    OpenFrom(opener, ctx.start_screen, screen, back);
}

}  // namespace sw::game
